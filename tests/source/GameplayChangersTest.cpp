// The gameplay modifiers overlay, reached as a player reaches it (Control on
// the free-play and story menus) and driven by keys: its seven rows and
// their value texts, stepping and holding within the bounds, the scroll
// type changing the scroll speed's bound, the check boxes, reset, and back
// saving the modifiers so that the next start reads them. The record of a
// row on its own: defaults by type, the percent preset and the type's
// normalisation.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/util/FlxSharedObject.h"
#include "source/core/ClientPrefs.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/objects/CheckboxThingie.h"
#include "source/options/GameplayChangersSubstate.h"
#include "source/options/GameplayOption.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/OptionsPageEnv.h"

namespace gameplay_changers_test {

class GameplayChangersTest : public OptionsPageEnv {
 protected:
  void SetUp() override {
    OptionsPageEnv::SetUp();
    if (IsSkipped()) return;
    ClientPrefs::gameplaySettings = ClientPrefs::builtInGameplaySettings();
  }
  // Free play, then Control, as a player opens the overlay.
  GameplayChangersSubstate* openFromFreeplay() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<FreeplayState>());
    frame();
    frames(5);
    press(SDL_SCANCODE_LCTRL);
    auto* overlay = dynamic_cast<GameplayChangersSubstate*>(FlxG::get_state()->subState.get());
    frames(5);  // past the updates that ignore value keys
    return overlay;
  }
  static Dynamic setting(const char* key) { return ClientPrefs::gameplaySettings.get(key); }
  static std::string shown(GameplayChangersSubstate& overlay, const char* row) {
    return overlay.getOptionByName(row)->get_text().asString();
  }
  void selectRow(GameplayChangersSubstate& overlay, int row) {
    while (overlay.curSelected != row) press(SDL_SCANCODE_DOWN);
  }
};

TEST_F(GameplayChangersTest, ControlOnFreePlayOpensTheSevenRowsWithTheirValues) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  ASSERT_EQ(overlay->optionsArray.size(), 7u);
  const char* names[] = {"Scroll Type", "Scroll Speed", "Health Gain Multiplier", "Health Loss Multiplier",
                         "Instakill on Miss", "Practice Mode", "Botplay"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(overlay->optionsArray[i]->name, names[i]);
  EXPECT_EQ(shown(*overlay, "Scroll Type"), "multiplicative");
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "1X");
  EXPECT_EQ(shown(*overlay, "Health Loss Multiplier"), "1X");
  EXPECT_EQ(overlay->checkboxGroup->length, 3);
  EXPECT_EQ(overlay->grpTexts->length, 4);
  EXPECT_DOUBLE_EQ(overlay->grpOptions->member(0)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(overlay->grpOptions->member(1)->get_alpha(), 0.6);
  // Up from the first row wraps to the last.
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(overlay->curSelected, 6);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(overlay->curSelected, 0);
}

TEST_F(GameplayChangersTest, ControlOnTheStoryMenuOpensItToo) {
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<StoryMenuState>());
  frame();
  frames(5);
  press(SDL_SCANCODE_RCTRL);
  EXPECT_TRUE(dynamic_cast<GameplayChangersSubstate*>(FlxG::get_state()->subState.get()));
}

TEST_F(GameplayChangersTest, StepsStopAtTheBoundsAndHoldingRunsAtTheRowsSpeed) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  selectRow(*overlay, 1);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 1.1);
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "1.1X");
  for (int i = 0; i < 8; ++i) press(SDL_SCANCODE_LEFT);
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 0.5);
  press(SDL_SCANCODE_LEFT);
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 0.5);
  // Left and right held together count as left.
  pressTogether({SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT});
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 0.5);

  // Health gain from 1: a step at the press, nothing until half a second,
  // then 2.5 a second up to 5.
  selectRow(*overlay, 2);
  down(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_DOUBLE_EQ(setting("healthgain").asNumber(), 1.1);
  frames(29);
  EXPECT_DOUBLE_EQ(setting("healthgain").asNumber(), 1.1);
  frames(60);  // a second past the half
  EXPECT_NEAR(setting("healthgain").asNumber(), 1.1 + 2.5, 0.1);
  frames(60);
  EXPECT_DOUBLE_EQ(setting("healthgain").asNumber(), 5);
  EXPECT_EQ(shown(*overlay, "Health Gain Multiplier"), "5X");
  up(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_DOUBLE_EQ(overlay->holdTime, 0);
}

TEST_F(GameplayChangersTest, TheScrollTypeSetsTheScrollSpeedsBound) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(setting("scrolltype").asString(), "constant");
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "1");
  selectRow(*overlay, 1);
  for (int i = 0; i < 60; ++i) press(SDL_SCANCODE_RIGHT);
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 6);
  selectRow(*overlay, 0);
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(setting("scrolltype").asString(), "multiplicative");
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 3);
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "3X");
}

TEST_F(GameplayChangersTest, OpeningWithAConstantScrollTypeShowsTheBoundOfSix) {
  ClientPrefs::gameplaySettings.set("scrolltype", Dynamic(std::string("constant")));
  ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(4.5));
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "4.5");
  EXPECT_DOUBLE_EQ(overlay->getOptionByName("Scroll Speed")->maxValue.asNumber(), 6);
  EXPECT_EQ(overlay->getOptionByName("Scroll Type")->curOption, 1);
}

TEST_F(GameplayChangersTest, AcceptTicksAndResetPutsEveryRowBack) {
  ClientPrefs::gameplaySettings.set("practice", Dynamic(7));  // not a boolean: accept makes it true
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  selectRow(*overlay, 4);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(setting("instakill").boolValue());
  EXPECT_TRUE(overlay->checkboxGroup->member(0)->get_daValue());
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(setting("practice").isBool() && setting("practice").boolValue());
  selectRow(*overlay, 1);
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_R);
  EXPECT_EQ(setting("scrolltype").asString(), "multiplicative");
  EXPECT_DOUBLE_EQ(setting("scrollspeed").asNumber(), 1);
  EXPECT_DOUBLE_EQ(setting("healthgain").asNumber(), 1);
  EXPECT_DOUBLE_EQ(setting("healthloss").asNumber(), 1);
  for (const char* flag : {"instakill", "practice", "botplay"}) EXPECT_FALSE(setting(flag).boolValue()) << flag;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(overlay->checkboxGroup->member(i)->get_daValue());
  EXPECT_EQ(shown(*overlay, "Scroll Speed"), "1X");
}

TEST_F(GameplayChangersTest, BackSavesTheModifiersForTheNextStart) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  selectRow(*overlay, 6);
  press(SDL_SCANCODE_RETURN);
  selectRow(*overlay, 3);
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(FlxG::get_state()->subState);
  FlxSharedObject::closeAll();
  ClientPrefs::initClass();
  ASSERT_FALSE(ClientPrefs::gameplaySettings.get("botplay").boolValue());
  ClientPrefs::loadPrefs();
  EXPECT_TRUE(setting("botplay").boolValue());
  EXPECT_DOUBLE_EQ(setting("healthloss").asNumber(), 1.1);
}

TEST_F(GameplayChangersTest, ModifiersChosenInTheOverlayPlayInTheNextSong) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  press(SDL_SCANCODE_RIGHT);  // constant
  selectRow(*overlay, 1);
  for (int i = 0; i < 15; ++i) press(SDL_SCANCODE_RIGHT);  // 2.5
  selectRow(*overlay, 2);
  for (int i = 0; i < 5; ++i) press(SDL_SCANCODE_RIGHT);  // 1.5
  selectRow(*overlay, 4);
  press(SDL_SCANCODE_RETURN);
  selectRow(*overlay, 5);
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_ESCAPE);
  Ref<PlayState> song = SongOnWindowEnv::open(chart("first-light"));
  ASSERT_TRUE(song);
  EXPECT_EQ(song->songSpeedType, "constant");
  EXPECT_DOUBLE_EQ(song->get_songSpeed(), 2.5);  // the chart's own speed no longer counts
  EXPECT_DOUBLE_EQ(song->healthGain, 1.5);
  EXPECT_TRUE(song->instakillOnMiss);
  EXPECT_TRUE(song->practiceMode);
}

// Each row, once selected and glided into place, shows its label and its
// longest value whole on the screen: the scroll type's "multiplicative" and
// the health multipliers' long labels ran off its right edge at the letters'
// usual size.
TEST_F(GameplayChangersTest, EverySelectedRowShowsWholeWithItsLongestValue) {
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  for (int row = 0; row < static_cast<int>(overlay->optionsArray.size()); ++row) {
    SCOPED_TRACE(overlay->optionsArray[size_t(row)]->name);
    selectRow(*overlay, row);
    GameplayOption& option = *overlay->optionsArray[size_t(row)];
    // The longest value the row can show: the first choice of the scroll
    // type, the highest bound of a number.
    if (option.options) {
      option.setValue(Dynamic(std::string("multiplicative")));
    } else if (option.maxValue.isNumber()) {
      option.setValue(option.maxValue);
    }
    overlay->updateTextFrom(option);
    frames(60);
    Alphabet* label = overlay->grpOptions->member(row);
    ASSERT_TRUE(label);
    double right = label->get_x() + label->get_width();
    for (int32_t i = 0; i < overlay->grpTexts->length; ++i)
      if (AttachedText* text = overlay->grpTexts->member(i); text && text->ID == row)
        right = std::max(right, text->get_x() + text->get_width());
    EXPECT_LE(right, FlxG::width);
    EXPECT_GE(label->get_x(), 0);
  }
}

TEST_F(GameplayChangersTest, TheOverlayAsAPlayerSeesIt) {
  ClientPrefs::gameplaySettings.set("practice", Dynamic(true));
  GameplayChangersSubstate* overlay = openFromFreeplay();
  ASSERT_TRUE(overlay);
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RIGHT);
  frames(60);  // the rows glide into place
  Ref<platform::BitmapData> picture = shot();
  if (!picture) GTEST_SKIP() << "no GL to read back";
  EXPECT_TRUE(bt_test::matchesReference(*picture, "gameplay_changers", 8, 1500));
}

TEST_F(GameplayChangersTest, ARowsRecordTakesItsDefaultPresetAndTypeName) {
  ClientPrefs::gameplaySettings = Dynamic::stringMap();
  struct Case {
    const char* type;
    const char* defaultText;
  } cases[] = {{"bool", "false"}, {"int", "0"}, {"float", "0"}, {"percent", "1"}, {"string", "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto option = make<GameplayOption>("Row", std::string("k_") + c.type, std::string(c.type),
                                       Dynamic(std::string(GameplayOption::kNoDefault)),
                                       std::vector<std::string>{"a", "b"});
    EXPECT_EQ(GameplayOption::valueText(option->defaultValue), c.defaultText);
    // The default is stored where the map had nothing.
    EXPECT_EQ(GameplayOption::valueText(ClientPrefs::gameplaySettings.get(std::string("k_") + c.type)), c.defaultText);
  }
  auto percent = make<GameplayOption>("Share", "share", std::string("percent"));
  EXPECT_EQ(percent->displayFormat, "%v%");
  EXPECT_DOUBLE_EQ(percent->changeValue.asNumber(), 0.01);
  EXPECT_EQ(percent->decimals, 2);
  EXPECT_DOUBLE_EQ(percent->scrollSpeed, 0.5);
  EXPECT_TRUE(percent->get_text().isNull());  // no value text: reads absent, writes nothing
  percent->set_text(Dynamic(std::string("x")));

  struct Name {
    const char* given;
    const char* reads;
  } names[] = {{" Integer", "int"}, {"FL", "float"}, {"str", "string"}, {"percent", "percent"}, {"slider", "bool"}};
  for (const Name& n : names) {
    auto option = make<GameplayOption>("Row", "n", std::string(n.given), Dynamic(0));
    EXPECT_EQ(option->get_type(), n.reads) << n.given;
  }
  // A stored choice that is not among the choices starts from the first.
  ClientPrefs::gameplaySettings.set("pick", Dynamic(std::string("zz")));
  auto pick = make<GameplayOption>("Pick", "pick", std::string("string"), Dynamic(std::string("a")),
                                   std::vector<std::string>{"a", "b"});
  EXPECT_EQ(pick->curOption, 0);
  EXPECT_EQ(pick->getValue().asString(), "zz");
}

}  // namespace gameplay_changers_test

// The controls page, driven by keys as a player drives it: the rows and
// their two key columns, the walk that skips headings and spacers, binding
// a key (the other column of the same control cleared when it held that
// key), the five-second wait that ends by itself, the reset row, and a
// rebound key that is saved, read back as the program reads it on its next
// start, and heard by a song.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/util/FlxSharedObject.h"
#include "source/core/ClientPrefs.h"
#include "source/input/PlayerSettings.h"
#include "source/objects/Alphabet.h"
#include "source/objects/AttachedText.h"
#include "source/options/ControlsSubState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/OptionsPageEnv.h"

namespace controls_page_test {

class ControlsPageTest : public OptionsPageEnv {
 protected:
  void SetUp() override {
    OptionsPageEnv::SetUp();
    if (IsSkipped()) return;
    ControlsSubState::initClass();
    ClientPrefs::keyBinds = ClientPrefs::builtInKeyBinds();
    ClientPrefs::loadDefaultKeys();
    ClientPrefs::reloadControls();
  }
  Ref<ControlsSubState> open() {
    Ref<ControlsSubState> page = openPage(make<ControlsSubState>());
    frames(5);  // past the updates that ignore accept
    return page;
  }
  static std::string keysOf(const char* control) { return ClientPrefs::keyBinds.get(control).toString(); }
  // The label of the selected row.
  static std::string selectedLabel(const ControlsSubState& page) {
    return page.optionShit[static_cast<size_t>(ControlsSubState::curSelected)][0];
  }
  // The texts shown in both columns of the n-th control.
  static std::string shownKeys(const ControlsSubState& page, size_t n) {
    return page.grpInputs[n]->text + " | " + page.grpInputsAlt[n]->text;
  }
};

TEST_F(ControlsPageTest, TheWalkSkipsHeadingsAndSpacersAndWrapsThroughTheResetRow) {
  Ref<ControlsSubState> page = open();
  ASSERT_EQ(page->optionShit.size(), 27u);
  ASSERT_EQ(page->grpInputs.size(), 17u);
  ASSERT_EQ(page->grpInputsAlt.size(), 17u);
  // First opening: the notes' "Left", first column.
  EXPECT_EQ(ControlsSubState::curSelected, 1);
  EXPECT_FALSE(ControlsSubState::curAlt);
  EXPECT_EQ(shownKeys(*page, 0), "A | Left");
  EXPECT_DOUBLE_EQ(page->grpInputs[0]->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(page->grpInputsAlt[0]->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(page->grpInputs[1]->get_alpha(), 0.6);

  press(SDL_SCANCODE_UP);  // over the heading to the reset row
  EXPECT_EQ(ControlsSubState::curSelected, 26);
  EXPECT_EQ(selectedLabel(*page), "Reset to Default Keys");
  press(SDL_SCANCODE_DOWN);  // wraps to the heading, which is skipped
  EXPECT_EQ(ControlsSubState::curSelected, 1);
  for (int i = 0; i < 3; ++i) press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(ControlsSubState::curSelected, 4);
  press(SDL_SCANCODE_DOWN);  // over the spacer and the "UI" heading
  EXPECT_EQ(ControlsSubState::curSelected, 7);
  EXPECT_EQ(page->getInputTextNum(), 4);

  // The column moves with left and right; the selected control's key in it
  // is the bright one.
  press(SDL_SCANCODE_RIGHT);
  EXPECT_TRUE(ControlsSubState::curAlt);
  EXPECT_DOUBLE_EQ(page->grpInputs[4]->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(page->grpInputsAlt[4]->get_alpha(), 1);
  // Headings stay fully drawn, controls not selected are dim.
  EXPECT_DOUBLE_EQ(page->grpOptions->member(6)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(page->grpOptions->member(1)->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(page->grpOptions->member(7)->get_alpha(), 1);
}

TEST_F(ControlsPageTest, ABoundKeyReplacesItsColumnAndClearsTheSameKeyInTheOther) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(page->rebindingKey);
  EXPECT_DOUBLE_EQ(page->grpInputs[0]->get_alpha(), 0);
  press(SDL_SCANCODE_J);
  EXPECT_FALSE(page->rebindingKey);
  EXPECT_EQ(keysOf("note_left"), "[74,37]");
  EXPECT_EQ(shownKeys(*page, 0), "J | Left");

  // The first column takes the key the second holds: the second is cleared.
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(keysOf("note_left"), "[37,-1]");
  EXPECT_EQ(shownKeys(*page, 0), "Left | ---");

  // Escape is taken as a key while waiting; back is not triggered by it.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(isOpen(page.get()));
  EXPECT_EQ(keysOf("note_down"), "[83,27]");
  EXPECT_EQ(shownKeys(*page, 1), "S | Escape");
  // The rebuilt texts keep the selection's highlight.
  EXPECT_DOUBLE_EQ(page->grpInputsAlt[1]->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(page->grpInputs[1]->get_alpha(), 0.6);
}

TEST_F(ControlsPageTest, AcceptInTheFirstFiveUpdatesWaitsForNothing) {
  Ref<ControlsSubState> page = openPage(make<ControlsSubState>());
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(page->rebindingKey);
  frames(3);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(page->rebindingKey);
}

TEST_F(ControlsPageTest, AWaitOfMoreThanFiveSecondsOfGameTimeEndsWithTheBindingUnchanged) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_RETURN);  // the wait starts in the frame of the press
  ASSERT_TRUE(page->rebindingKey);
  // One update step (1/60 s) a frame: 297 steps are 4.95 s, still waiting.
  frames(296);
  EXPECT_TRUE(page->rebindingKey);
  EXPECT_DOUBLE_EQ(page->grpInputs[0]->get_alpha(), 0);
  frames(5);
  EXPECT_FALSE(page->rebindingKey);
  EXPECT_DOUBLE_EQ(page->bindingTime, 0);
  EXPECT_DOUBLE_EQ(page->grpInputs[0]->get_alpha(), 1);
  EXPECT_EQ(keysOf("note_left"), "[65,37]");
  // Browsing again: up moves the selection.
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(ControlsSubState::curSelected, 26);
}

TEST_F(ControlsPageTest, TheResetRowRestoresTheStartUpBindingsAndKeepsThemApart) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_K);
  ASSERT_EQ(keysOf("note_left"), "[75,37]");
  press(SDL_SCANCODE_UP);
  ASSERT_EQ(selectedLabel(*page), "Reset to Default Keys");
  press(SDL_SCANCODE_RIGHT);  // no keys on this row: only the column changes
  EXPECT_TRUE(ControlsSubState::curAlt);
  {
    TraceCapture trace;
    press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(trace.mentions("Reloaded keys: "));
  }
  EXPECT_EQ(keysOf("note_left"), "[65,37]");
  EXPECT_EQ(shownKeys(*page, 0), "A | Left");
  EXPECT_EQ(ControlsSubState::curSelected, 26);
  // Binding after the reset leaves the defaults as they were.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_L);
  EXPECT_EQ(keysOf("note_left"), "[65,76]");
  EXPECT_EQ(ClientPrefs::defaultKeys.get("note_left").toString(), "[65,37]");
}

TEST_F(ControlsPageTest, ARowAndColumnCarryOverToTheNextOpening) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(isOpen(page.get()));
  page = open();
  EXPECT_EQ(ControlsSubState::curSelected, 2);
  EXPECT_TRUE(ControlsSubState::curAlt);
  EXPECT_DOUBLE_EQ(page->grpInputsAlt[1]->get_alpha(), 1);
}

TEST_F(ControlsPageTest, AReboundKeyIsSavedReadBackOnTheNextStartAndPlaysInASong) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_J);
  press(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(isOpen(page.get()));
  // What the options menu does once the page has closed.
  ClientPrefs::saveSettings();

  // The next start: every setting back to its default, then the saves read.
  FlxSharedObject::closeAll();
  ClientPrefs::initClass();
  ASSERT_EQ(keysOf("note_left"), "[65,37]");
  ClientPrefs::loadDefaultKeys();
  ClientPrefs::loadPrefs();
  EXPECT_EQ(keysOf("note_left"), "[74,37]");
  EXPECT_EQ(ClientPrefs::defaultKeys.get("note_left").toString(), "[65,37]");

  Ref<PlayState> song = SongOnWindowEnv::open(chart("first-light"));
  ASSERT_TRUE(song && song->playerStrums && song->playerStrums->length == 4);
  auto leftReceptor = [&] {
    return song->playerStrums->member(0)->animation->get_curAnim()->name.value_or("");
  };
  frames(5);
  down(SDL_SCANCODE_A);  // no longer bound to the left lane
  frame();
  EXPECT_EQ(leftReceptor(), "static");
  up(SDL_SCANCODE_A);
  frame();
  down(SDL_SCANCODE_J);
  frame();
  EXPECT_EQ(leftReceptor(), "pressed");
  up(SDL_SCANCODE_J);
  frame();
}

TEST_F(ControlsPageTest, ThePageAsAPlayerSeesIt) {
  Ref<ControlsSubState> page = open();
  press(SDL_SCANCODE_RETURN);
  press(SDL_SCANCODE_J);
  press(SDL_SCANCODE_RIGHT);
  frames(60);  // the rows glide into place
  Ref<platform::BitmapData> picture = shot();
  if (!picture) GTEST_SKIP() << "no GL to read back";
  EXPECT_TRUE(bt_test::matchesReference(*picture, "options_controls_page", 8, 400));
}

}  // namespace controls_page_test

// The story menu's sprites: menu characters read from their files (mods
// first, the default character from the assets for a name without a usable
// file, a name that may not become a path refused) and week titles that
// glide to their slot and flash once their week starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/FlxG.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Json.h"
#include "source/core/Paths.h"
#include "source/menus/MenuItem.h"
#include "source/objects/MenuCharacter.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StoryMenuEnv.h"

namespace menu_character_test {

// An atlas of three 60 x 80 frames: two of the idle, one cheer.
constexpr const char* kHeroXml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<TextureAtlas imagePath=\"hero.png\">\n"
    "  <SubTexture name=\"Hero idle0000\" x=\"0\" y=\"0\" width=\"60\" height=\"80\"/>\n"
    "  <SubTexture name=\"Hero idle0001\" x=\"60\" y=\"0\" width=\"60\" height=\"80\"/>\n"
    "  <SubTexture name=\"Hero cheer0000\" x=\"120\" y=\"0\" width=\"60\" height=\"80\"/>\n"
    "</TextureAtlas>\n";

std::string heroFile(const std::string& extra, const std::string& confirm = "\"Hero cheer\"") {
  return "{\"image\": \"hero\", \"position\": [100, -20], \"idle_anim\": \"Hero idle\", \"confirm_anim\": " +
         confirm + extra + "}";
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MenuCharacterTest : public StoryMenuEnv {
 protected:
  void SetUp() override {
    StoryMenuEnv::SetUp();
    if (IsSkipped()) return;
    writeModPng("images/menucharacters/hero.png", 180, 80, 0xFF3366CC);
    writeMod("images/menucharacters/hero.xml", kHeroXml);
  }
  // The atlas picture of the assets' default menu character, read from its file.
  static Ref<FlxGraphic> defaultPicture() {
    const Dynamic file = Json::parse(
        readText(std::filesystem::path(BT_CONTENT_DIR) / "assets/images/menucharacters/bf.json"));
    Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("menucharacters/" + file.get("image").asString());
    return atlas ? atlas->parent : nullptr;
  }
  static Ref<FlxGraphic> heroPicture() {
    Ref<FlxAtlasFrames> atlas = Paths::getSparrowAtlas("menucharacters/hero");
    return atlas ? atlas->parent : nullptr;
  }
};

TEST_F(MenuCharacterTest, AFileGivesTheAtlasAnimationsOffsetFlipAndScale) {
  struct Case {
    const char* name;
    std::string file;
    double width, height;
    bool confirm;
    bool flipped;
  };
  const Case cases[] = {
      {"plain", heroFile(", \"scale\": 1, \"flipX\": true"), 60, 80, true, true},
      {"half", heroFile(", \"scale\": 0.5"), 30, 40, true, false},
      {"unscaled", heroFile(""), 60, 80, true, false},
      {"sameconfirm", heroFile(", \"scale\": 1", "\"Hero idle\""), 60, 80, false, false},
      {"noconfirm", "{\"image\": \"hero\", \"scale\": 1, \"position\": [100, -20], \"idle_anim\": \"Hero idle\"}", 60,
       80, false, false},
      {"wave", heroFile(", \"scale\": 1", "\"Hero wave\""), 60, 80, false, false},
      {"notflipped", heroFile(", \"scale\": 1, \"flipX\": false"), 60, 80, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMod(std::string("images/menucharacters/") + c.name + ".json", c.file);
    Ref<MenuCharacter> hero = make<MenuCharacter>(490, std::string(c.name));
    EXPECT_EQ(hero->character.value_or("?"), c.name);
    EXPECT_TRUE(hero->get_visible());
    EXPECT_EQ(hero->get_graphic(), heroPicture());
    EXPECT_DOUBLE_EQ(hero->get_width(), c.width);
    EXPECT_DOUBLE_EQ(hero->get_height(), c.height);
    // The picture is drawn 100 pixels left of and 20 below the sprite's place.
    EXPECT_DOUBLE_EQ(hero->offset->get_x(), 100);
    EXPECT_DOUBLE_EQ(hero->offset->get_y(), -20);
    EXPECT_EQ(hero->get_flipX(), c.flipped);
    EXPECT_EQ(hero->hasConfirmAnimation, c.confirm);
    ASSERT_TRUE(hero->animation->get_curAnim());
    EXPECT_EQ(hero->animation->get_curAnim()->name.value_or(""), "idle");
    EXPECT_EQ(hero->animation->get_curAnim()->get_numFrames(), 2);
    EXPECT_TRUE(hero->animation->get_curAnim()->looped);
    if (c.confirm) {
      EXPECT_FALSE(hero->animation->getByName("confirm")->looped);
    }
  }
}

TEST_F(MenuCharacterTest, ANameWithoutAUsableFileShowsTheDefaultCharacterFromTheAssets) {
  // A mod's own "bf" replaces the default where "bf" is asked for by name,
  // never where a missing name falls back.
  writeMod("images/menucharacters/bf.json", heroFile(", \"scale\": 1"));
  writeMod("images/menucharacters/broken.json", "{ not json");
  writeMod("images/menucharacters/noimage.json",
           "{\"scale\": 1, \"position\": [0, 0], \"idle_anim\": \"Hero idle\"}");
  writeMod("images/menucharacters/wrongflip.json", heroFile(", \"flipX\": \"yes\""));
  writeMod("images/menucharacters/bigscale.json", heroFile(", \"scale\": 1e9"));
  const Ref<FlxGraphic> fallback = defaultPicture();
  ASSERT_TRUE(fallback);

  struct Case {
    const char* name;
    const char* diagnostic;  // nullptr: none expected
  };
  const Case cases[] = {{"nobody", nullptr},
                        {"broken", "broken.json"},
                        {"noimage", "noimage.json"},
                        {"wrongflip", "wrongflip.json"},
                        {"bigscale", "bigscale.json"},
                        {"../../weeks/week1", "../../weeks/week1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture traces;
    Ref<MenuCharacter> character = make<MenuCharacter>(0, std::string(c.name));
    EXPECT_EQ(character->character.value_or("?"), c.name);
    EXPECT_TRUE(character->get_visible());
    EXPECT_EQ(character->get_graphic(), fallback);
    if (c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic));
    }
  }
  Ref<MenuCharacter> modded = make<MenuCharacter>(0, std::string("bf"));
  EXPECT_EQ(modded->get_graphic(), heroPicture());
  // A missing name is the default character.
  Ref<MenuCharacter> unnamed = make<MenuCharacter>(0, std::nullopt);
  EXPECT_EQ(unnamed->character.value_or("?"), "bf");
}

TEST_F(MenuCharacterTest, TheNameShownIsNotReloadedAndAnEmptyNameOnlyHides) {
  writeMod("images/menucharacters/hero.json", heroFile(", \"scale\": 1"));
  Ref<MenuCharacter> hero = make<MenuCharacter>(0, std::string("hero"));
  hero->offset->set(1, 2);
  hero->changeCharacter(std::string("hero"));
  EXPECT_DOUBLE_EQ(hero->offset->get_x(), 1);  // untouched: nothing was reloaded

  hero->changeCharacter(std::string(""));
  EXPECT_FALSE(hero->get_visible());
  EXPECT_EQ(hero->get_graphic(), heroPicture());  // the last look stays, unseen

  hero->changeCharacter(std::string("hero"));
  EXPECT_TRUE(hero->get_visible());
  EXPECT_DOUBLE_EQ(hero->offset->get_x(), 100);
  EXPECT_DOUBLE_EQ(hero->offset->get_y(), -20);
}

TEST_F(MenuCharacterTest, AWeekTitleGlidesToItsSlot) {
  writeModPng("images/storymenu/glide.png", 300, 100, 0xFFFFFFFF);
  Ref<MenuItem> title = make<MenuItem>(0, 452, "glide");
  EXPECT_DOUBLE_EQ(title->get_width(), 300);
  title->targetY = 3;
  title->update(1.0 / 60);
  // 17 % of the way from 452 to slot 3 (480 + 3 x 120 = 840) in one update.
  EXPECT_NEAR(title->get_y(), 452 + 0.17 * (840 - 452), 1e-9);
  for (int i = 0; i < 300; ++i) title->update(1.0 / 60);
  EXPECT_NEAR(title->get_y(), 840, 1e-6);
  // A long step lands in one go, never past the slot.
  title->targetY = -1;
  title->update(2);
  EXPECT_DOUBLE_EQ(title->get_y(), 360);
}

TEST_F(MenuCharacterTest, AStartedTitleFlashesThreeUpdatesCyanThreeWhite) {
  FlxG::elapsed = 1.0 / 60;
  Ref<MenuItem> title = make<MenuItem>(0, 480, "week1");
  EXPECT_EQ(title->fakeFramerate, 6);
  for (int i = 0; i < 5; ++i) {
    title->update(1.0 / 60);
    EXPECT_EQ(title->get_color(), 0xFFFFFFFFu) << "before flashing, update " << i;
  }
  title->startFlashing();
  // Counter after each update: 1 2 3 4 5 6 7 8 9.
  const uint32_t W = 0xFFFFFFFF, C = MenuItem::kFlashColor;
  const uint32_t expected[] = {W, W, C, C, C, W, W, W, C};
  for (int i = 0; i < 9; ++i) {
    title->update(1.0 / 60);
    EXPECT_EQ(title->get_color(), expected[i]) << "update " << i + 1 << " after startFlashing";
  }
}

TEST_F(MenuCharacterTest, TheFlashPeriodIsNeverBelowOneUpdate) {
  for (double step : {0.0, 0.5, 5.0}) {
    SCOPED_TRACE(step);
    FlxG::elapsed = step;
    Ref<MenuItem> title = make<MenuItem>(0, 480, "week1");
    EXPECT_GE(title->fakeFramerate, 1);
    title->startFlashing();
    for (int i = 0; i < 4; ++i) title->update(1.0 / 60);
  }
  // A period a script wrote as 0 counts as one update.
  Ref<MenuItem> title = make<MenuItem>(0, 480, "week1");
  title->fakeFramerate = 0;
  title->startFlashing();
  title->update(1.0 / 60);
  EXPECT_EQ(title->get_color(), MenuItem::kFlashColor);
  FlxG::elapsed = 1.0 / 60;
}

}  // namespace menu_character_test

// Letter-sprite text as a player sees it: a game on a hidden 1280 × 720
// window draws bold and normal text, a typed text of three rows and a menu
// gliding into place, and the frames are compared with reference pictures
// (tests/fixtures/pictures/alphabet_*.png) on the menus' slate background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "platform/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "source/objects/Alphabet.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/GamePictureEnv.h"

namespace {

class AlphabetPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF5C6A8Au)) GTEST_SKIP() << "no window available";
  }
  Ref<Alphabet> show(Ref<Alphabet> text) {
    FlxG::get_state()->add(text);
    return text;
  }
  // The window's picture after one more frame, cut to a rectangle.
  Ref<platform::BitmapData> picture(int x, int y, int w, int h) {
    frame();
    app->drawFrame();
    Ref<platform::BitmapData> whole = app->captureFrame();
    if (!whole) return nullptr;
    auto cut = platform::BitmapData::create(w, h, true, 0);
    cut->copyPixels(*whole, platform::Rectangle(x, y, w, h), platform::Point(0, 0));
    return cut;
  }
};

TEST_F(AlphabetPictureTest, BoldAndNormalText) {
  show(make<Alphabet>(20, 20, "PAUSED? (Resume) - 90", true));
  show(make<Alphabet>(20, 130, "Quick fox - 'jumps' 90 dogs!", false));
  show(make<Alphabet>(20, 250, "small #$%, still on the line.", false, false, 0.05, 0.5));
  Ref<platform::BitmapData> shot = picture(0, 0, 1280, 380);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "alphabet_styles", 2, 40));
}

TEST_F(AlphabetPictureTest, TypedTextOfThreeRows) {
  auto text = show(make<Alphabet>(0, 300, "Hey there!\\nCan you read me?\\nThree rows, lifted.", false, true, 0.02));
  for (int i = 0; i < 200 && !text->finishedText; ++i) frame();
  ASSERT_TRUE(text->finishedText);
  Ref<platform::BitmapData> shot = picture(0, 260, 1280, 300);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "alphabet_typed", 2, 40));
}

TEST_F(AlphabetPictureTest, MenuItemsGlidingAndSettled) {
  std::vector<Ref<Alphabet>> items;
  const char* names[] = {"Story Mode", "Freeplay", "Options", "Credits"};
  for (int i = 0; i < 4; ++i) {
    auto item = show(make<Alphabet>(0, 70 * i, names[i], true));
    item->isMenuItem = true;
    item->targetY = i - 1;
    items.push_back(item);
  }
  for (int i = 0; i < 6; ++i) frame();
  Ref<platform::BitmapData> gliding = picture(0, 0, 1280, 720);
  ASSERT_TRUE(gliding);
  EXPECT_TRUE(bt_test::matchesReference(*gliding, "alphabet_menu_gliding", 2, 40));
  for (int i = 0; i < 90; ++i) frame();
  Ref<platform::BitmapData> settled = picture(0, 0, 1280, 720);
  ASSERT_TRUE(settled);
  EXPECT_TRUE(bt_test::matchesReference(*settled, "alphabet_menu_settled", 2, 40));
}

}  // namespace

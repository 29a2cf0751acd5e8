// The modern platform-look player list answers the Tab key: a real key
// press through SDL's queue slides its rows out past the screen's right
// edge, the next press brings them back, gliding at 5 per second.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/math/FlxPoint.h"
#include "source/hud/PlazmoPlayerList.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/GamePictureEnv.h"

namespace {

class PlayerListKeysTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF000000u)) GTEST_SKIP() << "no window available";
  }
  void tab() {
    push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_TAB)});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

TEST_F(PlayerListKeysTest, TabSlidesTheRowsOutAndBack) {
  Ref<PlazmoPlayerList> list = make<PlazmoPlayerList>("defaultStage");
  FlxG::get_state()->add(list);
  FlxSprite& row = *list->playerItems[0].second[0];
  frames(3);
  EXPECT_TRUE(list->isShowing);
  EXPECT_DOUBLE_EQ(row.offset->get_x(), 0);

  tab();
  EXPECT_FALSE(list->isShowing);
  // Two seconds later the row rests 150 pixels right of its place (drawn
  // at x - offset), off the screen's right edge.
  frames(120);
  EXPECT_NEAR(row.offset->get_x(), -150, 0.01);
  EXPECT_GT(row.get_x() - row.offset->get_x(), 1280);

  // One press toggles once; the next press brings the rows back.
  frames(10);
  EXPECT_FALSE(list->isShowing);
  tab();
  EXPECT_TRUE(list->isShowing);
  frames(120);
  EXPECT_NEAR(row.offset->get_x(), 0, 0.01);
}

}  // namespace

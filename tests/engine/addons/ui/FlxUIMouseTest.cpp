// The widget library's mouse, installed as the engine mouse and fed real SDL
// events: unpinned it follows the window's mouse like the engine mouse;
// pinned it keeps the position its user gave it while the buttons still
// work.

#include "engine/addons/ui/FlxUIMouse.h"

#include <gtest/gtest.h>

#include "../../input/PointerTestEnv.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "runtime/Reflect.h"

namespace {

class FlxUIMouseTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    ui = make<FlxUIMouse>(FlxG::get_mouse()->cursorContainer);
    FlxG::set_mouse(ui);
  }
  Ref<FlxUIMouse> ui;
};

}  // namespace

TEST_F(FlxUIMouseTest, UnpinnedItFollowsTheWindowsMouseAndButtons) {
  ASSERT_EQ(FlxG::get_mouse().get(), ui.get());
  EXPECT_TRUE(ui->updateGlobalScreenPosition);
  pushMotion(40, 50);
  pushButton(true, SDL_BUTTON_LEFT, 40, 50);
  step();
  EXPECT_EQ(ui->_globalScreenX, 40);
  EXPECT_EQ(ui->_globalScreenY, 50);
  EXPECT_EQ(ui->x, 40);
  EXPECT_EQ(ui->y, 50);
  EXPECT_TRUE(ui->get_justPressed());
  pushMotion(41, 52);
  pushButton(false, SDL_BUTTON_LEFT, 41, 52);
  step();
  EXPECT_EQ(ui->x, 41);
  EXPECT_EQ(ui->y, 52);
  EXPECT_TRUE(ui->get_justReleased());
}

TEST_F(FlxUIMouseTest, PinnedItKeepsItsPlaceWhileTheButtonsStillWork) {
  pushMotion(10, 10);
  step();
  ui->_globalScreenX = 200;
  ui->_globalScreenY = 30;
  ui->updatePositions();
  Reflect::setField(Dynamic(ui), "updateGlobalScreenPosition", Dynamic(false));
  ASSERT_FALSE(ui->updateGlobalScreenPosition);
  for (int frame = 0; frame < 3; ++frame) {
    pushMotion(12 + frame, 14 + frame);
    if (frame == 1) pushButton(true, SDL_BUTTON_LEFT, 13, 15);
    step();
    EXPECT_EQ(ui->_globalScreenX, 200);
    EXPECT_EQ(ui->_globalScreenY, 30);
    // Widgets test the world position: it stays on the pinned place too.
    EXPECT_EQ(ui->x, 200);
    EXPECT_EQ(ui->y, 30);
  }
  EXPECT_TRUE(ui->get_pressed());
  ui->updateGlobalScreenPosition = true;
  step();
  EXPECT_EQ(ui->_globalScreenX, 14);
  EXPECT_EQ(ui->y, 16);
}

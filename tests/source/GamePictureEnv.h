#pragma once
// A fixture for picture tests of game objects: the program's classes and
// the build's content set up as the program sets them up, and a real
// 1280 × 720 window (headless through the offscreen driver) whose frames
// can be drawn and read back, with the mouse pointer and the sound tray
// hidden so that only what the test shows is in the picture.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/source/GameScreenEnv.h"

class GamePictureEnv : public ::testing::Test, public GameOnWindow {
 protected:
  // Opens the window with the camera's background `background`; false when
  // this machine has no window to give (the caller skips its test).
  bool openGameWindow(uint32_t background) {
    setUpGameClassesAndContent();
    if (!openWindow(1280, 720)) return false;
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    if (game->soundTray) game->soundTray->setVisible(false);
    FlxG::camera->bgColor = background;
    return true;
  }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    app = nullptr;
    unregisterContentLibraries();
  }
};

#pragma once
// The debugger's display objects over a game in a hidden window, driven the
// way the program would drive them: real SDL mouse and key events pushed
// into SDL's queue and read by the application's event pump, frames stepped
// on the game's hand-stepped clock. The debugger's root sprite lies above
// the game on the program's root display object and holds the tool tips.
// Each test has a save folder of its own: the windows' recorded visibility
// never reaches another test.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../../EngineObjectsEnv.h"
#include "../../GameOnWindow.h"
#include "../../state/StateTestEnv.h"
#include "engine/system/debug/FlxDebugger.h"
#include "engine/system/debug/Tooltip.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/Application.h"
#include "platform/fs/StorageFolder.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/platform/RenderHarness.h"

class DebuggerOnWindow : public ::testing::Test, public GameOnWindow {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    home = std::string(BT_BINARY_DIR) + "/debugger-home-" + std::to_string(getpid());
    std::filesystem::remove_all(home);
    platform::StorageFolder::setUserDataRootOverride(home);
    FlxSharedObject::closeAll();
    initEngineObjects();
    statetest::useScratchHome();
    if (!openWindow(kWidth, kHeight)) GTEST_SKIP() << "no window available";
    debugger = make<FlxDebugger>();
    app->root().addChild(debugger);
    Tooltip::init(debugger);
  }
  void TearDown() override {
    if (debugger && debugger->parent()) debugger->parent()->removeChild(debugger.get());
    debugger = nullptr;
    dropGame();
    FlxG::shutdown();
    app = nullptr;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    FlxSharedObject::closeAll();
    std::filesystem::remove_all(home);
    platform::StorageFolder::setUserDataRootOverride("");
  }

  // The pointer moves to (x, y) of the window.
  void moveTo(int x, int y) { push({bt_test::mouseMotionEvent(x, y)}); }
  // The left button goes down or up where the pointer is.
  void press(int x, int y) { push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y)}); }
  void release(int x, int y) { push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y)}); }
  void click(int x, int y) {
    press(x, y);
    release(x, y);
  }
  void keyDown(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYDOWN, key)}); }
  void keyUp(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYUP, key)}); }
  // A light panel under everything the debugger shows, so that its dark
  // parts and shadows stand out in pictures.
  void lightBackdrop() {
    auto panel = make<platform::Sprite>();
    panel->graphics().beginFill(0xC8C8C8);
    panel->graphics().drawRect(0, 0, kWidth, kHeight);
    panel->graphics().endFill();
    panel->setMouseEnabled(false);
    debugger->addChildAt(panel, 0);
  }
  // What the window shows now.
  Ref<platform::BitmapData> picture() { return bt_test::frame(*app); }

  Ref<FlxDebugger> debugger;
  std::string home;
};

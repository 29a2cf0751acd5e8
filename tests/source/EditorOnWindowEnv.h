#pragma once
// A fixture for tests of the editors on a running game (SongOnWindowEnv's
// window, content and settings): real key and mouse events, the stand-in
// desktop portal on a private session bus for the file dialogs (no session
// bus at all until a test starts it), and frames run until an editor's
// dialog has ended.

#include <gtest/gtest.h>

#include <memory>

#include "engine/FlxObject.h"
#include "platform/FileReference.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/StandInPortal.h"
#include "tests/source/SongOnWindowEnv.h"

class EditorOnWindowEnv : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    platform::FileReference::setSessionBusAddress(testing_portal::PortalSession::kNoBus);
  }
  void TearDown() override {
    portal_ = nullptr;
    portals_.reset();
    platform::FileReference::setSessionBusAddress({});
    SongOnWindowEnv::TearDown();
  }

  // Starts the stand-in portal, which the editors' dialogs then ask.
  bool startPortal() {
    portals_ = std::make_unique<testing_portal::PortalSession>();
    portal_ = portals_->start();
    return portal_ != nullptr;
  }
  // Frames (the portal stepped before each) while `dialog` is set, at most
  // 600; true once it has been cleared.
  template <class Dialog>
  bool finishDialog(const Dialog& dialog) {
    for (int i = 0; i < 600 && dialog; ++i) {
      if (portal_) portal_->step();
      platform::FileReference::pump();
      frame();
    }
    return !dialog;
  }

  void keyDown(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYDOWN, key)}); }
  void keyUp(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYUP, key)}); }
  // A key pressed and let go, a frame each.
  void pressKey(SDL_Scancode key) {
    keyDown(key);
    frame();
    keyUp(key);
    frame();
  }
  // A left click at a window position (the window shows the game 1:1).
  void click(double x, double y) {
    push({bt_test::mouseMotionEvent(static_cast<int>(x), static_cast<int>(y))});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y))});
    frame();
    push({bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y))});
    frame();
  }
  // A click in the middle of an object fixed to the screen.
  void clickOn(const FlxObject& object) {
    click(object.get_x() + object.get_width() / 2, object.get_y() + object.get_height() / 2);
  }

  std::unique_ptr<testing_portal::PortalSession> portals_;
  testing_portal::StandInPortal* portal_ = nullptr;
};

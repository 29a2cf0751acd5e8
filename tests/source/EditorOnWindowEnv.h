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

  std::unique_ptr<testing_portal::PortalSession> portals_;
  testing_portal::StandInPortal* portal_ = nullptr;
};

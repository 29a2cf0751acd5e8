#pragma once
// A fixture for the options pages and overlays, driven as a player drives
// them: the build's content and the settings loaded as the program loads
// them, a hidden 1280 x 720 window, keys and the mouse as real SDL events,
// the hand-stepped clock (one update step a frame), and a mods and save
// folder of the test's own. A plain screen stands behind the page, as the
// options menu or a song menu would.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/FlxG.h"
#include "engine/FlxSubState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "source/screens/MusicBeatState.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/source/StoryMenuEnv.h"

class OptionsPageEnv : public StoryMenuEnv {
 protected:
  void SetUp() override {
    StoryMenuEnv::SetUp();
    if (IsSkipped()) return;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    host = make<MusicBeatState>();
    FlxG::switchState(host);
    frame();
  }
  void TearDown() override {
    host = nullptr;
    StoryMenuEnv::TearDown();
  }
  // Opens `page` over the plain screen and runs the frame that opens it.
  template <class T>
  Ref<T> openPage(Ref<T> page) {
    host->openSubState(page);
    frame();
    return page;
  }
  // Whether `page` is still the open overlay.
  bool isOpen(const FlxSubState* page) const { return host->subState.get() == page; }

  void down(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYDOWN, key)}); }
  void up(SDL_Scancode key) { push({bt_test::keyEvent(SDL_KEYUP, key)}); }
  // The window's picture with the pointer hidden.
  Ref<platform::BitmapData> shot() {
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    return picture();
  }

  Ref<MusicBeatState> host;
};

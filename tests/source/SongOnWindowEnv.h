#pragma once
// A fixture for tests of the running song screen: the program's classes and
// the build's content set up as the program sets them up, the settings
// loaded as the first screen loads them, and a game on a hidden 1280 x 720
// window driven by real SDL events and the hand-stepped clock. Tests open
// song screens of the built-in charts without the screen fades.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxTimer.h"
#include "source/data/Song.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/source/GameScreenEnv.h"

class SongOnWindowEnv : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    setUpGameClassesAndContent();
    if (!openWindow(windowWidth, windowHeight, 1280, 720)) GTEST_SKIP() << "no window available";
    if (game->soundTray) game->soundTray->setVisible(false);
    MainMenuState::loadSettings();
  }
  // The window the 1280 x 720 game is drawn into: its own size unless a
  // test that draws without looking at the picture asks for a smaller one
  // (set before SetUp).
  int windowWidth = 1280;
  int windowHeight = 720;

  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    app = nullptr;
    unregisterContentLibraries();
  }

  // The built-in chart data/<id>/<id><suffix>.json.
  static ChartData chart(const std::string& id, const std::string& suffix = "") {
    Loaded<ChartData> loaded = Song::loadFromJson(id + suffix, id);
    EXPECT_TRUE(loaded) << id;
    return loaded ? *loaded : ChartData();
  }
  // Switches to a new song screen for `song` (no fades) and runs the frame
  // that sets it up.
  Ref<PlayState> open(const std::optional<ChartData>& song) {
    PlayState::SONG = song;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    Ref<PlayState> screen = make<PlayState>();
    FlxG::switchState(screen);
    frame();
    return screen;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the current state is `T` (at most `limit`).
  template <class T>
  T* runUntil(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (auto* s = dynamic_cast<T*>(FlxG::get_state())) return s;
      frame();
    }
    return dynamic_cast<T*>(FlxG::get_state());
  }
  static int32_t liveTimers() {
    return FlxTimer::globalManager ? static_cast<int32_t>(FlxTimer::globalManager->_timers.size()) : 0;
  }
  static int32_t liveTweens() {
    return FlxTween::globalManager ? static_cast<int32_t>(FlxTween::globalManager->_tweens.size()) : 0;
  }
};

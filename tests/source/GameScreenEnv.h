#pragma once
// A fixture for tests of game screens: the class lists of every layer set
// up as the program sets them up, the asset libraries of the build's content
// registered, and a game (1280 × 720, no splash) on a stage of its own,
// stepped one update step (1/60 s of game time) at a time on the
// hand-stepped clock. No window: screens run their logic, cameras record
// what they would draw.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Assets.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Dynamic.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/screens/MusicBeatState.h"
#include "tests/engine/GameOnStage.h"
#include "tests/source/ContentPictures.h"

// The saves' home of this run of the test program, removed as it ends: the
// suites' own entries and a whole run of the same program may run at the
// same time, and none reads what another saved.
inline const std::string& gameScratchHome() {
  struct Home {
    std::string dir = std::string(BT_BINARY_DIR) + "/game-tests-home/" + std::to_string(::getpid());
    ~Home() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Home home;
  return home.dir;
}

inline void useGameScratchHome() {
  const std::string& dir = gameScratchHome();
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  setenv("HOME", dir.c_str(), 1);
}

// The four asset libraries of the build's content and its fonts, set up
// the way the program's start-up sets them up.
inline void registerContentLibraries() {
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(std::string(BT_BINARY_DIR) + "/"));
  config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
  ManifestResources::init(config);
  ASSERT_TRUE(ApplicationMain::loadLibraries());
}
// Forgets the libraries and the content folder again.
inline void unregisterContentLibraries() {
  platform::Assets::reset();
  platform::ContentPath::setGameFolder("assets", "");
}

// What the program sets up before its first screen: every layer's class
// list and the content's libraries (saves go to a scratch home). The
// content's pictures are decoded once per test program (ContentPictures.h).
inline void setUpGameClassesAndContent() {
  useGameScratchHome();
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  bt_test::shareContentPictures();
  registerContentLibraries();
}

class GameScreenEnv : public ::testing::Test, public GameOnStage {
 protected:
  void SetUp() override { setUpGameClassesAndContent(); }
  void TearDown() override {
    dropGame();
    FlxG::shutdown();
    unregisterContentLibraries();
  }
  // A game whose first screen is `first`, started (its `create` has run).
  void startWith(const Ref<FlxState>& first) {
    makeGame([first] { return first; });
    start();
  }
  // Exactly one update step.
  void step() {
    const uint32_t want = game->updateSteps + 1;
    frame(16);
    while (game->updateSteps < want) frame(1);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
};

// The same with a plain game screen running, shown at once (no fade over
// it), that the test adds its objects to.
class GameOnPlainScreen : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<MusicBeatState>();
    startWith(screen);
  }
  void TearDown() override {
    screen = nullptr;
    GameScreenEnv::TearDown();
  }
  template <class T>
  Ref<T> shown(Ref<T> object) {
    screen->add(object);
    return object;
  }
  Ref<MusicBeatState> screen;
};

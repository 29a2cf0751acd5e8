#pragma once
// What the fuzz entry points that run a song screen share: for one input,
// the game set up as the program sets it up (every layer's classes, the
// build's content and its libraries, a game of 1280 × 720 on a stage of its
// own, saves and mods in a scratch folder) and taken down again afterwards
// as the test programs take it down, so that no input sees what an earlier
// one left and nothing is left for the process's exit; and a song screen
// opened from a chart and run for a number of update steps on the
// hand-stepped clock. Scripts run under small bounds, so a runaway input
// costs little time.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Assets.h"
#include "platform/Stage.h"
#include "platform/fs/ContentPath.h"
#include "runtime/ClassSetup.h"
#include "runtime/Dynamic.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/fuzz/Fuzz.h"

namespace fuzz {

class SongEnv {
 public:

  // The scratch folder's mods folder (scripts go in mods/scripts/).
  const std::filesystem::path& mods() const { return mods_; }

  // Opens a song screen for `chart` (no fades) and runs `steps` update
  // steps of it; then leaves it for an empty screen, so that it is torn
  // down before the next input.
  void play(const ChartData& chart, int steps) {
    PlayState::SONG = chart;
    Paths::setCurrentLevel("shared");
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<PlayState>());
    for (int i = 0; i < steps; ++i) frame();
    FlxG::switchState(make<FlxState>());
    frame();
    frame();
    PlayState::SONG.reset();
  }

  SongEnv() {
    quiet();
    // Headless, silent, and the software renderer on this thread only (its
    // worker threads reserve more address space than the replay allows).
    for (const char* name : {"BT_HEADLESS", "SDL_AUDIODRIVER", "ALSOFT_DRIVERS", "LP_NUM_THREADS"}) {
      const char* value = std::string_view(name) == "BT_HEADLESS"       ? "1"
                          : std::string_view(name) == "SDL_AUDIODRIVER" ? "dummy"
                          : std::string_view(name) == "ALSOFT_DRIVERS"  ? "null"
                                                                        : "0";
      setenv(name, value, 0);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-fuzz-song-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    check(!root_.empty(), "a scratch folder is made");
    mods_ = root_ / "mods";
    std::filesystem::create_directories(mods_ / "scripts");
    setenv("XDG_DATA_HOME", (root_ / "save").c_str(), 1);
    setenv("HOME", root_.c_str(), 1);
    initClasses(engineClasses());
    initClasses(addonClasses());
    initClasses(gameClasses());
    Dynamic config = Dynamic::record();
    config.set("rootPath", Dynamic(std::string(BT_BINARY_DIR) + "/"));
    config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
    ManifestResources::init(config);
    check(ApplicationMain::loadLibraries(), "the build's content loads");
    platform::ContentPath::setGameFolder("mods", mods_.string());
    TavrelLua::instructionBudget = 2'000'000;
    TavrelLua::frameInstructionBudget = 4'000'000;
    TavrelLua::memoryLimit = size_t{64} << 20;
    stage_ = make<platform::Stage>(1280, 720);
    game_ = make<FlxGame>(1280, 720, [] { return make<FlxState>(); }, 60, 60, true);
    game_->getTimer = [this] { return clock_; };
    stage_->addChild(game_);
    frame();
    MainMenuState::loadSettings();
  }
  ~SongEnv() {
    game_ = nullptr;
    stage_ = nullptr;
    FlxG::shutdown();
    TavrelLua::initClass();
    shutdownClasses(gameClasses());
    shutdownClasses(addonClasses());
    shutdownClasses(engineClasses());
    platform::Assets::reset();
    platform::ContentPath::setGameFolder("assets", "");
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  SongEnv(const SongEnv&) = delete;
  SongEnv& operator=(const SongEnv&) = delete;

 private:
  // One update step of game time.
  void frame() {
    clock_ += 17;
    stage_->broadcastEnterFrame();
  }

  std::filesystem::path root_, mods_;
  Ref<platform::Stage> stage_;
  Ref<FlxGame> game_;
  int32_t clock_ = 1000;
};

}  // namespace fuzz

#pragma once
// What a game benchmark stands on, as the program sets it up before its
// first screen: every layer's class list, the build's content libraries,
// graphics that persist (as the program's main sprite makes them, so an
// atlas stays cached while its sprites come and go), the tile renderer and
// one 1280 × 720 camera as the default camera. Going out of scope takes the
// camera away and shuts the class lists down again.

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/graphics/FlxGraphic.h"
#include "platform/Application.h"
#include "platform/audio/Mixer.h"
#include "runtime/Dynamic.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"

// The application entry's configuration: the build's manifests and content,
// as scripts/run.sh starts the game, with the window hidden (benchmarks run
// headless).
inline Dynamic gameBenchConfig() {
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(std::string(BT_MANIFEST_DIR) + "/../"));
  config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
  config.set("hidden", Dynamic(true));
  return config;
}

// The whole game started as the program starts it, at the main menu:
// every class list set up, then the application entry on the bench config.
// Null when the game could not start.
inline Ref<platform::Application> startBenchGame() {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  Main::defaultInitialState = [] { return make<MainMenuState>(); };
  return ApplicationMain::create(gameBenchConfig(), {});
}

// One frame as the program runs it: the window's events first.
inline void benchStep(platform::Application& app) {
  app.pumpEvents();
  app.runFrame();
}

// The game started at the main menu, headless, with a fresh save of its own
// in the temporary folder `saveFolder`, and run past the menu's fade-in on
// the program's own (real) clock. Null when it could not start or did not
// open at the main menu.
inline Ref<platform::Application> startBenchGameAtMainMenu(const char* saveFolder) {
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / saveFolder).string();
  std::filesystem::remove_all(saves);
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  Ref<platform::Application> app = startBenchGame();
  if (!app) return nullptr;
  const auto begin = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() < 1.5) benchStep(*app);
  return dynamic_cast<MainMenuState*>(FlxG::get_state()) ? app : nullptr;
}

// Stops a game `startBenchGame` started: the engine lets go of its graphics
// while the window's context exists, then the class lists are shut down.
inline void stopBenchGame(Ref<platform::Application>& app) {
  FlxG::shutdown();
  app = nullptr;
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}

// The program started headless as the program starts, into the screen
// `first` makes, with a save of its own in the temporary folder `saveFolder`,
// its sound mixed by the benchmark (the loopback output at `rate`) and its
// clock `timer`. Null when it did not start. `stopBenchProgram` undoes it.
inline Ref<platform::Application> startBenchProgram(const char* saveFolder, int rate, FlxGame::StateFactory first,
                                                    std::function<int32_t()> timer) {
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / saveFolder).string();
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  platform::audio::Mixer::openLoopback(rate);
  Main::defaultInitialState = std::move(first);
  Main::defaultGameTimer = std::move(timer);
  return ApplicationMain::create(gameBenchConfig(), {});
}
inline void stopBenchProgram(Ref<platform::Application>& app) {
  FlxG::shutdown();
  app = nullptr;
  Main::defaultInitialState = nullptr;
  Main::defaultGameTimer = nullptr;
  Main::fpsVar = nullptr;
  PlayState::SONG.reset();
  platform::audio::Mixer::close();
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}

struct GameBench {
  Ref<FlxCamera> camera;

  GameBench() {
    initClasses(engineClasses());
    initClasses(addonClasses());
    initClasses(gameClasses());
    ManifestResources::init(gameBenchConfig());
    if (!ApplicationMain::loadLibraries()) std::abort();
    FlxGraphic::defaultPersist = true;
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    camera = make<FlxCamera>(0, 0, 1280, 720);
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;
  }
  ~GameBench() {
    FlxCamera::_defaultCameras = nullptr;
    shutdownClasses(gameClasses());
    shutdownClasses(addonClasses());
    shutdownClasses(engineClasses());
  }
  GameBench(const GameBench&) = delete;
  GameBench& operator=(const GameBench&) = delete;
};

// Start-up time: from the start of the game's start-up to its first drawn
// frame, headless.
//
//   BM_StartToFirstFrame     in this process: every layer's class lists set
//                            up, the application entry (fonts, the four asset
//                            libraries, window, main sprite, first screen)
//                            and one frame drawn and swapped; torn down after.
//   BM_ProgramToFirstFrame   the built game as scripts/run.sh runs it, started
//                            by the shell until it has saved its first frame
//                            (--screenshot --frames 1) and exited.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameBench.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "platform/Application.h"
#include "platform/Lib.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/menus/MainMenuState.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_StartToFirstFrame(benchmark::State& state) {
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / "bt-bench-startup").string();
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  for (auto _ : state) {
    const auto begin = Clock::now();
    Ref<platform::Application> app = startBenchGame();
    if (!app) {
      state.SkipWithError("the game did not start");
      break;
    }
    app->runFrame();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    FlxG::shutdown();
    shutdownClasses(gameClasses());
    shutdownClasses(addonClasses());
    shutdownClasses(engineClasses());
    app = nullptr;
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProgramToFirstFrame(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bt-bench-program";
  std::filesystem::create_directories(folder / "save");
  const std::string command = "cd '" + folder.string() + "' && env XDG_DATA_HOME='" + (folder / "save").string() +
                              "' BT_HEADLESS=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" BT_GAME_BINARY
                              "' --screenshot first.png --frames 1 > /dev/null 2>&1";
  for (auto _ : state) {
    const auto begin = Clock::now();
    const int status = std::system(command.c_str());
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not save its first frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProgramToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

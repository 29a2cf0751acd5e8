// Setting up the song screen for the densest built-in chart: from the
// request to switch screens to the first frame the song screen draws,
// headless, with the build's content.
//
//   BM_SongScreenToFirstFrame   the main menu running; the chart with the
//                               most notes per second of every built-in song
//                               and difficulty chosen; then the switch is
//                               requested and frames run until the song
//                               screen has drawn once. Reported: the time
//                               (mean, and the first, cold run alone), the
//                               heap allocations, and the growth of the
//                               resident memory the first time (kB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AllocationCount.h"
#include "BuiltInCharts.h"
#include "GameBench.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Application.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"

namespace {

using Clock = std::chrono::steady_clock;

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void BM_SongScreenToFirstFrame(benchmark::State& state) {
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / "bt-bench-song-setup").string();
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  Ref<platform::Application> app = startBenchGame();
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  app->runFrame();
  const DensestChart chart = densestBuiltInChart();
  if (chart.notes == 0) {
    state.SkipWithError("no built-in chart found");
    return;
  }
  std::printf("densest chart: %s (%zu notes, %.2f notes/s)\n", chart.name.c_str(), chart.notes, chart.notesPerSecond);
  long firstGrowth = -1;
  long long allocations = 0;
  int runs = 0;
  for (auto _ : state) {
    Loaded<ChartData> loaded = Song::loadFromJson(chart.name, chart.folder);
    if (!loaded) {
      state.SkipWithError("the densest chart did not load again");
      break;
    }
    PlayState::SONG = *loaded;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    const long before = residentKb();
    const long long allocBefore = allocationCount();
    const auto begin = Clock::now();
    Ref<PlayState> song = make<PlayState>();
    FlxG::switchState(song);
    // Frames until the song screen has been set up: the frame that switches
    // to it also draws it.
    for (int i = 0; i < 10 && FlxG::get_state() != song.get(); ++i) app->runFrame();
    const auto end = Clock::now();
    if (FlxG::get_state() != song.get()) {
      state.SkipWithError("the song screen was not shown within 10 frames");
      break;
    }
    const double seconds = std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(seconds);
    if (runs == 0) state.counters["first_ms"] = seconds * 1000;
    allocations += allocationCount() - allocBefore;
    if (firstGrowth < 0) firstGrowth = residentKb() - before;
    ++runs;
    state.PauseTiming();
    song = nullptr;
    FlxG::switchState(make<MainMenuState>());
    app->runFrame();
    app->runFrame();
    state.ResumeTiming();
  }
  state.counters["allocations"] = double(allocations) / (runs > 0 ? runs : 1);
  state.counters["first_rss_growth_kB"] = double(firstGrowth);
  state.counters["notes"] = double(chart.notes);
  FlxG::shutdown();
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}
BENCHMARK(BM_SongScreenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

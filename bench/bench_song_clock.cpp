// The song clock of the running game against the instrumental, on the real
// clock: the real program's start-up straight into the song screen,
// headless, with the densest built-in chart played by the bot, its sound on
// the default output device (OpenAL's null output under
// ALSOFT_DRIVERS=null, which plays in real time as a sound card does), and
// its frames run by the program's own frame loop (frames at the stage's rate,
// each drawn: on the software renderer a frame takes as long as it takes).
//
// Each frame of twenty seconds of the song, the song clock is read where the
// frame's update left it, with the system's clock at the frame's start. The
// device plays at the system clock's rate, so the instrumental's real place
// is the system's clock less a constant (the output's latency and the
// start): the median of the two clocks' difference is taken as that
// constant, and each frame's stray is its difference from it. Reported:
//   median_ms, p99_ms, worst_ms   the frames' strays (absolute)
//   over5_pct                     the share of frames more than 5 ms off
//   frame_ms                      the mean frame length
//   read_p99_ms, read_worst_ms    the same of the instrumental's position as
//                                 the song screen reads it
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BuiltInCharts.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Application.h"
#include "platform/audio/Mixer.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/core/Conductor.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"

namespace {

using Clock = std::chrono::steady_clock;

PlayState* runningSong() {
  PlayState* s = PlayState::current();
  return s && FlxG::get_state() == s && !s->startingSong && !s->endingSong ? s : nullptr;
}

void BM_SongClockRealTime(benchmark::State& state) {
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / "bt-bench-song-clock").string();
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  if (!platform::audio::Mixer::open()) {
    state.SkipWithError("no audio output device");
    return;
  }
  DensestChart chart;
  Main::defaultInitialState = [&chart] {
    chart = densestBuiltInChart();
    MainMenuState::loadSettings();
    Loaded<ChartData> loaded = Song::loadFromJson(chart.name, chart.folder);
    if (loaded) PlayState::SONG = std::move(*loaded);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    return make<PlayState>();
  };
  Main::defaultGameTimer = nullptr;
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(std::string(BT_MANIFEST_DIR) + "/../"));
  config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
  Ref<platform::Application> app = ApplicationMain::create(config, {});
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  // The program's loop: a frame when one is due (`step`), a sleep till then.
  const auto t0 = Clock::now();
  auto wallMs = [t0] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  auto loopUntil = [&](auto&& each, double seconds) {
    const double end = wallMs() + seconds * 1000;
    while (wallMs() < end) {
      if (PlayState* s = PlayState::current()) s->cpuControlled = true;
      const int before = app->framesRendered();
      const double at = wallMs();
      app->step();
      if (app->framesRendered() != before) each(at);
      // Near the program's sleep till the next frame is due: a frame
      // starts within about a millisecond of its time.
      if (app->framesRendered() == before) SDL_Delay(1);
    }
  };
  // The count-in and a few seconds of the song.
  loopUntil([](double) {}, 9);
  if (!runningSong()) {
    state.SkipWithError("the song is not playing");
    return;
  }
  std::vector<double> diffs, targets, frameStarts;
  for (auto _ : state) {
    diffs.clear();
    targets.clear();
    frameStarts.clear();
    loopUntil(
        [&](double at) {
          if (!runningSong()) return;
          diffs.push_back(Conductor::songPosition - at);
          targets.push_back(FlxG::sound->music->get_time() + Conductor::offset - at);
          frameStarts.push_back(at);
        },
        20);
  }
  if (diffs.size() < 100) {
    state.SkipWithError("the song stopped");
    return;
  }
  // The strays of a series from its median: median, 99th centile, worst,
  // and the share over 5 ms.
  struct Strays {
    double median, p99, worst, over5;
  };
  auto strays = [](const std::vector<double>& series) {
    std::vector<double> sorted = series;
    std::sort(sorted.begin(), sorted.end());
    const double constant = sorted[sorted.size() / 2];
    std::vector<double> off;
    int over5 = 0;
    for (double d : series) {
      off.push_back(std::fabs(d - constant));
      over5 += off.back() > 5;
    }
    std::sort(off.begin(), off.end());
    return Strays{off[off.size() / 2], off[std::min(off.size() - 1, off.size() * 99 / 100)], off.back(),
                  100.0 * over5 / double(off.size())};
  };
  const Strays clock = strays(diffs);
  state.counters["median_ms"] = clock.median;
  state.counters["p99_ms"] = clock.p99;
  state.counters["worst_ms"] = clock.worst;
  state.counters["over5_pct"] = clock.over5;
  // The instrumental's position as the song screen reads it, the same way.
  const Strays read = strays(targets);
  state.counters["read_p99_ms"] = read.p99;
  state.counters["read_worst_ms"] = read.worst;
  state.counters["frame_ms"] = (frameStarts.back() - frameStarts.front()) / double(frameStarts.size() - 1);
  std::printf("%s: %zu frames of the song\n", chart.name.c_str(), diffs.size());

  FlxG::shutdown();
  app = nullptr;
  Main::defaultInitialState = nullptr;
  PlayState::SONG.reset();
  platform::audio::Mixer::close();
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}
BENCHMARK(BM_SongClockRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

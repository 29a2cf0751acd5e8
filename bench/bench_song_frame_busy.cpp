// One whole frame of the song screen at its heaviest: the real program's
// start-up straight into the song screen, headless, with the densest
// built-in chart at double scroll speed (the "scrollspeed" gameplay setting
// at 2), played by the bot so that hits, rating pop-ups, splashes and the
// HUDs' hooks run, on a stage of each HUD kind:
//
//   BM_SongFrameBusy/0   the ordinary HUD (stage "stage")
//   BM_SongFrameBusy/1   the modern platform-look HUD (stage "plazmo": score
//                        box, player list, vignette, the stage's time bar)
//   BM_SongFrameBusy/2   the old platform-look HUD (stage "tower": scored
//                        player list, points pop-ups)
//
// Each iteration is one frame once warm (ten seconds into the song): the
// update (the stage's "enterFrame": the engine's step and the song screen's
// frame) and the drawing of every camera into the window, timed apart.
// Sound goes to an OpenAL loopback device mixed one frame's worth per frame
// outside the timed part, so the instrumental keeps pace with the frames.
// Counters: update_us, draw_us (means per frame), draw_calls and quads (the
// renderer's, mean per frame), allocs_per_frame (heap allocations in the
// timed part), split into allocs_quiet_frame (frames in which no note was
// hit or passed) and allocs_per_note (the rest, per note judged: the rating
// pop-up, its digits and their fades are made for each hit), notes_on_screen
// (mean). BT_TRACE_ALLOCS=N prints the call
// stacks of the first N allocations of the timed frames.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "BuiltInCharts.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Application.h"
#include "platform/audio/Mixer.h"
#include "platform/render/GLRenderer.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStages[] = {"stage", "plazmo", "tower"};
constexpr int kRate = 44100;
constexpr int kSamplesPerFrame = kRate / 60;

int64_t benchFrames = 0;
int32_t benchClock() { return static_cast<int32_t>(benchFrames * 1000 / 60); }

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_SongFrameBusy(benchmark::State& state) {
  const char* stage = kStages[state.range(0)];
  ::setenv("BT_HEADLESS", "1", 1);
  const std::string saves = (std::filesystem::temp_directory_path() / "bt-bench-song-frame-busy").string();
  ::setenv("XDG_DATA_HOME", saves.c_str(), 1);
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  platform::audio::Mixer::openLoopback(kRate);

  // Chosen once the content is registered, as the first screen is made.
  DensestChart chart;
  Main::defaultInitialState = [&chart, stage] {
    chart = densestBuiltInChart();
    MainMenuState::loadSettings();
    ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(2.0));
    Loaded<ChartData> loaded = Song::loadFromJson(chart.name, chart.folder);
    if (loaded) PlayState::SONG = std::move(*loaded);
    if (PlayState::SONG) PlayState::SONG->stage = stage;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    return make<PlayState>();
  };
  benchFrames = 0;
  Main::defaultGameTimer = benchClock;
  Dynamic config = Dynamic::record();
  config.set("rootPath", Dynamic(std::string(BT_MANIFEST_DIR) + "/../"));
  config.set("contentRoot", Dynamic(std::string(BT_CONTENT_DIR)));
  Ref<platform::Application> app = ApplicationMain::create(config, {});
  if (!app) {
    state.SkipWithError("the game did not start");
    return;
  }
  if (chart.notes == 0) {
    state.SkipWithError("no built-in chart found");
    return;
  }
  std::vector<float> audio(static_cast<size_t>(kSamplesPerFrame) * 2);
  auto untimedPart = [&] {
    ++benchFrames;
    app->pumpEvents();
    platform::audio::Mixer::render(audio.data(), kSamplesPerFrame);
    platform::audio::Mixer::pump();
  };
  auto song = [] {
    PlayState* s = PlayState::current();
    return s && FlxG::get_state() == s ? s : nullptr;
  };
  // Warm: the count-in and ten seconds of the song, the bot playing.
  for (int i = 0; i < 60 * 15; ++i) {
    untimedPart();
    if (PlayState* s = song()) s->cpuControlled = true;
    app->stage().broadcastEnterFrame();
    app->drawFrame();
  }
  PlayState* s = song();
  if (!s || s->startingSong || s->endingSong) {
    state.SkipWithError("the song is not playing");
    return;
  }
  std::printf("%s on stage \"%s\": %zu notes, %.2f notes/s, scroll speed %.2f\n", chart.name.c_str(), stage,
              chart.notes, chart.notesPerSecond, s->get_songSpeed());
  if (const char* trace = std::getenv("BT_TRACE_ALLOCS")) traceAllocationStacks(std::atoi(trace));

  double update = 0, draw = 0, calls = 0, quads = 0, onScreen = 0;
  long long allocs = 0, frames = 0, quietAllocs = 0, quietFrames = 0, noteAllocs = 0, notesJudged = 0;
  auto notesLeft = [&](PlayState* now) -> long long {
    if (!now) return 0;
    return static_cast<long long>(now->unspawnNotes.size()) + (now->notes ? now->notes->countLiving() : 0);
  };
  for (auto _ : state) {
    untimedPart();
    const long long left = notesLeft(song());
    const long long before = allocationCount();
    const auto begin = Clock::now();
    app->stage().broadcastEnterFrame();
    const double u = since(begin);
    const auto drawBegin = Clock::now();
    app->drawFrame();
    const double d = since(drawBegin);
    const long long made = allocationCount() - before;
    allocs += made;
    const long long judgedNow = left - notesLeft(song());
    if (judgedNow > 0) {
      noteAllocs += made;
      notesJudged += judgedNow;
    } else {
      quietAllocs += made;
      ++quietFrames;
    }
    state.SetIterationTime(u + d);
    update += u;
    draw += d;
    const platform::GLRenderer::Stats& stats = app->renderer().lastStats();
    calls += stats.drawCalls;
    quads += stats.quads;
    if (PlayState* now = song(); now && now->notes) onScreen += now->notes->length;
    ++frames;
  }
  traceAllocationStacks(0);
  const double n = frames > 0 ? double(frames) : 1;
  state.counters["update_us"] = update / n * 1e6;
  state.counters["draw_us"] = draw / n * 1e6;
  state.counters["draw_calls"] = calls / n;
  state.counters["quads"] = quads / n;
  state.counters["allocs_per_frame"] = double(allocs) / n;
  state.counters["allocs_quiet_frame"] = quietFrames > 0 ? double(quietAllocs) / double(quietFrames) : 0;
  state.counters["allocs_per_note"] = notesJudged > 0 ? double(noteAllocs) / double(notesJudged) : 0;
  state.counters["notes_on_screen"] = onScreen / n;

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
// Twenty seconds of the song, frame by frame.
BENCHMARK(BM_SongFrameBusy)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

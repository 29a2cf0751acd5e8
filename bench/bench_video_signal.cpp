// bench-layer: game
// The frame rate of the real program on the stages that run the video-signal
// filter over their cameras (computer, tower, killer, tv) beside two that
// run none (stage, obby), with the "Shaders/Filters Enabled" setting on and
// off: the program as bench_song_frame_busy runs it (SongScreenBench.h: the
// densest chart at double scroll speed, played by the bot, ten seconds into
// the song), each frame's update and drawing timed up to the moment the
// renderer has finished every pixel (glFinish), so that a software renderer
// is timed for the work it does rather than for handing it over.
//
//   BM_VideoSignalFrames/<stage>/<filters>   stage index of kBuiltInStages
//                                            (SongScreenBench.h), filters 1/0
//
// Counters: fps (frames per second over the timed frames), frame_ms (mean),
// frame_ms_max (the slowest frame). The renderer and, on Mesa's software
// renderer, its thread count (LP_NUM_THREADS; unset means one per core) are
// printed once, with the machine's core count, since the figures depend on
// both:
//   LP_NUM_THREADS=3 build/release/bench/bench_video_signal

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "SongScreenBench.h"
#include "source/core/ClientPrefs.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_VideoSignalFrames(benchmark::State& state) {
  const bool filters = state.range(1) != 0;
  SongScreenBench bench(kBuiltInStages[state.range(0)]);
  bench.settings = [filters] { ClientPrefs::filtersEnabled = filters; };
  if (!bench.start(state) || !bench.warm(state, 60 * 15)) return;
  static bool told = false;
  if (!told) {
    told = true;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer: %s; LP_NUM_THREADS=%s; %u cores\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "(unset)",
                std::thread::hardware_concurrency());
  }
  glFinish();
  double total = 0, most = 0;
  long long frames = 0;
  for (auto _ : state) {
    bench.untimedStep();
    const auto begin = Clock::now();
    bench.step();
    bench.draw();
    glFinish();
    const double t = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(t);
    total += t;
    most = std::max(most, t);
    ++frames;
  }
  const double n = frames > 0 ? double(frames) : 1;
  state.counters["fps"] = total > 0 ? n / total : 0;
  state.counters["frame_ms"] = total / n * 1e3;
  state.counters["frame_ms_max"] = most * 1e3;
}

// Five seconds of the song, frame by frame, per stage and setting.
void stagesAndSettings(benchmark::internal::Benchmark* b) {
  for (const char* stage : {"computer", "tower", "killer", "tv", "stage", "obby"})
    for (int i = 0; i < kBuiltInStageCount; ++i)
      if (std::string_view(kBuiltInStages[i]) == stage)
        for (int filters : {1, 0}) b->Args({i, filters});
}
BENCHMARK(BM_VideoSignalFrames)
    ->Apply(stagesAndSettings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();

// One whole frame of the song screen at its heaviest: the real program's
// start-up straight into the song screen, headless, with the densest
// built-in chart at double scroll speed (the "scrollspeed" gameplay setting
// at 2), played by the bot so that hits, rating pop-ups, splashes and the
// HUDs' hooks run, on every built-in stage with the HUD its stage file names
// (SongScreenBench.h):
//
//   BM_SongFrameBusy/0   "stage", the ordinary HUD
//   BM_SongFrameBusy/1   "clouds"
//   BM_SongFrameBusy/2   "computer"
//   BM_SongFrameBusy/3   "plazmo", the modern platform-look HUD (score box,
//                        player list, vignette, the stage's time bar)
//   BM_SongFrameBusy/4   "tower", the old platform-look HUD (scored player
//                        list, points pop-ups) and the video-signal filter
//   BM_SongFrameBusy/5   "void"
//   BM_SongFrameBusy/6   "killer"
//   BM_SongFrameBusy/7   "obby"
//   BM_SongFrameBusy/8   "tv"
//
// Each iteration is one frame once warm (ten seconds into the song): the
// update (the stage's "enterFrame": the engine's step and the song screen's
// frame) and the drawing of every camera into the window, timed apart.
// Counters: update_us, draw_us (means per frame), draw_calls and quads (the
// renderer's, mean per frame), allocs_per_frame (heap allocations in the
// timed part), split into allocs_quiet_frame (frames in which no note was
// hit or passed) and allocs_per_note (the rest, per note judged: the rating
// pop-up, its digits, their fades and the splash come from pools, so what is
// left is what the draw lists and the pools still grow), notes_on_screen
// (mean). BT_TRACE_ALLOCS=N prints the call stacks of the first N
// allocations of the timed frames. The pixels each frame fills are
// bench_song_overdraw's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "AllocationCount.h"
#include "SongScreenBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_SongFrameBusy(benchmark::State& state) {
  SongScreenBench bench(kBuiltInStages[state.range(0)]);
  if (!bench.start(state) || !bench.warm(state, 60 * 15)) return;
  if (const char* trace = std::getenv("BT_TRACE_ALLOCS")) traceAllocationStacks(std::atoi(trace));

  double update = 0, draw = 0, calls = 0, quads = 0, onScreen = 0;
  long long allocs = 0, frames = 0, quietAllocs = 0, quietFrames = 0, noteAllocs = 0, notesJudged = 0;
  auto notesLeft = [&](PlayState* now) -> long long {
    if (!now) return 0;
    return static_cast<long long>(now->unspawnNotes.size()) + (now->notes ? now->notes->countLiving() : 0);
  };
  for (auto _ : state) {
    bench.untimedStep();
    const long long left = notesLeft(SongScreenBench::song());
    const long long before = allocationCount();
    const auto begin = Clock::now();
    bench.step();
    const double u = since(begin);
    const auto drawBegin = Clock::now();
    bench.draw();
    const double d = since(drawBegin);
    const long long made = allocationCount() - before;
    allocs += made;
    const long long judgedNow = left - notesLeft(SongScreenBench::song());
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
    const platform::GLRenderer::Stats& stats = bench.renderer().lastStats();
    calls += stats.drawCalls;
    quads += stats.quads;
    if (PlayState* now = SongScreenBench::song(); now && now->notes) onScreen += now->notes->length;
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
}
// Twenty seconds of the song, frame by frame.
BENCHMARK(BM_SongFrameBusy)
    ->DenseRange(0, kBuiltInStageCount - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

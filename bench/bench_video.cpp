// A 1280 × 720 cut-scene decoded and drawn: the built-in story week's film
// (Theora, 24 pictures a second) over the main menu, as the program plays
// it, headless.
//
//   BM_VideoFrame    one whole frame of the program (the video's events, the
//                    copy of its newest picture, the menu and the video
//                    drawn), timed only for frames that copy a new picture;
//                    the benchmark waits, untimed, for the decoder's next
//                    picture between frames and starts the film again when
//                    it ends. The frame-rate counter is hidden. Reported:
//                    the time per frame and the heap allocations per frame
//                    once warm (the goal is none).
//   BM_VideoCopy     the copy alone: a decoded 1280 × 720 picture into the
//                    video's bitmap data, as each frame makes it. Its time
//                    over BM_VideoFrame's is the copy's share of a frame.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "source/boot/FPS.h"
#include "source/boot/Main.h"
#include "source/vlc/FlxVideo.h"
#include "source/vlc/VlcBitmap.h"
#include "source/vlc/VlcFrames.h"

namespace {

const std::string kFilm = "assets/videos/lamplight-intro.ogv";

void stopGame(Ref<platform::Application>& app) {
  FlxVideo::reset();
  stopBenchGame(app);
}

void BM_VideoFrame(benchmark::State& state) {
  Ref<platform::Application> app = startBenchGameAtMainMenu("bt-bench-video");
  if (!app) {
    state.SkipWithError("the game did not open at the main menu");
    return;
  }
  // The frame-rate counter's text changes as the film's memory comes and
  // goes; hidden, it writes nothing, and the frame is the video's and the menu's.
  if (Main::fpsVar) Main::fpsVar->setVisible(false);
  long long allocations = 0, counted = 0;
  int warm = 0;
  uint64_t decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A film that has ended starts again; its first pictures warm up.
    if (!FlxVideo::vlcBitmap) {
      make<FlxVideo>(kFilm);
      warm = 0;
      decoded = 0;
    }
    Ref<VlcBitmap> video = FlxVideo::vlcBitmap;
    if (!video || !video->frames()) {
      state.SkipWithError("the film did not start");
      break;
    }
    // Until the decoder has finished a picture since the last frame.
    const uint64_t shown = video->get_framesShown();
    for (int tries = 0; tries < 50 && video->frames()->pictures() <= decoded; ++tries)
      video->frames()->waitForNews(video->frames()->news(), std::chrono::milliseconds(20));
    decoded = video->frames()->pictures();
    const long long before = allocationCount();
    state.ResumeTiming();
    benchStep(*app);
    state.PauseTiming();
    // Counted: warm frames that showed a new picture, not the one that ends the film.
    if (++warm > 5 && FlxVideo::vlcBitmap == video && video->get_framesShown() > shown) {
      allocations += allocationCount() - before;
      ++counted;
    }
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = counted ? double(allocations) / double(counted) : 0;
  state.counters["frames_counted"] = double(counted);
  stopGame(app);
}
BENCHMARK(BM_VideoFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_VideoCopy(benchmark::State& state) {
  VlcFrames frames;
  unsigned pitch = 0, lines = 0;
  if (frames.setFormat(1280, 720, pitch, lines) != 1) {
    state.SkipWithError("the format was refused");
    return;
  }
  Ref<platform::BitmapData> picture = platform::BitmapData::create(1280, 720, true, 0);
  uint64_t seen = 0;
  uint8_t shade = 0;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(frames.lock(), ++shade, size_t(1280) * 720 * 4);
    frames.unlock();
    const long long before = allocationCount();
    state.ResumeTiming();
    benchmark::DoNotOptimize(frames.copyLatest(*picture, seen));
    state.PauseTiming();
    allocations += allocationCount() - before;
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * 1280 * 720);
}
BENCHMARK(BM_VideoCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

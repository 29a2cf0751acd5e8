// A mod's slide show over a song on the real program's song screen
// (SongScreenBench.h: headless, the build's content, the densest built-in
// chart on the plain stage, the bot playing), loaded from a scratch mods
// folder: a song script shows one distinct 4000 × 4000 picture of the mod
// (61 MiB of pixels each) every 140 frames by makeLuaSprite, removing the
// one before by removeLuaSprite(tag, true).
//
// BM_SlideShow/<pictures>/<slides>:
//
//   BM_SlideShow/0/n   no script: the plain song of as many frames
//   BM_SlideShow/1/n   n pictures of a few colour bands each (they compress
//                      well: about the cheapest decode of that size)
//   BM_SlideShow/2/n   n pictures of noise (they hardly compress: the
//                      heaviest decode a picture of that size takes)
//
// Each iteration starts the program into the song and runs 140 frames per
// slide and 140 more (drawn; the song lasts about 7200 frames); the time is
// the wall time from the start to then, to compare with the plain song's. Each slide's frame is printed: the
// wall time of its update (the script's makeLuaSprite among it) and the
// game's decoding in it (DecodeTime). Counters: shown (slides whose sprite
// has its picture in the frame after it was made), slowest (the slowest
// slide frame's update, ms), decode (the slowest decode, ms), running (1
// when the script still ran in the last frame of the song screen), frames
// (frames run).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchMods.h"
#include "SongScreenBench.h"
#include "platform/PngCodec.h"
#include "source/core/DecodeTime.h"
#include "source/play/ModchartSprite.h"
#include "tests/fixtures/SlideShowScript.h"

namespace {

constexpr int kSide = 4000;
constexpr int kFramesEach = 140;
constexpr const char* kScriptFile = "scripts/slides.lua";
constexpr const char* kScriptName = "mods/scripts/slides.lua";

// Picture `i` (from 1) of `pattern`, as R, G, B, A bytes: bands of colours
// of its own, or noise of a generator seeded by it. Deterministic.
std::vector<uint8_t> picture(int pattern, int i) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kSide) * kSide * 4);
  if (pattern == 1) {
    for (int y = 0; y < kSide; ++y) {
      const int band = y / 500;
      const uint8_t r = static_cast<uint8_t>(i * 37 + band * 29), g = static_cast<uint8_t>(250 - i * 11 - band * 7),
                    b = static_cast<uint8_t>(band * 31 + i);
      uint8_t* row = bytes.data() + static_cast<size_t>(y) * kSide * 4;
      for (int x = 0; x < kSide; ++x) {
        row[4 * x] = r;
        row[4 * x + 1] = g;
        row[4 * x + 2] = b;
        row[4 * x + 3] = 255;
      }
    }
    return bytes;
  }
  uint64_t seed = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
  for (size_t p = 0; p < bytes.size(); p += 8) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    for (int k = 0; k < 8; ++k) bytes[p + k] = static_cast<uint8_t>(seed >> (8 * k));
  }
  for (size_t p = 3; p < bytes.size(); p += 4) bytes[p] = 255;
  return bytes;
}

bool writeSlides(int pattern, int slides, const std::filesystem::path& mods) {
  const std::filesystem::path folder = mods / "images" / "slides";
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= slides; ++i) {
    const std::vector<uint8_t> rgba = picture(pattern, i);
    const std::vector<uint8_t> png = platform::PngCodec::encodeRGBA(rgba.data(), kSide, kSide);
    if (png.empty()) return false;
    std::ofstream out(folder / ("p" + std::to_string(i) + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) return false;
  }
  std::ofstream(mods / kScriptFile) << slideShowScript(kFramesEach, slides, false);
  return true;
}

// Whether the slide of `tag` has a sprite with its picture.
bool slideShown(const std::string& tag) {
  PlayState* song = SongScreenBench::song();
  if (!song) return false;
  auto it = song->modchartSprites.find(tag);
  return it != song->modchartSprites.end() && it->second && it->second->get_graphic() &&
         it->second->get_graphic()->width == kSide;
}

void BM_SlideShow(benchmark::State& state) {
  const int pattern = static_cast<int>(state.range(0));
  const int slides = static_cast<int>(state.range(1));
  const ScratchMods scratch("bt-bench-slides");
  const std::filesystem::path mods = scratch.root() / "mods";
  if (pattern != 0 && !writeSlides(pattern, slides, mods)) {
    state.SkipWithError("the pictures could not be written");
    return;
  }
  const int frameCount = kFramesEach * (slides + 1);
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SongScreenBench bench("stage");
    if (!bench.start(state)) break;
    int frames = 0, shown = 0, next = 1;
    bool running = false;
    double slowest = 0, slowestDecode = 0;
    for (; frames < frameCount; ++frames) {
      bench.untimedStep();
      if (PlayState* s = SongScreenBench::song()) s->cpuControlled = true;
      const int64_t decodedBefore = DecodeTime::spent();
      const Clock::time_point stepStart = Clock::now();
      bench.step();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
      const double decodeMs = static_cast<double>(DecodeTime::spent() - decodedBefore) / 1000.0;
      bench.draw();
      if (SongScreenBench::song()) running = pattern != 0 && !SongScreenBench::scriptStopped(kScriptName);
      if (pattern != 0 && next <= slides && slideShown("slide" + std::to_string(next))) {
        std::printf("slide %2d at frame %5d: update %7.1f ms, of it decoding %7.1f ms\n", next, frames, ms, decodeMs);
        ++shown;
        ++next;
        slowest = std::max(slowest, ms);
        slowestDecode = std::max(slowestDecode, decodeMs);
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["shown"] = shown;
    state.counters["slowest"] = slowest;
    state.counters["decode"] = slowestDecode;
    state.counters["running"] = running;
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_SlideShow)
    ->Args({0, 50})
    ->Args({1, 50})
    ->Args({0, 10})
    ->Args({2, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

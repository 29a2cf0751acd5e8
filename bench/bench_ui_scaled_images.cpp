// bench-layer: engine
// Scaled images of the widget helpers, from a content folder of PNG files.
// - CachedScaledImage: a size asked for again. The source image is read
//   (its size decides the key), the copy comes from the graphic cache.
// - PaintedScaledImage: every iteration a size not asked for before, so one
//   copy painted and cached (and the cache emptied now and then).
// - TileSheet: a sheet of 16 × 16 tiles scaled twice, every tile drawn on
//   its own; the counter tiles_per_second gives the cost of one tile.
// The side of the source image is the argument.
// - LongTextHelpers: a digit grid line and a hexadecimal text of the given
//   length read by splitBitString and hex2dec (one pass over the text).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/ui/U.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"

namespace {

struct ScaledImages : EngineBench {
  std::string root = std::filesystem::temp_directory_path().string() + "/bt-bench-u-" + std::to_string(getpid());

  explicit ScaledImages(int side) {
    std::filesystem::create_directories(root + "/assets/gfx");
    auto b = platform::BitmapData::create(side, side, true, 0);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF));
    platform::PngCodec::encodeFile(*b, root + "/assets/gfx/img.png");
    auto manifest = platform::AssetManifest::parse(
        R"({"name": "default", "assets": [{"id": "assets/gfx/img.png", "path": "assets/gfx/img.png", "type": "IMAGE"}]})",
        root, "bench.json");
    platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));
  }
  ~ScaledImages() {
    platform::Assets::reset();
    std::filesystem::remove_all(root);
  }
};

void CachedScaledImage(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  ScaledImages scene(side);
  U::loadScaledImage("img", side * 2, side * 2);
  countFrameAllocations(state, [&] { benchmark::DoNotOptimize(U::loadScaledImage("img", side * 2, side * 2)); });
}

void PaintedScaledImage(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  ScaledImages scene(side);
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(U::loadScaledImage("img", side + 1 + n % 64, side + 1));
    if (++n % 64 == 0) {
      state.PauseTiming();
      FlxG::bitmap->clearCache();
      state.ResumeTiming();
    }
  }
}

void TileSheet(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  ScaledImages scene(side);
  const int tiles = (side / 16) * (side / 16);
  for (auto _ : state) benchmark::DoNotOptimize(U::scaleTileBmp("assets/gfx/img.png", 2, 16, 16, -1, -1, false));
  state.counters["tiles_per_second"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsIterationInvariantRate);
}

void LongTextHelpers(benchmark::State& state) {
  const std::string bits(size_t(state.range(0)), '1'), hex(size_t(state.range(0)), 'f');
  for (auto _ : state) {
    benchmark::DoNotOptimize(U::splitBitString(bits));
    benchmark::DoNotOptimize(U::hex2dec(hex));
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(CachedScaledImage)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintedScaledImage)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(TileSheet)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTextHelpers)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

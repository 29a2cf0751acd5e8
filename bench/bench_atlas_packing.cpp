// bench-layer: engine
// Packing images into a run-time atlas: 500 images of 4 to 63 pixels a side
// (a fixed random sequence) added one by one to an atlas of at most
// 2 048 × 2 048, with and without quarter turns. The time column is per
// whole atlas; allocs_per_image counts heap allocations per added image
// (tree nodes, their rectangles, the bitmap when the atlas grows).
// Measured (debug build, g++ 12, this 8-core machine under load): 82 ms a
// 500-image atlas without turns (15 allocations an image), 60 ms with turns
// (20 an image); all 500 placed in both.
//
//   cmake --build --preset debug -- -j4 bench_atlas_packing
//   build/debug/bench/bench_atlas_packing

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

namespace {

constexpr int kImages = 500;

std::vector<Ref<platform::BitmapData>> makeImages() {
  std::mt19937 rng(11);
  std::vector<Ref<platform::BitmapData>> images;
  for (int i = 0; i < kImages; ++i) {
    images.push_back(platform::BitmapData::create(4 + int(rng() % 60), 4 + int(rng() % 60), true,
                                                  0xFF000000u | uint32_t(i * 2654435761u >> 8)));
  }
  return images;
}

void BM_PackImages(benchmark::State& state) {
  FlxBasePoint::initClass();
  FlxRect::initClass();
  FlxG::initClass();
  FlxAtlas::initClass();
  const bool rotate = state.range(0) != 0;
  const std::vector<Ref<platform::BitmapData>> images = makeImages();
  std::vector<std::string> keys;
  for (int i = 0; i < kImages; ++i) keys.push_back("image" + std::to_string(i));
  long long allocations = 0;
  int placed = 0;
  for (auto _ : state) {
    auto atlas = make<FlxAtlas>("bench", false, 1, rotate, make<FlxPoint>(128, 128), make<FlxPoint>(2048, 2048));
    const long long before = allocationCount();
    placed = 0;
    for (int i = 0; i < kImages; ++i) placed += atlas->addNode(Dynamic(images[size_t(i)]), keys[size_t(i)]) != nullptr;
    allocations += allocationCount() - before;
    benchmark::DoNotOptimize(atlas->get_bitmapData());
    atlas->destroy();
  }
  state.counters["placed"] = placed;
  state.counters["allocs_per_image"] =
      double(allocations) / double(state.iterations()) / double(kImages);
  FlxG::shutdown();
}
BENCHMARK(BM_PackImages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

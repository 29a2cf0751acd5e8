// bench-layer: engine
// Reading a character-sized Sparrow atlas: a 4 096 × 4 096 image cut into
// 2 000 frames (a grid of 89 × 89 cells; every fifth picture trimmed, every
// seventh stored rotated), the description made here as the packers write it.
//
//   BM_SparrowReadAndRegister  the first read of the image: parsing the XML,
//                              checking every frame, caching the graphic and
//                              registering the collection with its 2 000
//                              frames (the image itself is made outside the
//                              timed part, as the asset loader would give it).
//   BM_SparrowCacheHit/asset   a later read of the same image by asset id
//                              (what every further sprite of that atlas
//                              does): a cache lookup and the graphic's atlas
//                              list, no parsing.
//   BM_SparrowCacheHit/bitmap  the same by bitmap, which walks the cache for
//                              the bitmap's key first.
//
// The time column is per read; allocs_per_read counts heap allocations.
// Measured (release, g++ 12, this 8-core machine under a load of 15):
// read and register 2.6 ms for the 164 KB description (about 6 allocations
// a frame); cache hit 28 ns by asset id (no allocation), 71 ns by bitmap
// (one: the key found for the bitmap).
//
//   cmake --preset release && cmake --build --preset release -- -j4 bench_atlas
//   build/release/bench/bench_atlas

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/BitmapData.h"

namespace {

constexpr int kSide = 4096;
constexpr int kFrames = 2000;
constexpr int kCell = 46;  // 89 cells per row: 89 × 89 > 2 000

std::string sparrowDescription() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"character.png\">\n";
  for (int i = 0; i < kFrames; ++i) {
    const int x = (i % 89) * kCell, y = (i / 89) * kCell;
    const bool rotated = i % 7 == 0, trimmed = i % 5 == 0;
    char name[32];
    std::snprintf(name, sizeof name, "idle%04d", i);
    xml += "\t<SubTexture name=\"" + std::string(name) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" width=\"44\" height=\"40\"";
    if (trimmed) xml += " frameX=\"-3\" frameY=\"-2\" frameWidth=\"50\" frameHeight=\"46\"";
    if (rotated) xml += " rotated=\"true\"";
    xml += "/>\n";
  }
  return xml + "</TextureAtlas>\n";
}

// The image as the asset loader hands it over. Clearing the cache destroys
// the graphic and disposes its bitmap, so each read gets a new one.
Ref<platform::BitmapData> newImage() { return platform::BitmapData::create(kSide, kSide, true, 0xFF406080u); }

struct Engine {
  Ref<platform::BitmapData> image = newImage();
  std::string xml = sparrowDescription();

  Engine() {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    FlxG::renderTile = true;
    FlxGraphic::assetLoader = [this](const std::string& id) {
      return id == "images/character.png" ? image : Ref<platform::BitmapData>();
    };
  }
  ~Engine() {
    FlxGraphic::assetLoader = nullptr;
    FlxG::shutdown();
  }
};

void BM_SparrowReadAndRegister(benchmark::State& state) {
  Engine engine;
  long long allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FlxG::bitmap->reset();
    engine.image = newImage();
    state.ResumeTiming();
    const long long before = allocationCount();
    Ref<FlxAtlasFrames> frames = FlxAtlasFrames::fromSparrow("images/character.png", engine.xml);
    allocs += allocationCount() - before;
    if (!frames || frames->get_numFrames() != kFrames) state.SkipWithError("the atlas was not read whole");
    benchmark::DoNotOptimize(frames);
    state.PauseTiming();
    frames = nullptr;
    state.ResumeTiming();
  }
  state.counters["allocs_per_read"] = double(allocs) / double(state.iterations());
  state.counters["description_kb"] = double(engine.xml.size()) / 1024.0;
}
BENCHMARK(BM_SparrowReadAndRegister)->Unit(benchmark::kMillisecond);

void BM_SparrowCacheHit(benchmark::State& state) {
  Engine engine;
  const bool byBitmap = state.range(0) != 0;
  state.SetLabel(byBitmap ? "bitmap" : "asset");
  Ref<FlxAtlasFrames> first = FlxAtlasFrames::fromSparrow("images/character.png", engine.xml);
  const FlxGraphicSource source = byBitmap ? FlxGraphicSource(engine.image) : FlxGraphicSource("images/character.png");
  const long long before = allocationCount();
  for (auto _ : state) {
    Ref<FlxAtlasFrames> again = FlxAtlasFrames::fromSparrow(source, engine.xml);
    if (again != first) state.SkipWithError("the cached atlas was not returned");
    benchmark::DoNotOptimize(again);
  }
  state.counters["allocs_per_read"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_SparrowCacheHit)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// Nine-slice widgets resized every frame: 200 sprites of one 16 × 16 skin
// in a grid over a 1280 × 720 screen, each resized and drawn once per frame.
// - Shared: every sprite takes the same new size each frame, so one paint
//   per frame and 199 cache lookups (the canvas of the size before is freed
//   with its last sprite).
// - Distinct: every sprite takes a size no sprite had before, so 200 paints
//   per frame (with the sections cut once and cached).
// - Tiled: as Distinct with the edges and middle repeated instead of
//   stretched.
// The time column is the time per frame; allocs_per_frame counts the heap
// allocations of the resizes and draws per frame once warm; paints_per_frame
// the canvases painted.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BitmapData.h"

namespace {

constexpr const char* SKIN = "bench/chrome.png";

enum class Sizes { Shared, Distinct };

struct NineSlices : EngineBench {
  std::vector<Ref<FlxUI9SliceSprite>> sprites;
  Sizes sizes;
  long long paints = 0;

  NineSlices(int count, Sizes s, int32_t tile) : sizes(s) {
    FlxUI9SliceSprite::resetCaches();
    auto skin = platform::BitmapData::create(16, 16, true, 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) skin->setPixel32(x, y, 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8);
    const std::string key = SKIN;
    FlxG::bitmap->add(skin, false, &key)->persist = true;
    FlxUI9SliceSprite::Options o;
    o.tile = tile;
    for (int i = 0; i < count; ++i)
      sprites.push_back(make<FlxUI9SliceSprite>(10 + (i % 10) * 125, 10 + (i / 10) * 35, SKIN,
                                                platform::Rectangle(0, 0, 60, 20), o));
  }
  ~NineSlices() {
    for (auto& s : sprites) s->destroy();
    FlxUI9SliceSprite::resetCaches();
  }

  void frame(long long n) {
    CameraFrontEnd::lockCamera(*camera);
    for (size_t i = 0; i < sprites.size(); ++i) {
      const double w = sizes == Sizes::Shared ? 60 + double(n % 60) : 60 + double((3 * i + size_t(n)) % 600);
      const double h = 20 + double(n % 14);
      FlxGraphic* shown = sprites[i]->get_graphic().get();
      sprites[i]->resize(w, h);
      // A canvas no sprite showed before was painted for this one.
      if (sprites[i]->get_graphic().get() != shown && sprites[i]->get_graphic()->get_useCount() == 1) ++paints;
    }
    for (auto& s : sprites) s->draw();
  }
};

void run(benchmark::State& state, Sizes sizes, int32_t tile) {
  NineSlices scene(static_cast<int>(state.range(0)), sizes, tile);
  long long n = 1;
  for (; n < 200; ++n) scene.frame(n);  // warm: sections cut, pools filled
  const int32_t cutBefore = FlxUI9SliceSprite::bitmapsCreated;
  const long long paintsBefore = scene.paints;
  long long frames = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    scene.frame(n++);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(frames > 0 ? frames : 1);
  state.counters["paints_per_frame"] = double(scene.paints - paintsBefore) / double(frames > 0 ? frames : 1);
  state.counters["sections_cut"] = double(FlxUI9SliceSprite::bitmapsCreated - cutBefore);
  reportDrawStack(state, *scene.camera);
}

void BM_NineSliceResizeShared(benchmark::State& state) { run(state, Sizes::Shared, FlxUI9SliceSprite::TILE_NONE); }
void BM_NineSliceResizeDistinct(benchmark::State& state) { run(state, Sizes::Distinct, FlxUI9SliceSprite::TILE_NONE); }
void BM_NineSliceResizeDistinctTiled(benchmark::State& state) {
  run(state, Sizes::Distinct, FlxUI9SliceSprite::TILE_BOTH);
}
BENCHMARK(BM_NineSliceResizeShared)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NineSliceResizeDistinct)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NineSliceResizeDistinctTiled)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

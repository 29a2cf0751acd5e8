// bench-layer: engine
// Animation and pixel collision per frame: 5 000 sprites advancing their
// playing animation (24 frames per second, stepped at 60 updates per second,
// a frame callback set) through the sprites' update; pixel-exact overlap
// tests of two 64 x 64 sprites, upright and turned. The time column is
// milliseconds per frame (per test for the overlaps); allocs_per_frame counts
// heap allocations once warm.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/util/FlxCollision.h"
#include "platform/BitmapData.h"

namespace {


// Twelve named 16 x 16 frames side by side: "idle0000" .. "idle0011".
Ref<FlxFramesCollection> idleSheet() {
  Ref<FlxGraphic> g = FlxG::bitmap->create(16 * 12, 16, 0xFF2080C0u, true);
  auto collection = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
  for (int i = 0; i < 12; ++i) {
    auto f = make<FlxFrame>(g);
    f->name = "idle00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    f->sourceSize->set(16, 16);
    f->set_frame(FlxRect::get(16 * i, 0, 16, 16));
    collection->pushFrame(f);
  }
  return collection;
}

void BM_AnimationUpdate(benchmark::State& state) {
  EngineBench engine;
  Ref<FlxFramesCollection> sheet = idleSheet();
  std::vector<Ref<FlxSprite>> sprites;
  long long callbacks = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto s = make<FlxSprite>(i % 1200, i % 700);
    s->set_frames(sheet);
    s->animation->addByPrefix("idle", "idle", 24);
    s->animation->callback = [&callbacks](const std::optional<std::string>&, int32_t, int32_t) { ++callbacks; };
    s->animation->play("idle", true, false, i % 12);
    sprites.push_back(s);
  }
  const double step = 1.0 / 60;
  for (int i = 0; i < 3; ++i) {
    for (auto& s : sprites) s->update(step);
  }
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    for (auto& s : sprites) s->update(step);
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  state.counters["callbacks_per_frame"] = frames ? double(callbacks) / (frames + 3) : 0;
  for (auto& s : sprites) s->destroy();
}
BENCHMARK(BM_AnimationUpdate)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PixelPerfectCheck(benchmark::State& state) {
  EngineBench engine;
  const bool turned = state.range(0) != 0;
  auto make64 = [](double x, double y) {
    // A ring: solid edges, clear inside, so the scan reads many pixels.
    auto bitmap = platform::BitmapData::create(64, 64, true, 0x00000000u);
    for (int i = 0; i < 64; ++i) {
      bitmap->setPixel32(i, 0, 0xFFFFFFFFu);
      bitmap->setPixel32(0, i, 0xFFFFFFFFu);
    }
    auto s = make<FlxSprite>(x, y);
    s->loadGraphic(bitmap);
    return s;
  };
  auto a = make64(0, 0), b = make64(20, 20);
  if (turned) a->set_angle(30);
  bool hit = FlxCollision::pixelPerfectCheck(a.get(), b.get());
  long long before = allocationCount();
  long long tests = 0;
  for (auto _ : state) {
    hit = FlxCollision::pixelPerfectCheck(a.get(), b.get());
    benchmark::DoNotOptimize(hit);
    ++tests;
  }
  state.counters["allocs_per_test"] = tests ? double(allocationCount() - before) / tests : 0;
  a->destroy();
  b->destroy();
}
BENCHMARK(BM_PixelPerfectCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// Animated sprites per frame: 10 000 sprites, each playing a looped
// animation over a shared atlas-like sheet (frames named as atlases name
// them), turning, tinted and faded, updated by one frame's time and drawn
// through one camera (the camera's whole frame: clear and background, quads
// batched into draw items, items recorded into its canvas). The time column
// is milliseconds per frame; allocs_per_frame counts heap allocations per
// frame once warm (goal 0).
//
// With BT_BENCH_ALLOC_TRACES=N the first N allocations after warm-up print
// their call stacks (raw addresses; feed them to addr2line -Cfe the binary)
// to standard error, to find where a per-frame allocation comes from.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"

namespace {

constexpr int kFrames = 12;  // pictures of the animation
constexpr int kTile = 24;

struct Scene {
  Ref<FlxCamera> camera = make<FlxCamera>(0, 0, 1280, 720);
  Ref<FlxSpriteGroup> group;
  Ref<FlxFramesCollection> sheet;

  explicit Scene(int count) {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    FlxG::renderTile = true;
    FlxG::renderBlit = false;
    FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{camera});
    FlxG::camera = camera;

    // One sheet of kFrames pictures with atlas-style names longer than a
    // short-string buffer holds.
    auto bitmap = platform::BitmapData::create(kTile * kFrames, kTile, true, 0xFF3070C0u);
    Ref<FlxGraphic> g = FlxG::bitmap->add(bitmap, false, nullptr);
    sheet = make<FlxFramesCollection>(g, FlxFrameCollectionType::ATLAS);
    for (int i = 0; i < kFrames; ++i) {
      std::string name = "boyfriend idle dance" + std::string(i < 10 ? "000" : "00") + std::to_string(i);
      sheet->addAtlasFrame(FlxRect::get(i * kTile, 0, kTile, kTile), FlxPoint::get(kTile, kTile),
                           FlxPoint::get(0, 0), name);
    }

    group = make<FlxSpriteGroup>();
    for (int i = 0; i < count; ++i) {
      auto s = make<FlxSprite>((i * 37) % 1240, (i * 53) % 690);
      s->set_frames(sheet);
      s->animation->addByPrefix("idle", "boyfriend idle dance", 24 + i % 7, true);
      s->animation->play("idle", true, false, i % kFrames);
      s->scale->set(1.25, 1.25);
      s->set_color(0xC0FFC0);
      s->set_alpha(0.9);
      s->angularVelocity = 30 + i % 40;
      group->add(s);
    }
  }
  ~Scene() {
    group->destroy();
    FlxCamera::_defaultCameras = nullptr;
    FlxG::shutdown();
  }

  void frame() {
    CameraFrontEnd::lockCamera(*camera);
    group->update(1.0 / 60);
    group->draw();
    camera->render();
  }
};

void BM_AnimatedSprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) scene.frame();
  if (const char* n = std::getenv("BT_BENCH_ALLOC_TRACES")) {
    traceAllocationStacks(std::atoi(n));
    scene.frame();
    traceAllocationStacks(0);
  }
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  reportDrawStack(state, *scene.camera);
}
BENCHMARK(BM_AnimatedSprites)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

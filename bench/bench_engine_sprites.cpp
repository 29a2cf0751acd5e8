// bench-layer: engine
// Sprites per frame: drawing 5 000 tinted, scaled and turning sprites into
// one camera (the camera's whole frame: clear, background, quads batched
// into draw items, items recorded into the canvas as shader fills), and
// moving, fading and scaling a sprite group of 5 000 members. The time
// column is milliseconds per frame; allocs_per_frame counts heap
// allocations per frame once warm.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/tile/FlxDrawQuadsItem.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"

namespace {

struct Scene : EngineBench {
  Ref<FlxSpriteGroup> group;

  explicit Scene(int count) {
    group = make<FlxSpriteGroup>();
    for (int i = 0; i < count; ++i) {
      auto s = make<FlxSprite>((i * 37) % 1200, (i * 53) % 700);
      s->makeGraphic(16, 16, 0xFF2080C0u);
      s->scale->set(1.5, 1.5);
      s->set_color(0x80FF80);
      s->set_alpha(0.75);
      group->add(s);
    }
  }
  ~Scene() { group->destroy(); }
};

void BM_SpriteDraw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  double angle = 0;
  auto turn = [&] {
    angle += 1;
    for (int i = 0; i < scene.group->get_length(); ++i) scene.group->spriteAt(i)->set_angle(angle);
  };
  for (int i = 0; i < 3; ++i) {
    CameraFrontEnd::lockCamera(*scene.camera);
    turn();
    scene.group->draw();
    scene.camera->render();
  }
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    CameraFrontEnd::lockCamera(*scene.camera);
    turn();
    scene.group->draw();
    scene.camera->render();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  reportDrawStack(state, *scene.camera);
}
BENCHMARK(BM_SpriteDraw)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SpriteGroupTransforms(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  double t = 0;
  auto step = [&] {
    t += 1;
    scene.group->setPosition(t, t * 0.5);
    scene.group->set_alpha(0.5 + 0.25 * ((static_cast<int>(t) & 1) ? 1 : -1));
    scene.group->scale->set(1 + 0.01 * t, 1);
    scene.group->set_angle(t);
  };
  for (int i = 0; i < 3; ++i) step();
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
}
BENCHMARK(BM_SpriteGroupTransforms)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

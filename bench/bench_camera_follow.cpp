// bench-layer: engine
// The camera front end's update step over eight cameras, each following a
// moving sprite with its own follow style, lerp, look-ahead and scroll
// bounds, while flashes, fades and shakes start and end. The time column is
// microseconds per update step; allocs_per_frame counts heap allocations
// per step once warm (expected: 0).

#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"

namespace {

struct Scene {
  EngineBench engine;
  Ref<FlxSprite> target;
  int frame = 0;

  Scene() {
    FlxG::width = 1280;
    FlxG::height = 720;
    FlxG::set_updateFramerate(60);
    FlxG::get_scaleMode()->scale->set(1, 1);
    target = make<FlxSprite>(0, 0);
    target->set_width(40);
    target->set_height(80);
    FlxG::cameras->reset(engine.camera);
    const FlxCameraFollowStyle styles[] = {
        FlxCameraFollowStyle::LOCKON,        FlxCameraFollowStyle::PLATFORMER,
        FlxCameraFollowStyle::TOPDOWN,       FlxCameraFollowStyle::TOPDOWN_TIGHT,
        FlxCameraFollowStyle::SCREEN_BY_SCREEN, FlxCameraFollowStyle::NO_DEAD_ZONE,
        FlxCameraFollowStyle::LOCKON,        FlxCameraFollowStyle::PLATFORMER,
    };
    for (int i = 0; i < 8; ++i) {
      Ref<FlxCamera> c = i == 0 ? FlxG::camera : FlxG::cameras->add(make<FlxCamera>(0, 0, 640, 360, 1 + i * 0.25));
      c->follow(target, styles[i], 0.1 + 0.1 * i);
      c->followLead->set(2, 1);
      c->targetOffset->set(10, -20);
      c->setScrollBounds(-3000, 3000, -2000, 2000);
    }
  }
  ~Scene() { FlxG::cameras->reset(); }

  void step() {
    ++frame;
    // Around a wide ellipse, faster than the cameras can page.
    const double t = frame / 60.0;
    target->set_x(2500 * std::cos(t * 0.7));
    target->set_y(1500 * std::sin(t * 1.1));
    CameraFrontEnd& cams = *FlxG::cameras;
    if (frame % 90 == 0) {
      cams.flash(0xFFFFFFFFu, 0.5);
      cams.fade(0xFF000000u, 0.7, frame % 180 == 0, nullptr, true);
      cams.shake(0.02, 0.4);
    }
    cams.update(1.0 / 60);
  }
};

void BM_CameraFollowAndEffects(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 600; ++i) scene.step();  // warm: every effect has run
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
}
BENCHMARK(BM_CameraFollowAndEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

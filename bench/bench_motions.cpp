// bench-layer: engine
// Motions and shakes per frame: objects moved along lines, quadratic and
// cubic curves, circles and five-point straight and quadratic paths, and
// sprites shaken, all looping or ping-pong with lengths spread so that some
// runs end in every frame. One frame is one manager update of 1/60 s. The
// time column is the time per update; allocs_per_frame counts heap
// allocations per update once warm.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/ShakeTween.h"
#include "engine/tweens/motion/CircularMotion.h"
#include "engine/tweens/motion/CubicMotion.h"
#include "engine/tweens/motion/LinearMotion.h"
#include "engine/tweens/motion/LinearPath.h"
#include "engine/tweens/motion/QuadMotion.h"
#include "engine/tweens/motion/QuadPath.h"

namespace {

struct Motions : EngineBench {
  Ref<FlxTweenManager> manager = make<FlxTweenManager>();
  std::vector<Ref<FlxSprite>> sprites;

  // `count` tweens: one of each of the seven kinds per group.
  explicit Motions(int count) {
    std::vector<Ref<FlxPoint>> path;
    for (int k = 0; k < 5; ++k) path.push_back(make<FlxPoint>(k * 40.0, (k % 2) * 60.0));
    for (int i = 0; i < count / 7; ++i) {
      TweenOptions o;
      o.type = i % 2 ? FlxTween::LOOPING : FlxTween::PINGPONG;
      o.ease = i % 3 ? EaseFunction(&FlxEase::sineInOut) : nullptr;
      const double d = 0.5 + (i % 97) * 0.03;
      auto sprite = make<FlxSprite>(i % 1280, i % 720);
      sprite->set_width(32);
      sprite->set_height(32);
      sprites.push_back(sprite);
      FlxObject* s = sprite.get();
      manager->linearMotion(s, 0, 0, 300, 200, d, true, o);
      manager->quadMotion(s, 0, 0, 150, 300, 300, 0, d, true, o);
      manager->cubicMotion(s, 0, 0, 100, 300, 200, -100, 300, 0, d, o);
      manager->circularMotion(s, 640, 360, 100, i % 360, i % 2 == 0, d, true, o);
      manager->linearPath(s, &path, d, true, o);
      manager->quadPath(s, &path, d, true, o);
      manager->shake(sprite.get(), 0.05, d, FlxAxes::XY, o);
    }
  }
  ~Motions() {
    manager->clear();
    manager->destroy();
  }
};

void BM_MotionsUpdate(benchmark::State& state) {
  Motions scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 300; ++i) scene.manager->update(1.0 / 60);  // every run has ended once
  countFrameAllocations(state, [&] { scene.manager->update(1.0 / 60); });
  state.counters["tweens"] = double(scene.manager->_tweens.size());
}
BENCHMARK(BM_MotionsUpdate)->Arg(7000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

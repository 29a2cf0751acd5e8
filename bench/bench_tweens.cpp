// bench-layer: engine
// Tweens per frame: 10 000 running at once on one manager, as a busy screen
// has them: property tweens of 2 500 sprites' x and alpha (written by name
// through the sprites' setters), 2 500 number tweens feeding a callback, and
// 2 500 property tweens of script records' fields; looping and ping-pong,
// with lengths spread so that some runs end in every frame. One frame is one
// manager update of 1/60 s. The time column is the time per
// update; allocs_per_frame counts heap allocations per update once warm.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxSprite.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/misc/VarTween.h"

namespace {

struct Tweens : EngineBench {
  Ref<FlxTweenManager> manager = make<FlxTweenManager>();
  std::vector<Ref<FlxSprite>> sprites;
  std::vector<Dynamic> records;
  std::vector<double> values;

  explicit Tweens(int count) {
    const int quarter = count / 4;
    values.assign(quarter, 0.0);
    for (int i = 0; i < quarter; ++i) {
      TweenOptions o;
      o.type = i % 2 ? FlxTween::LOOPING : FlxTween::PINGPONG;
      o.ease = i % 3 ? EaseFunction(&FlxEase::quadOut) : nullptr;
      const double duration = 0.5 + (i % 97) * 0.03;
      auto sprite = make<FlxSprite>(i % 1280, i % 720);
      sprites.push_back(sprite);
      const Dynamic target(sprite.get());
      manager->tween(target, Dynamic::record({{"x", double(i % 1280 + 200)}}), duration, o);
      manager->tween(target, Dynamic::record({{"alpha", 0.0}}), duration * 1.5, o);
      double* out = &values[i];
      manager->num(0, 1, duration, o, [out](double v) { *out = v; });
      // Script records: field names short and long (past the length that
      // text keeps without the heap).
      Dynamic record = Dynamic::record({{"zoom", 1.0}, {"cameraZoomMultiplier", 1.0}});
      records.push_back(record);
      const char* field = i % 2 ? "zoom" : "cameraZoomMultiplier";
      manager->tween(record, Dynamic::record({{field, 1.2}}), duration * 0.7, o);
    }
  }
  ~Tweens() {
    manager->clear();
    manager->destroy();
  }
};

void BM_TweenManagerUpdate(benchmark::State& state) {
  Tweens scene(static_cast<int>(state.range(0)));
  // Warm: every tween has read its start values and every run has ended once.
  for (int i = 0; i < 300; ++i) scene.manager->update(1.0 / 60);
  countFrameAllocations(state, [&] { scene.manager->update(1.0 / 60); });
  state.counters["tweens"] = double(scene.manager->_tweens.size());
  benchmark::DoNotOptimize(scene.values.data());
}
BENCHMARK(BM_TweenManagerUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// One frame of 10 000 moving objects: the group update (motion) and the
// collision of the group against a second group of immovable walls, as a
// game step runs them. The time column is milliseconds per frame; the
// allocs_per_frame counter counts heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

namespace {

struct World {
  Ref<FlxGroup> movers = make<FlxGroup>();
  Ref<FlxGroup> walls = make<FlxGroup>();

  explicit World(int count) {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    FlxG::width = 4000;
    FlxG::height = 4000;
    FlxG::worldBounds->set(-10, -10, 4020, 4020);
    // Movers bounce inside a 4000 × 4000 box between wall columns.
    uint32_t seed = 12345;
    auto rnd = [&seed](double lo, double hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
      auto o = make<FlxObject>(rnd(0, 3990), rnd(0, 3990), 8, 8);
      o->velocity->set(rnd(-200, 200), rnd(-200, 200));
      o->elasticity = 1;
      movers->add(o);
    }
    for (int c = 0; c < 40; ++c) {
      auto w = make<FlxObject>(c * 100.0 + 50, 0, 4, 4000);
      w->set_immovable(true);
      walls->add(w);
    }
  }

  void frame() {
    movers->update(1.0 / 60);
    FlxG::collide(movers.get(), walls.get());
    // Keep the movers inside the box.
    for (int i = 0; i < movers->length; ++i) {
      auto* o = static_cast<FlxObject*>(movers->slot(i));
      if (o->get_x() < 0 || o->get_x() > 3990) o->velocity->set_x(-o->velocity->get_x());
      if (o->get_y() < 0 || o->get_y() > 3990) o->velocity->set_y(-o->velocity->get_y());
    }
  }
};

void BM_GroupUpdateAndCollide(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  // Warm: the quad tree's node and list pools grow while the movers spread out.
  for (int i = 0; i < 600; ++i) world.frame();
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    world.frame();
    ++frames;
  }
  long long allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = frames ? double(allocations) / frames : 0;
  FlxG::shutdown();
}
BENCHMARK(BM_GroupUpdateAndCollide)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GroupSortByY(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  auto byY = [](int32_t order, FlxBasic* a, FlxBasic* b) {
    double ya = static_cast<FlxObject*>(a)->get_y(), yb = static_cast<FlxObject*>(b)->get_y();
    return ya < yb ? order : ya > yb ? -order : 0;
  };
  world.movers->sortBasic(byY);
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    world.frame();
    world.movers->sortBasic(byY);
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  FlxG::shutdown();
}
BENCHMARK(BM_GroupSortByY)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

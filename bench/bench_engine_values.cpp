// Pooled points and rectangles per frame: the cost of a get/put pair and of
// a typical chain of point operations with weak temporaries, and the heap
// allocations they make once the pools are warm (counted by the benchmarks'
// allocation counter; the "allocs/iter" counter must read 0).

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"

namespace {
void warm() {
  FlxBasePoint::initClass();
  FlxRect::initClass();
  FlxBasePoint::pool->preAllocate(16);
  FlxRect::get_pool()->preAllocate(4);
}

void reportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_PointGetPut(benchmark::State& state) {
  warm();
  long long before = allocationCount();
  for (auto _ : state) {
    Ref<FlxPoint> p = FlxPoint::get(1, 2);
    benchmark::DoNotOptimize(p.get());
    p->put();
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_PointGetPut);

// What an object's update typically does with points in one frame.
void BM_PointChainPerFrame(benchmark::State& state) {
  warm();
  Ref<FlxPoint> velocity = FlxPoint::get(120, -40);
  double t = 0;
  long long before = allocationCount();
  for (auto _ : state) {
    t += 1.0 / 60;
    Ref<FlxPoint> position = FlxPoint::get(100, 200);
    position->addPoint(FlxPoint::weak(velocity->get_x() / 60, velocity->get_y() / 60))->scale(1.01)->rotateByDegrees(t);
    Ref<FlxPoint> offset = position->subtractNew(FlxPoint::weak(640, 360));
    double distance = offset->distanceTo(FlxPoint::weak(0, 0));
    double angle = position->angleBetween(FlxPoint::weak(640, 360));
    velocity->bounce(FlxPoint::weak(0, 1), 0.5);
    offset->normalize()->scale(distance);
    benchmark::DoNotOptimize(angle + offset->get_x());
    offset->put();
    position->put();
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_PointChainPerFrame);

void BM_RectOverlapAndIntersection(benchmark::State& state) {
  warm();
  Ref<FlxRect> box = FlxRect::get(0, 0, 32, 32);
  Ref<FlxRect> result = FlxRect::get();
  double x = 0;
  long long before = allocationCount();
  for (auto _ : state) {
    x = x > 40 ? -40 : x + 0.5;
    bool hit = box->overlaps(FlxRect::weak(x, 8, 16, 16));
    box->intersection(FlxRect::weak(x, 8, 16, 16), result);
    Ref<FlxRect> bounds = box->getRotatedBounds(x, FlxPoint::weak(16, 16));
    benchmark::DoNotOptimize(hit);
    benchmark::DoNotOptimize(bounds->width + result->width);
    bounds->put();
  }
  reportAllocations(state, before);
}
BENCHMARK(BM_RectOverlapAndIntersection);
}  // namespace

BENCHMARK_MAIN();

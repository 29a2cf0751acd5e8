// Signals and timers on their per-frame paths: one dispatch to 100
// listeners, and one update step of a manager holding 1 000 running timers
// (some of which complete and restart every frame). Reports the time per
// call and the heap allocations per call once warm.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/util/FlxSignal.h"
#include "engine/util/FlxTimer.h"

namespace {

struct Listener : Object {
  long long hits = 0;
  void onEvent() { ++hits; }
};

void BM_SignalDispatch100(benchmark::State& state) {
  FlxSignal signal;
  std::vector<Ref<Listener>> listeners;
  for (int i = 0; i < 100; ++i) {
    listeners.push_back(make<Listener>());
    signal.add({listeners.back().get(), &Listener::onEvent});
  }
  signal.dispatch();  // warm
  const long long before = allocationCount();
  for (auto _ : state) signal.dispatch();
  state.counters["allocs_per_dispatch"] =
      double(allocationCount() - before) / double(state.iterations());
  benchmark::DoNotOptimize(listeners[99]->hits);
}
BENCHMARK(BM_SignalDispatch100);

void BM_SignalDispatch2Args100(benchmark::State& state) {
  FlxTypedSignal<void(int32_t, int32_t)> signal;
  long long sum = 0;
  for (int i = 0; i < 100; ++i) signal.add([&sum](int32_t w, int32_t h) { sum += w + h; });
  signal.dispatch(1, 2);
  const long long before = allocationCount();
  for (auto _ : state) signal.dispatch(1280, 720);
  state.counters["allocs_per_dispatch"] =
      double(allocationCount() - before) / double(state.iterations());
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalDispatch2Args100);

void BM_TimerManagerUpdate1000(benchmark::State& state) {
  auto manager = make<FlxTimerManager>();
  std::vector<Ref<FlxTimer>> timers;
  long long completions = 0;
  for (int i = 0; i < 1000; ++i) {
    timers.push_back(make<FlxTimer>(manager.get()));
    // Every tenth timer loops forever with a frame-length period, so the
    // looped-timer path and the callbacks run every frame.
    if (i % 10 == 0) {
      timers.back()->start(1.0 / 60, [&completions](FlxTimer*) { ++completions; }, 0);
    } else {
      timers.back()->start(1e9, [&completions](FlxTimer*) { ++completions; }, 1);
    }
  }
  for (int i = 0; i < 3; ++i) manager->update(1.0 / 60);  // warm
  const long long before = allocationCount();
  const long long completedBefore = completions;
  for (auto _ : state) manager->update(1.0 / 60);
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(state.iterations());
  state.counters["callbacks_per_frame"] = double(completions - completedBefore) / double(state.iterations());
  benchmark::DoNotOptimize(completions);
}
BENCHMARK(BM_TimerManagerUpdate1000);

}  // namespace

BENCHMARK_MAIN();

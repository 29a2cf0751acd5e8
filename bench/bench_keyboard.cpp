// bench-layer: engine
// The keyboard's work in one update step as a song drives it: a key event
// pair (down, then up a step later) dispatched through the stage, the
// once-per-step ageing of all 99 keys, and the game's reads of its bindings
// (eight keys by list, ANY over every key); with allocations per step, which
// must stay 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"

namespace {

void BM_KeyboardStep(benchmark::State& state) {
  Ref<platform::Stage> stage = make<platform::Stage>(64, 64);
  Ref<FlxKeyboard> keys = make<FlxKeyboard>();
  keys->listenTo(stage.get());
  auto down = make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 'a', FlxKey::A);
  auto up = make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true, false, 'a', FlxKey::A);
  const std::vector<int32_t> bindings = {FlxKey::A, FlxKey::LEFT, FlxKey::S, FlxKey::DOWN,
                                         FlxKey::W, FlxKey::UP,   FlxKey::D, FlxKey::RIGHT};
  long long steps = 0, hits = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    stage->dispatchEvent(*(steps % 2 == 0 ? down : up));
    keys->update();
    hits += keys->anyJustPressed(bindings) + keys->anyPressed(bindings) + keys->justReleased->get_A() +
            keys->pressed->get_ANY();
    ++steps;
  }
  benchmark::DoNotOptimize(hits);
  state.counters["allocs_per_step"] = double(allocationCount() - before) / double(steps);
  keys->destroy();
}
BENCHMARK(BM_KeyboardStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

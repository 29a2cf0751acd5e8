// Actions on the game's read path: the controls are 28 digital actions,
// each bound to two keys and two gamepad buttons, and every read of a
// control is a `check`. Measures one update step in which every control is
// evaluated and then read three more times (the cached answers), and one
// cached `check` on its own. Reports the time and the heap allocations per
// step or call once warm.
// bench-layer: engine
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionDigital.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"

namespace {

struct Controls {
  Ref<FlxGame> game;
  std::vector<Ref<FlxActionDigital>> actions;

  Controls() {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    game = make<FlxGame>(1280, 720, nullptr, 60, 60, true);
    for (int32_t i = 0; i < 28; ++i) {
      actions.push_back(make<FlxActionDigital>("control")
                            ->addKey(FlxKey::A + i % 26, FlxInputState::JUST_PRESSED)
                            ->addKey(FlxKey::LEFT + i % 4, FlxInputState::JUST_PRESSED)
                            ->addGamepad(FlxGamepadInputID::A + i % 4, FlxInputState::JUST_PRESSED)
                            ->addGamepad(FlxGamepadInputID::DPAD_UP + i % 4, FlxInputState::JUST_PRESSED));
    }
  }
  ~Controls() {
    actions.clear();
    game = nullptr;
    FlxG::shutdown();
  }
  // One update step's reads: each control evaluated, then read three more times.
  int readAll() {
    ++game->updateSteps;
    int on = 0;
    for (const Ref<FlxActionDigital>& a : actions)
      for (int i = 0; i < 4; ++i) on += a->check();
    return on;
  }
};

void BM_Controls28ReadFourTimesPerStep(benchmark::State& state) {
  Controls controls;
  controls.readAll();
  const long long before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(controls.readAll());
  state.counters["allocs_per_step"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_Controls28ReadFourTimesPerStep);

void BM_CachedCheck(benchmark::State& state) {
  Controls controls;
  controls.readAll();
  FlxActionDigital& action = *controls.actions[0];
  const long long before = allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(action.check());
  state.counters["allocs_per_check"] = double(allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CachedCheck);

}  // namespace

BENCHMARK_MAIN();

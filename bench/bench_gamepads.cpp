// bench-layer: engine
// Gamepads: the manager's per-step update of four gamepads whose sticks
// sweep through their dead zones and digital thresholds every step (so the
// direction buttons are pressed and released), with allocations per update;
// and the stick reads of the circular dead zone, which borrow a pooled point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/math/FlxBasePoint.h"
#include "platform/GameInput.h"

namespace {

std::vector<Ref<platform::GameInputDevice>> plugPads(int count) {
  std::vector<Ref<platform::GameInputDevice>> pads;
  for (int i = 0; i < count; ++i) {
    pads.push_back(make<platform::GameInputDevice>("bench", i % 2 ? "Wireless Controller" : "Xbox 360 Controller"));
    platform::GameInput::addDevice(pads.back());
  }
  return pads;
}

// Stick and trigger positions of step n: a sweep from -1 to 1 and back.
void moveSticks(const std::vector<Ref<platform::GameInputDevice>>& pads, long long n) {
  const double t = std::sin(static_cast<double>(n) * 0.1);
  for (const auto& d : pads) {
    for (int axis = 0; axis < 4; ++axis) d->getControlAt(axis)->value = axis % 2 ? t : -t;
    d->getControlAt(4)->value = std::abs(t);
    d->getControlAt(6 + static_cast<int>(n % 15))->value = static_cast<double>((n / 15) % 2);
  }
}

void BM_ManagerUpdateFourPads(benchmark::State& state) {
  FlxBasePoint::initClass();
  Ref<FlxGamepadManager> manager = make<FlxGamepadManager>();
  auto pads = plugPads(4);
  for (long long n = 0; n < 64; ++n) {  // every button and direction made once
    moveSticks(pads, n);
    manager->update();
  }
  long long updates = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    moveSticks(pads, updates);
    manager->update();
    benchmark::DoNotOptimize(manager->anyPressed(FlxGamepadInputID::A));
    ++updates;
  }
  state.counters["allocs_per_update"] = double(allocationCount() - before) / double(updates);
  manager->destroy();
  platform::GameInput::shutdown();
}
BENCHMARK(BM_ManagerUpdateFourPads)->Unit(benchmark::kMicrosecond);

void BM_CircularStickReads(benchmark::State& state) {
  FlxBasePoint::initClass();
  Ref<FlxGamepadManager> manager = make<FlxGamepadManager>();
  auto pads = plugPads(1);
  FlxGamepad* pad = manager->_gamepads[0].get();
  pad->deadZoneMode = FlxGamepadDeadZoneMode::CIRCULAR;
  moveSticks(pads, 3);
  manager->update();
  benchmark::DoNotOptimize(pad->getXAxis(FlxGamepadInputID::LEFT_ANALOG_STICK));  // warms the point pool
  long long reads = 0;
  const long long before = allocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pad->getXAxis(FlxGamepadInputID::LEFT_ANALOG_STICK));
    benchmark::DoNotOptimize(pad->getYAxis(FlxGamepadInputID::RIGHT_ANALOG_STICK));
    reads += 2;
  }
  state.counters["allocs_per_read"] = double(allocationCount() - before) / double(reads);
  manager->destroy();
  platform::GameInput::shutdown();
}
BENCHMARK(BM_CircularStickReads);

}  // namespace

BENCHMARK_MAIN();

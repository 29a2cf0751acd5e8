// The game loop's input step: `FlxGame::updateInput`, which advances every
// input manager of `FlxG.inputs` (keyboard, mouse, touches, gamepads) once
// per update step, with no device sending anything. Reports microseconds
// per step and allocs_per_frame, the heap allocations per step once warm
// (expected: 0).
// bench-layer: engine
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/InputFrontEnd.h"

namespace {

struct InputStep {
  Ref<FlxGame> game;

  InputStep() {
    FlxBasePoint::initClass();
    FlxRect::initClass();
    FlxObject::initClass();
    FlxG::initClass();
    game = make<FlxGame>(1280, 720, nullptr, 60, 60, true);
  }
  ~InputStep() {
    game = nullptr;
    FlxG::shutdown();
  }
};

void BM_InputStepOfFourManagers(benchmark::State& state) {
  InputStep scene;
  for (int i = 0; i < 10; ++i) scene.game->updateInput();  // warm
  state.counters["managers"] = FlxG::inputs ? double(FlxG::inputs->list.size()) : 0;
  countFrameAllocations(state, [&] { scene.game->updateInput(); });
}
BENCHMARK(BM_InputStepOfFourManagers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

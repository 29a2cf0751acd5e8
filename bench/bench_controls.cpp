// The first player's controls on the song screen's read path: the user's
// keys (scheme Solo) and gamepad 0's default buttons bound, and per update
// step the reads a song screen makes (the twelve note accessors, PAUSE and
// RESET, each read twice) followed by the end-of-step evaluation of the
// controls nobody asked. The time column is the time per step;
// allocs_per_step counts heap allocations per step once warm.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/addons/AddonClasses.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "source/boot/GameClasses.h"
#include "source/core/ClientPrefs.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"

namespace {

void BM_SongScreenControlReadsPerStep(benchmark::State& state) {
  initClasses(engineClasses());
  initClasses(addonClasses());
  initClasses(gameClasses());
  Ref<FlxGame> game = make<FlxGame>(1280, 720, nullptr, 60, 60, true);
  PlayerSettings::init();
  ClientPrefs::reloadControls();
  Controls& c = *PlayerSettings::player1->controls;
  c.addDefaultGamepad(0);
  int on = 0;
  auto step = [&] {
    ++game->updateSteps;
    for (int i = 0; i < 2; ++i) {
      on += c.get_NOTE_LEFT() + c.get_NOTE_DOWN() + c.get_NOTE_UP() + c.get_NOTE_RIGHT();
      on += c.get_NOTE_LEFT_P() + c.get_NOTE_DOWN_P() + c.get_NOTE_UP_P() + c.get_NOTE_RIGHT_P();
      on += c.get_NOTE_LEFT_R() + c.get_NOTE_DOWN_R() + c.get_NOTE_UP_R() + c.get_NOTE_RIGHT_R();
      on += c.get_PAUSE() + c.get_RESET();
    }
    FlxG::signals->postUpdate->dispatch();
  };
  step();
  const long long before = allocationCount();
  long long steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.counters["allocs_per_step"] = double(allocationCount() - before) / double(steps);
  benchmark::DoNotOptimize(on);
  PlayerSettings::reset();
  game = nullptr;
  shutdownClasses(gameClasses());
  shutdownClasses(addonClasses());
  shutdownClasses(engineClasses());
}
BENCHMARK(BM_SongScreenControlReadsPerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// The volume tray as the game object drives it: a volume change shows it
// (silent here, so that the beep's sound does not count), then frames of
// 1/60 s advance its second and its slide until it hides, and it is shown
// again. Reported: the time of one show and of one frame's update, and the
// allocations of each once warm (both must allocate nothing; the save is not
// bound, so hiding writes nothing).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/system/ui/FlxSoundTray.h"

namespace {

struct TrayBench {
  EngineBench engine;
  Ref<FlxSoundTray> tray;
  TrayBench() {
    FlxG::width = 1280;
    FlxG::height = 720;
    FlxG::sound = make<SoundFrontEnd>();
    FlxG::sound->set_volume(0.5);
    tray = FlxSoundTray::create();
    tray->silent = true;
  }
};

void BM_SoundTrayShow(benchmark::State& state) {
  TrayBench bench;
  bench.tray->show(true);
  countFrameAllocations(state, [&] { bench.tray->show(true); });
}
BENCHMARK(BM_SoundTrayShow)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_SoundTrayFrame(benchmark::State& state) {
  TrayBench bench;
  FlxSoundTray& tray = *bench.tray;
  tray.show();
  countFrameAllocations(state, [&] {
    if (!tray.active) tray.show();
    tray.update(1000.0 / 60);
  });
}
BENCHMARK(BM_SoundTrayFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();

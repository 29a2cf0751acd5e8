// bench-layer: engine
// Bars per frame, as the song screen uses them: a health bar that follows a
// number of its parent by name and a time bar whose value is set every
// frame, updated and drawn into one camera on the tile path; and the same
// value change on the blit path, which recomposes the bar's bitmap. The time
// column is microseconds per frame; allocs_per_frame counts heap
// allocations per frame once warm.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxSprite.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/ui/FlxBar.h"

namespace {

struct SongBars : EngineBench {
  Ref<FlxSprite> player = make<FlxSprite>(0, 0);
  Ref<FlxBar> health;
  Ref<FlxBar> time;

  SongBars() {
    health = make<FlxBar>(340, 640, FlxBarFillDirection::RIGHT_TO_LEFT, 600, 20, Dynamic(player), "health", 0, 2);
    health->createFilledBar(0xFFFF0000u, 0xFF66FF33u);
    time = make<FlxBar>(440, 20, FlxBarFillDirection::LEFT_TO_RIGHT, 400, 10, Dynamic(), "", 0, 1);
    time->createFilledBar(0xFF000000u, 0xFFFFFFFFu);
    time->set_numDivisions(800);
  }
  ~SongBars() {
    health->destroy();
    time->destroy();
  }

  void frame(int i) {
    player->health = 1 + 0.9 * ((i % 200) / 100.0 - 1);
    time->set_value((i % 1000) / 1000.0);
    health->update(1 / 60.0);
    time->update(1 / 60.0);
    CameraFrontEnd::lockCamera(*camera);
    health->draw();
    time->draw();
  }
};

void BM_SongBarsFrame(benchmark::State& state) {
  SongBars bars;
  for (int i = 0; i < 3; ++i) bars.frame(i);
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) bars.frame(static_cast<int>(frames++));
  state.counters["allocs_per_frame"] = double(allocationCount() - before) / double(frames ? frames : 1);
  reportDrawStack(state, *bars.camera);
}
BENCHMARK(BM_SongBarsFrame)->Unit(benchmark::kMicrosecond);

void BM_BlitBarValueChange(benchmark::State& state) {
  EngineBench engine;
  FlxG::renderTile = false;
  FlxG::renderBlit = true;
  auto bar = make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 600, 20);
  bar->createFilledBar(0xFFFF0000u, 0xFF66FF33u);
  bar->set_value(10);
  const long long before = allocationCount();
  long long changes = 0;
  for (auto _ : state) bar->set_value(double(changes++ % 100));
  state.counters["allocs_per_change"] = double(allocationCount() - before) / double(changes ? changes : 1);
  bar->destroy();
}
BENCHMARK(BM_BlitBarValueChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

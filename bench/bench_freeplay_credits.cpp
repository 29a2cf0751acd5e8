// The free-play menu and the credits screen once warm: each screen is made
// on the build's content, settled (rows in place, tint and score eased,
// carousels grown), then updated once per frame and drawn through one
// 1280 x 720 camera with no input, as a player sees it while looking. The
// time column is the time per frame; allocs_per_frame counts heap
// allocations per frame (the goal is none).

#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/PlazmoCreditsMenu.h"

namespace {

template <class Screen>
struct MenuScene {
  GameBench base;
  Ref<Screen> screen;

  MenuScene() {
    FlxG::width = 1280;
    FlxG::height = 720;
    // Shown at once: no fade-in over the screen.
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<Screen>();
    screen->create();
  }
  ~MenuScene() {
    screen->destroy();
    screen = nullptr;
  }
  void frame() {
    screen->update(1.0 / 60);
    CameraFrontEnd::lockCamera(*base.camera);
    screen->draw();
  }
};

template <class Screen>
void BM_MenuFrame(benchmark::State& state) {
  MenuScene<Screen> scene;
  for (int i = 0; i < 180; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
}
BENCHMARK_TEMPLATE(BM_MenuFrame, FreeplayState)->Name("BM_FreeplayFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MenuFrame, PlazmoCreditsMenu)->Name("BM_CreditsFrame")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

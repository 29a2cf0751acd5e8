// bench-layer: engine
// A tile transition over the full 1280 × 720 window: 40 × 23 diamond tiles
// sweeping from the left, as the transition sub-state runs it. One frame is
// the sub-state's update of 1/60 s (the effect updated twice, every tile's
// delay and animation) followed by queuing its draw on the camera; when a
// run has ended the next one starts the other way (covering, then
// uncovering), so every frame animates. The time column is the time per
// frame; allocs_per_frame counts heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"

namespace {

struct TileTransition : EngineBench {
  Ref<Transition> trans;
  bool covering = true;

  TileTransition() {
    auto data = make<TransitionData>(std::string("tiles"), 0xFF202040u, 0.5, make<FlxPoint>(1, 0), nullptr,
                                     make<FlxRect>(0, 0, 1280, 720));
    trans = make<Transition>(data);
    restart();
  }
  ~TileTransition() { trans->destroy(); }

  void restart() {
    trans->setStatus(covering ? TransitionStatus::EMPTY : TransitionStatus::FULL);
    trans->start(covering ? TransitionStatus::IN : TransitionStatus::OUT);
    covering = !covering;
  }
  void frame() {
    trans->update(1.0 / 60);
    if (!trans->_effect->_started) restart();
    CameraFrontEnd::lockCamera(*camera);
    trans->draw();
  }
};

void BM_TileTransitionFrame(benchmark::State& state) {
  TileTransition scene;
  // Warm: a few whole runs each way.
  for (int i = 0; i < 400; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
  reportDrawStack(state, *scene.camera);
  state.counters["tiles"] =
      double(static_cast<TransitionTiles*>(scene.trans->_effect.get())->_grpSprites->get_length());
}
BENCHMARK(BM_TileTransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// Tooltips per frame: 200 text buttons (80 × 20) in a grid over a
// 1280 × 720 screen, each registered with the screen's tooltip manager.
// Every frame the buttons and the manager are updated and the screen's
// members (buttons and, while one shows, the tooltip box) drawn.
//
// BM_TooltipsResting: the mouse rests over one button, its tooltip shown:
// the steady state, where allocs_per_frame should be 0.
// BM_TooltipsSweeping: the mouse moves to the next button every 10 frames,
// so a tooltip is hidden, then shown afresh (texts laid out, background
// fetched from the graphic cache) after 0.1 s: the cost of showing.
// The time column is the time per frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/Sprite.h"

namespace {

constexpr int kButtons = 200;

struct Tooltips : EngineBench {
  Ref<FlxState> screen;
  Ref<FlxUITooltipManager> tips;
  std::vector<Ref<FlxUIButton>> buttons;

  Tooltips() {
    FlxG::set_mouse(make<FlxMouse>(make<platform::Sprite>()));
    screen = make<FlxState>();
    tips = make<FlxUITooltipManager>(screen.get(), nullptr);
    for (int i = 0; i < kButtons; ++i) {
      auto b = make<FlxUIButton>(20 + (i % 14) * 90, 20 + (i / 14) * 40, "Button " + std::to_string(i));
      screen->add(b);
      tips->add(b.get(), make<TooltipData>("Tip " + std::to_string(i), std::string("What button ") +
                                                                            std::to_string(i) + " does"));
      buttons.push_back(b);
    }
  }
  ~Tooltips() {
    tips->destroy();
    screen->destroy();
    // The mouse is in the input list, which the class tear-down destroys.
  }

  // Over the middle of button i.
  void pointAt(int i) { FlxG::get_mouse()->setGlobalScreenPositionUnsafe(60 + (i % 14) * 90, 30 + (i / 14) * 40); }

  void frame() {
    CameraFrontEnd::lockCamera(*camera);
    screen->update(1.0 / 60);
    tips->update(1.0 / 60);
    screen->draw();
  }
};

void BM_TooltipsResting(benchmark::State& state) {
  Tooltips scene;
  scene.pointAt(30);
  for (int i = 0; i < 100; ++i) scene.frame();
  if (!scene.tips->isVisible()) state.SkipWithError("no tooltip shown");
  countFrameAllocations(state, [&] { scene.frame(); });
  reportDrawStack(state, *scene.camera);
}
BENCHMARK(BM_TooltipsResting)->Unit(benchmark::kMicrosecond);

void BM_TooltipsSweeping(benchmark::State& state) {
  Tooltips scene;
  long long n = 0;
  long long shows = 0;
  int last = -1;
  auto frame = [&] {
    scene.pointAt(static_cast<int>((n / 10) % kButtons));
    scene.frame();
    if (scene.tips->current != -1 && scene.tips->current != last) ++shows;
    last = scene.tips->current;
    ++n;
  };
  for (int i = 0; i < 10 * kButtons; ++i) frame();  // every tooltip shown once: its background is cached
  const long long before = shows;
  const long long start = n;
  countFrameAllocations(state, frame);
  state.counters["shows_per_frame"] = double(shows - before) / double(n - start);
}
BENCHMARK(BM_TooltipsSweeping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// Buttons per frame: 200 default buttons in a grid over a 1280 × 720
// screen, each updated and drawn once per frame while the mouse sweeps
// across them (hover in and out events every few frames) and the left
// button goes down and up every 10 frames (presses, clicks and abandoned
// presses). The time column is the time per frame; allocs_per_frame counts
// the buttons' heap allocations per frame once warm (the mouse's own step,
// which records a swipe per release, is left out); events_per_frame counts
// the events the buttons fired.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/ui/FlxTypedButton.h"
#include "platform/Sprite.h"

namespace {

struct Buttons : EngineBench {
  std::vector<Ref<FlxTypedButton>> buttons;
  long long events = 0;
  long long buttonAllocations = 0;

  explicit Buttons(int count) {
    FlxG::set_mouse(make<FlxMouse>(make<platform::Sprite>()));
    for (int i = 0; i < count; ++i) {
      auto b = make<FlxTypedButton>(20 + (i % 14) * 90, 20 + (i / 14) * 30);
      for (FlxButtonEvent* e : {b->onDown.get(), b->onUp.get(), b->onOver.get(), b->onOut.get()})
        e->callback = [this] { ++events; };
      buttons.push_back(b);
    }
  }
  ~Buttons() {
    for (auto& b : buttons) b->destroy();
    // The mouse is in the input list, which the class tear-down destroys.
  }

  // Frame n: the mouse at its place on a sweep across the grid, the left
  // button pressed at every tenth frame and released five frames later.
  void frame(long long n) {
    FlxMouse& mouse = *FlxG::get_mouse();
    FlxMouseButton& left = *mouse._leftButton;
    if (n % 10 == 0) left.press();
    if (n % 10 == 5) left.release();
    left.update();
    mouse.setGlobalScreenPositionUnsafe(double((n * 7) % 1280), double(25 + (n / 183) % 15 * 30));
    CameraFrontEnd::lockCamera(*camera);
    const long long before = allocationCount();
    for (auto& b : buttons) b->update(1.0 / 60);
    for (auto& b : buttons) b->draw();
    buttonAllocations += allocationCount() - before;
  }
};

void BM_ButtonsFrame(benchmark::State& state) {
  Buttons scene(static_cast<int>(state.range(0)));
  long long n = 0;
  for (; n < 2000; ++n) scene.frame(n);  // warm: every button has been over, pressed and out
  const long long before = scene.buttonAllocations;
  const long long eventsBefore = scene.events;
  long long frames = 0;
  for (auto _ : state) {
    scene.frame(n++);
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(scene.buttonAllocations - before) / double(frames);
  state.counters["events_per_frame"] = double(scene.events - eventsBefore) / double(frames);
  reportDrawStack(state, *scene.camera);
}
BENCHMARK(BM_ButtonsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

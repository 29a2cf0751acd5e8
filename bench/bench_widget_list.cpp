// bench-layer: engine
// A scrolling widget list of 500 text buttons (80 × 20, default skin, a
// label each) in a vertical list 600 pixels high, so 30 buttons show at a
// time, with its previous and next buttons. Every frame the list scrolls by
// one (down to the end, then back up), which lays all 500 widgets out again
// and relabels the two paging buttons, then the list is updated and drawn
// into the camera while the mouse rests over one of the shown buttons.
// The time column is the time per frame (layout + update + draw);
// allocs_per_frame counts the heap allocations per frame once warm;
// quads_per_frame and draw_items_per_frame say what the camera was given.
//
// BM_WidgetListStill is the same list without scrolling, for comparison:
// the difference is the cost of the layout and the relabelling.
// BM_WidgetListBuild makes the list of 500 ready buttons.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIList.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/Sprite.h"

namespace {

constexpr int kWidgets = 500;

struct WidgetList : EngineBench {
  Ref<FlxUIList> list;
  int direction = 1;

  WidgetList() {
    FlxG::set_mouse(make<FlxMouse>(make<platform::Sprite>()));
    std::vector<Ref<FlxSprite>> widgets;
    widgets.reserve(kWidgets);
    for (int i = 0; i < kWidgets; ++i) widgets.push_back(make<FlxUIButton>(0, 0, "Item " + std::to_string(i)));
    list = make<FlxUIList>(200, 60, &widgets, 0, 600);
    FlxG::get_mouse()->setGlobalScreenPositionUnsafe(240, 130);
  }
  ~WidgetList() {
    list->destroy();
    list = nullptr;
    // The mouse is in the input list, which the class tear-down destroys.
  }

  void scroll() {
    const int last = kWidgets - 30;
    if (list->get_scrollIndex() >= last) direction = -1;
    if (list->get_scrollIndex() <= 0) direction = 1;
    list->set_scrollIndex(list->get_scrollIndex() + direction);
  }

  void frame(bool scrolling) {
    CameraFrontEnd::lockCamera(*camera);
    if (scrolling) scroll();
    list->update(1.0 / 60);
    list->draw();
  }
};

void run(benchmark::State& state, bool scrolling) {
  WidgetList scene;
  // Warm: two full passes down and up, so every label and count text has
  // been made once.
  for (int i = 0; i < 4 * kWidgets; ++i) scene.frame(scrolling);
  countFrameAllocations(state, [&] { scene.frame(scrolling); });
  reportDrawStack(state, *scene.camera);
}

// Making the list of 500 ready buttons (the buttons are made once).
void BM_WidgetListBuild(benchmark::State& state) {
  WidgetList scene;
  std::vector<Ref<FlxSprite>> widgets;
  for (int i = 0; i < kWidgets; ++i) widgets.push_back(make<FlxUIButton>(0, 0, "Item " + std::to_string(i)));
  for (auto _ : state) {
    auto list = make<FlxUIList>(200, 60, &widgets, 0, 600);
    benchmark::DoNotOptimize(list.get());
    state.PauseTiming();
    for (const Ref<FlxSprite>& w : widgets) list->remove(w.get(), true);
    list->destroy();
    state.ResumeTiming();
  }
}

void BM_WidgetListScrolledEveryFrame(benchmark::State& state) { run(state, true); }
void BM_WidgetListStill(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_WidgetListScrolledEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetListStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidgetListBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

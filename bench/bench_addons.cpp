// bench-layer: engine
// Per-frame work of the display and text add-ons, once warm:
//
//   BM_BackdropDirect    a 32 × 32 backdrop repeating on both axes over a
//                        1280 × 720 camera, drifting by a fraction of a pixel
//                        each frame: the camera's lock, then every visible
//                        tile queued as one quad of one batch.
//   BM_BackdropBlit      the same through the blit graphic: the repaint test
//                        (nothing changed, nothing painted) and the few
//                        copies of the blit graphic the view needs.
//   BM_TypeTextUpdate    a type-writer text of 400 characters typing at
//                        60 updates per second with its cursor blinking
//                        (restarted when done), the text regenerated only
//                        when it changed.
//   BM_TypeTextIdle      the same text typed out, cursor off: what every
//                        update costs while nothing changes.
//
// Beside the time: allocs_per_frame and quads_per_frame.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/addons/text/FlxTypeText.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/BitmapData.h"

namespace {

struct BackdropScene : EngineBench {
  Ref<FlxBackdrop> backdrop;

  explicit BackdropScene(bool blit) {
    auto tile = platform::BitmapData::create(32, 32, true, 0xFF336699u);
    backdrop = FlxBackdrop::create(FlxGraphicSource(tile));
    backdrop->drawBlit = blit;
  }
  void frame() {
    backdrop->set_x(backdrop->get_x() + 0.37);
    backdrop->set_y(backdrop->get_y() + 0.21);
    CameraFrontEnd::lockCamera(*camera);
    backdrop->draw();
  }
};

void runBackdrop(benchmark::State& state, bool blit) {
  BackdropScene scene(blit);
  for (int i = 0; i < 120; ++i) scene.frame();
  countFrameAllocations(state, [&] { scene.frame(); });
  reportDrawStack(state, *scene.camera);
}

void BM_BackdropDirect(benchmark::State& state) { runBackdrop(state, false); }
BENCHMARK(BM_BackdropDirect)->Unit(benchmark::kMicrosecond);

void BM_BackdropBlit(benchmark::State& state) { runBackdrop(state, true); }
BENCHMARK(BM_BackdropBlit)->Unit(benchmark::kMicrosecond);

void BM_TypeTextUpdate(benchmark::State& state) {
  EngineBench engine;
  std::string words;
  while (words.size() < 400) words += "type ";
  auto text = make<FlxTypeText>(0, 0, 600, words, 16);
  text->showCursor = true;
  text->start(0.02, true);
  auto frame = [&] {
    text->update(1.0 / 60);
    if (!text->_typing) text->start(0.02, true);
  };
  for (int i = 0; i < 120; ++i) frame();
  countFrameAllocations(state, frame);
}
BENCHMARK(BM_TypeTextUpdate)->Unit(benchmark::kMicrosecond);

void BM_TypeTextIdle(benchmark::State& state) {
  EngineBench engine;
  std::string words;
  while (words.size() < 400) words += "type ";
  auto text = make<FlxTypeText>(0, 0, 600, words, 16);
  text->start(0.02, true);
  text->skip();
  for (int i = 0; i < 120; ++i) text->update(1.0 / 60);
  countFrameAllocations(state, [&] { text->update(1.0 / 60); });
}
BENCHMARK(BM_TypeTextIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

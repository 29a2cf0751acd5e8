// bench-layer: engine
// A score text whose string, and so its width, changes every frame: the
// text set, rebuilt (laid out, its border passes and the text rendered into
// a new bitmap of the new size, the old graphic released from the cache)
// and drawn into a camera, whose frame is then recorded. Without a border,
// with the game's outline, and with a translucent outline (drawn through
// the side bitmap); on the tile path and on the blit path, into a 640 x 64
// camera. The time column
// is microseconds per frame; allocs_per_frame counts heap allocations per
// frame once warm; graphics_cached is the text's graphics left in the cache.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/text/FlxText.h"

namespace {

// "Score: 12345 | Misses: 3 | Rating: 98.76%": the digits grow and shrink
// from frame to frame, so the text's width changes nearly every frame.
void scoreLine(std::string& out, long long frame) {
  const long long score = (frame * 7919) % (frame % 2 ? 1000003 : 1009);
  out = "Score: ";
  out += std::to_string(score);
  out += " | Misses: ";
  out += std::to_string(frame / 60);
  out += " | Rating: ";
  out += std::to_string(90 + frame % 10);
  out += "%";
}

int cachedTextGraphics() {
  int n = FlxG::bitmap->checkCache(std::string("text")) ? 1 : 0;
  for (int i = 0; i <= FlxG::bitmap->_lastUniqueKeyIndex; ++i)
    n += FlxG::bitmap->checkCache("text" + std::to_string(i)) ? 1 : 0;
  return n;
}

void BM_ScoreTextEveryFrame(benchmark::State& state) {
  const bool tile = state.range(0) == 0;
  const auto style = static_cast<FlxTextBorderStyle>(state.range(1));
  const uint32_t borderColor = state.range(2) ? 0x80000000u : 0xFF000000u;
  EngineBench engine;
  FlxG::renderTile = tile;
  FlxG::renderBlit = !tile;
  FlxObject::defaultPixelPerfectPosition = !tile;
  // A camera made for the chosen path, a strip around the text, so that the
  // frame's cost is the text's rather than the clearing of a whole screen.
  engine.camera = make<FlxCamera>(0, 0, 640, 64);
  FlxCamera::_defaultCameras = std::make_shared<FlxCameraList>(FlxCameraList{engine.camera});
  FlxG::camera = engine.camera;

  auto text = make<FlxText>(40, 20, 0, "Score: 0", 20);
  text->setFormat(std::string("vcr.ttf"), 20, 0xFFFFFFFFu, std::string("center"), style, borderColor);
  text->set_borderSize(1.25);
  std::string line;
  long long frame = 0;
  auto step = [&] {
    CameraFrontEnd::lockCamera(*engine.camera);
    scoreLine(line, frame++);
    text->set_text(line);
    text->draw();
    if (tile) engine.camera->render();
  };
  for (int i = 0; i < 30; ++i) step();
  const long long before = allocationCount();
  const long long first = frame;
  for (auto _ : state) step();
  const long long frames = frame - first;
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  state.counters["graphics_cached"] = cachedTextGraphics();
  state.counters["width"] = text->get_width();
  text->destroy();
}
// Arguments: path (0 tile, 1 blit), border style (0 none, 2 outline), translucent border.
BENCHMARK(BM_ScoreTextEveryFrame)
    ->ArgNames({"blit", "style", "translucent"})
    ->Args({0, 0, 0})
    ->Args({0, 2, 0})
    ->Args({0, 2, 1})
    ->Args({1, 0, 0})
    ->Args({1, 2, 0})
    ->Unit(benchmark::kMicrosecond);

// The same text, set to the same string every frame: no rebuild is due, so
// a frame costs the draw alone.
void BM_UnchangedTextEveryFrame(benchmark::State& state) {
  EngineBench engine;
  auto text = make<FlxText>(400, 680, 0, "Score: 0", 20);
  text->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000u, 1.25);
  const std::string line = "Score: 12345 | Misses: 3 | Rating: 98%";
  auto step = [&] {
    CameraFrontEnd::lockCamera(*engine.camera);
    text->set_text(line);
    text->draw();
    engine.camera->render();
  };
  for (int i = 0; i < 30; ++i) step();
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  text->destroy();
}
BENCHMARK(BM_UnchangedTextEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// bench-layer: engine
// A camera's whole frame on the GPU path, once warm: the lock phase (draw
// stack recycled, canvas cleared, background), queueing quads of four
// graphics in runs (some tinted, some added, some faded) and textured
// meshes, the render phase (items recorded into the canvas as shader fills
// and bitmap-filled triangles), the effects, and the picture drawn on the
// GPU through a hidden context into a bitmap (read back).
//
//   BM_CameraFrame/N    N quads and N / 50 meshes of 32 triangles per frame.
//
// Beside the time: allocs_per_frame (heap allocations of the whole frame,
// GPU draw included), draw_items (items on the draw stack) and
// gl_draw_calls (draw calls the renderer issued for the picture).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/tile/FlxDrawTrianglesItem.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/render/GLRenderer.h"

namespace {

struct CameraScene : EngineBench {
  std::vector<Ref<FlxGraphic>> graphics;
  std::vector<Ref<FlxFrame>> frames;
  std::vector<double> meshVertices, meshUv;
  std::vector<int32_t> meshIndices;
  Ref<platform::BitmapData> picture;
  Ref<FlxPoint> at = make<FlxPoint>();

  CameraScene() {
    // Window pixels are game pixels (a scale mode that has measured no
    // window has factors 0, which would shrink the picture to nothing).
    if (FlxG::get_scaleMode() && FlxG::get_scaleMode()->scale) FlxG::get_scaleMode()->scale->set(1, 1);
    camera->onResize();
    camera->flash(0xFFFFFFFFu, 1000);  // an effect drawn over every frame
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    for (uint32_t c : colours) {
      auto g = make<FlxGraphic>(nullptr, platform::BitmapData::create(16, 16, true, c));
      auto f = make<FlxFrame>(g);
      f->set_frame(FlxRect::get(0, 0, 16, 16));
      graphics.push_back(g);
      frames.push_back(f);
    }
    // A strip of 17 × 2 vertices: 32 triangles.
    for (int i = 0; i <= 16; ++i) {
      meshVertices.insert(meshVertices.end(), {i * 4.0, 0, i * 4.0, 24});
      meshUv.insert(meshUv.end(), {i / 16.0, 0, i / 16.0, 1});
      if (i < 16) {
        const int32_t v = 2 * i;
        meshIndices.insert(meshIndices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
      }
    }
    picture = platform::BitmapData::create(1280, 720, true, 0);
  }

  void frame(int quads, double t) {
    CameraFrontEnd::lockCamera(*camera);
    const platform::ColorTransform tint(0.5, 1, 0.75, 1), fade(1, 1, 1, 0.5);
    for (int i = 0; i < quads; ++i) {
      const int run = i / 25;  // runs of 25 requests of equal state
      FlxMatrix m(1.5, 0, 0, 1.5, std::fmod(i * 37 + t, 1260.0), (i * 53) % 700);
      camera->drawPixels(frames[run % 4].get(), nullptr, m, run % 3 == 1 ? &tint : &fade,
                         run % 5 == 4 ? std::optional(platform::BlendMode::ADD) : std::nullopt);
      if (i % 50 == 49) {
        at->set(std::fmod(i * 11 + t, 1200.0), (i * 7) % 680);
        camera->drawTriangles(graphics[run % 4].get(), meshVertices, meshIndices, meshUv, {}, at.get());
      }
    }
    camera->render();
    camera->drawFX();
    picture->draw(*camera->flashSprite);
  }
};

void BM_CameraFrame(benchmark::State& state) {
  platform::GLRenderer* gl = platform::GLRenderer::shared();
  if (!gl) {
    state.SkipWithError("no GL context");
    return;
  }
  CameraScene scene;
  const int quads = static_cast<int>(state.range(0));
  double t = 0;
  for (int i = 0; i < 5; ++i) scene.frame(quads, t += 1);
  long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.frame(quads, t += 1);
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocationCount() - before) / frames : 0;
  state.counters["gl_draw_calls"] = gl->lastStats().drawCalls;
  int items = 0;
  for (const FlxDrawBaseItem* it = scene.camera->_headOfDrawStack; it; it = it->next) ++items;
  state.counters["draw_items"] = items;
}
BENCHMARK(BM_CameraFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

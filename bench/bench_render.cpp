// Frame cost of drawing many textured, transformed quads through the
// display list: 100 000 quads from one shader fill, and 2 000 bitmap
// objects sharing one texture. Reports milliseconds per frame, draw calls
// per frame and heap allocations per frame once warm.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Shader.h"
#include "platform/Shape.h"
#include "platform/render/GLRenderer.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // the replaced operators pair malloc and free

// Every heap allocation in this program is counted. While a benchmark
// measures, each one is attributed by its nearest caller outside the C++
// library: this program (our code, linked in statically) or a shared
// library (the GL driver; the software rasteriser compiles shader variants
// with LLVM, which allocates).
static std::atomic<long long> gAllocations{0};
static long long gOurs = 0, gDriver = 0;
static bool gAttribute = false;
static thread_local bool tInside = false;

static void marker() {}

static void attribute() {
  if (!gAttribute || tInside) return;
  tInside = true;
  static Dl_info self;
  static bool selfKnown = dladdr(reinterpret_cast<void*>(&marker), &self) != 0;
  void* frames[10];
  int k = backtrace(frames, 10);
  bool ours = false;
  for (int i = 2; i < k; ++i) {  // 0: attribute, 1: operator new
    Dl_info info;
    if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
    if (std::strstr(info.dli_fname, "libstdc++")) continue;
    ours = selfKnown && info.dli_fbase == self.dli_fbase;
    break;
  }
  (ours ? gOurs : gDriver) += 1;
  tInside = false;
}

void* operator new(std::size_t n) {
  ++gAllocations;
  attribute();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  ++gAllocations;
  attribute();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace platform;

namespace {

void report(benchmark::State& state, Application& app, int64_t frames) {
  state.counters["draw_calls_per_frame"] = app.renderer().lastStats().drawCalls;
  state.counters["quads_per_frame"] = app.renderer().lastStats().quads;
  state.counters["our_allocs_per_frame"] = frames ? double(gOurs) / double(frames) : 0;
  state.counters["driver_allocs_per_frame"] = frames ? double(gDriver) / double(frames) : 0;
}

// Times `frame` (after three warm-up frames) and reports the counters.
template <class F>
void measure(benchmark::State& state, Application& app, F&& frame) {
  for (int i = 0; i < 3; ++i) frame();  // warm: textures, buffers, capacities
  gOurs = gDriver = 0;
  gAttribute = true;
  int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  gAttribute = false;
  report(state, app, frames);
}

Ref<Application> openWindow() {
  setenv("BT_HEADLESS", "1", 0);
  WindowAttributes a;
  a.hidden = true;
  return Application::create(a);
}

}  // namespace

static void BM_ShaderFillQuads(benchmark::State& state) {
  auto app = openWindow();
  if (!app) {
    state.SkipWithError("no GL window");
    return;
  }
  const int quads = static_cast<int>(state.range(0));
  auto shape = make<Shape>();
  app->stage().addChild(shape);
  auto texture = make<BitmapData>(256, 256, true, 0xFFFFFFFF);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) texture->setPixel32(x, y, 0xFF000000 | (x << 16) | (y << 8) | 0x80);
  auto shader = make<GraphicsShader>();
  shader->bitmap()->input = texture;
  std::vector<float> rects, transforms;
  std::vector<int> indices;
  for (int i = 0; i < 16; ++i) rects.insert(rects.end(), {float(i % 4 * 64), float(i / 4 * 64), 64, 64});
  for (int q = 0; q < quads; ++q) {
    indices.push_back(q % 16);
    double angle = q * 0.01, s = 0.1 + (q % 7) * 0.02;
    transforms.insert(transforms.end(), {float(std::cos(angle) * s), float(std::sin(angle) * s),
                                         float(-std::sin(angle) * s), float(std::cos(angle) * s),
                                         float(q % 1280), float((q / 1280) * 7 % 720)});
  }
  auto frame = [&]() {
    Graphics& g = shape->graphics();
    g.clear();
    g.beginShaderFill(shader);
    g.drawQuads(rects, indices, transforms);
    app->drawFrame();
    glFinish();
  };
  measure(state, *app, frame);
}
BENCHMARK(BM_ShaderFillQuads)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_BitmapObjects(benchmark::State& state) {
  auto app = openWindow();
  if (!app) {
    state.SkipWithError("no GL window");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  auto texture = make<BitmapData>(32, 32, true, 0xFF80C0FF);
  std::vector<Ref<Bitmap>> bitmaps;
  for (int i = 0; i < count; ++i) {
    auto b = make<Bitmap>(texture);
    b->setX(i % 1280);
    b->setY((i * 13) % 720);
    b->setRotation(i % 360);
    b->setAlpha(0.5 + (i % 2) * 0.5);
    app->stage().addChild(b);
    bitmaps.push_back(b);
  }
  auto frame = [&]() {
    for (size_t i = 0; i < bitmaps.size(); ++i) bitmaps[i]->setRotation(bitmaps[i]->rotation() + 1);
    app->runFrame();
    glFinish();
  };
  measure(state, *app, frame);
}
BENCHMARK(BM_BitmapObjects)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

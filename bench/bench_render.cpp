// bench-layer: platform
// Frame cost of the display-list renderer through the application's own
// frame path (enter-frame listeners, stage render to the window, buffer
// swap).
//
//   BM_BunnyMark/N    N display-list bitmaps of one 26 × 37 texture, all
//                     moving every frame (bouncing under gravity, moved by
//                     one enter-frame listener), N = 1 000, 5 000, 20 000.
//   BM_SteadyState    a mixed scene (moving bitmaps, tinted and faded
//                     containers, a blurred layer, a clipped sprite, vector
//                     shapes) that changes every frame but makes nothing new:
//                     GL objects made and heap allocations per frame, both
//                     meant to be 0.
//   BM_ShaderFillQuads 100 000 quads from one shader fill.
//   BM_Screenshot     saving the window's frame (1 000 bitmaps drawn) as a
//                     PNG file: read-back, encoding, writing.
//
// How to run (release build, a virtual X display with Mesa's llvmpipe,
// vsync off; the window is a real X11 window the size of the screen):
//
//   cmake --preset release && cmake --build --preset release -- -j4
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render
//
// Add --benchmark_repetitions=5 --benchmark_report_aggregates_only=true and
// quote medians on a busy machine. Without a display the program falls back
// to SDL's offscreen driver (EGL), which is not the frame path to quote.
//
// Every case first runs warm-up frames, so that the driver has compiled its
// shader variants (llvmpipe builds them with LLVM on first use) and the
// renderer has sized its buffers; the time column is then milliseconds per
// whole frame (wall clock, the rasteriser's threads included) and the CPU
// column the main thread's share. Beside them:
//   draw_calls, quads        of the last timed frame;
//   enter_frame_cpu_ms,      main-thread CPU time of the enter-frame
//   stage_render_cpu_ms      broadcast and of the stage render (walking the
//                            list, filling vertices, handing draw calls to
//                            the driver), medians over a few more frames: the
//                            display list's own cost, which the rasteriser's
//                            time would otherwise hide;
//   allocs_per_frame         every heap allocation of the process during the
//                            timed frames, per frame;
//   our_/driver_allocs_...   the same split by caller (this program's code or
//                            a shared library: Mesa, X11, SDL) over a few
//                            frames after the timed ones;
//   gl_objects_made          GL objects the renderer holds after the timed
//                            frames minus before them.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/BlurFilter.h"
#include "platform/Shader.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/render/GLRenderer.h"

// Every heap allocation of the program is counted (AllocationCount.h). While
// attribution is on (the counter's observer),
// each one is also charged to its nearest caller outside the C++ library:
// this program (our code, linked in statically) or a shared library (the
// driver; llvmpipe compiles shader variants with LLVM, which allocates).
// Attribution walks the stack, so it is never on while frames are timed.
static long long gOurs = 0, gDriver = 0;
static thread_local bool tInside = false;

static void marker() {}

static void attribute() {
  if (tInside) return;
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


using namespace platform;

namespace {

constexpr int kWarmupFrames = 30;
constexpr int kSplitFrames = 21;
constexpr int kAttributedFrames = 5;

Ref<Application> openWindow() {
  // A real X display (Xvfb) is the path to measure; the offscreen driver
  // only when there is none.
  if (!std::getenv("DISPLAY")) setenv("BT_HEADLESS", "1", 0);
  setenv("vblank_mode", "0", 0);  // Mesa: never wait for a vertical blank
  WindowAttributes a;
  a.width = 1280;
  a.height = 720;
  a.resizable = false;
  a.vsync = false;
  a.frameRate = 1000;
  return Application::create(a);
}

// Main-thread CPU time in milliseconds.
double threadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One application frame, waited for: the swap hands the frame to the
// driver, glFinish waits until it is drawn.
void runFrame(Application& app) {
  app.runFrame();
  glFinish();
}

// Runs warm-up frames, then the timed frames (`change` updates the scene
// before each), then a few frames taken apart, then a few with allocation
// attribution on, and reports the counters.
template <class F>
void measure(benchmark::State& state, Application& app, F&& change) {
  for (int i = 0; i < kWarmupFrames; ++i) {
    change();
    runFrame(app);
  }
  const int glBefore = app.renderer().liveObjects().total();
  const long long allocBefore = allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    change();
    runFrame(app);
    ++frames;
  }
  const long long allocs = allocationCount() - allocBefore;
  const int glMade = app.renderer().liveObjects().total() - glBefore;
  const GLRenderer::Stats stats = app.renderer().lastStats();

  // The display list's own share of a frame, in main-thread CPU time: the
  // enter-frame broadcast, and the stage render (walking the list, filling
  // the vertex buffer, handing the draw calls to the driver).
  std::vector<double> enterMs, drawMs;
  for (int i = 0; i < kSplitFrames; ++i) {
    change();
    double t0 = threadMs();
    app.stage().broadcastEnterFrame();
    double t1 = threadMs();
    app.drawFrame();
    double t2 = threadMs();
    glFinish();
    enterMs.push_back(t1 - t0);
    drawMs.push_back(t2 - t1);
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };

  gOurs = gDriver = 0;
  setAllocationObserver(&attribute);
  for (int i = 0; i < kAttributedFrames; ++i) {
    change();
    runFrame(app);
  }
  setAllocationObserver(nullptr);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["quads"] = stats.quads;
  state.counters["enter_frame_cpu_ms"] = median(enterMs);
  state.counters["stage_render_cpu_ms"] = median(drawMs);
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["our_allocs_per_frame"] = double(gOurs) / kAttributedFrames;
  state.counters["driver_allocs_per_frame"] = double(gDriver) / kAttributedFrames;
  state.counters["gl_objects_made"] = glMade;
}

// A 26 × 37 sprite image with transparent corners and a shaded body.
Ref<BitmapData> bunnyImage() {
  auto b = make<BitmapData>(26, 37, true, 0);
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 26; ++x) {
      double dx = (x - 12.5) / 13, dy = (y - 18) / 18.5;
      if (dx * dx + dy * dy > 1) continue;
      uint32_t shade = 0xA0 + (y * 3 + x) % 0x50;
      b->setPixel32(x, y, 0xFF000000u | (shade << 16) | (shade << 8) | 0xFF);
    }
  return b;
}

// Deterministic pseudo-random numbers in [0, 1).
struct Random {
  uint32_t s = 12345;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1 << 24);
  }
};

// Bouncing bitmaps moved by one enter-frame listener on the stage.
class Bunnies {
 public:
  Bunnies(Application& app, DisplayObjectContainer& parent, int count, double width, double height)
      : app_(app), maxX_(width - 26), maxY_(height - 37) {
    auto image = bunnyImage();
    bodies_.reserve(count);
    for (int i = 0; i < count; ++i) {
      Body body{make<Bitmap>(image), rng_.next() * maxX_, rng_.next() * maxY_, rng_.next() * 10,
                rng_.next() * 10 - 5};
      body.bitmap->setX(body.x);
      body.bitmap->setY(body.y);
      parent.addChild(body.bitmap);
      bodies_.push_back(std::move(body));
    }
    app_.stage().addEventListener(Event::ENTER_FRAME, Listener::fromCallable(this, [this](Event&) { step(); }));
  }
  ~Bunnies() {
    app_.stage().removeEventListener(Event::ENTER_FRAME, Listener::fromCallable(this, [](Event&) {}));
  }

 private:
  struct Body {
    Ref<Bitmap> bitmap;
    double x, y, vx, vy;
  };

  void step() {
    for (Body& b : bodies_) {
      b.x += b.vx;
      b.y += b.vy;
      b.vy += 0.75;
      if (b.x > maxX_) b.vx = -b.vx, b.x = maxX_;
      if (b.x < 0) b.vx = -b.vx, b.x = 0;
      if (b.y > maxY_) {
        b.vy *= -0.85;
        b.y = maxY_;
        if (rng_.next() > 0.5) b.vy -= rng_.next() * 6;
      }
      if (b.y < 0) b.vy = 0, b.y = 0;
      b.bitmap->setX(b.x);
      b.bitmap->setY(b.y);
    }
  }

  Application& app_;
  double maxX_, maxY_;
  Random rng_;
  std::vector<Body> bodies_;
};

}  // namespace

static void BM_BunnyMark(benchmark::State& state) {
  auto app = openWindow();
  if (!app) {
    state.SkipWithError("no GL window");
    return;
  }
  Bunnies bunnies(*app, app->root(), static_cast<int>(state.range(0)), 1280, 720);
  measure(state, *app, [] {});
}
BENCHMARK(BM_BunnyMark)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SteadyState(benchmark::State& state) {
  auto app = openWindow();
  if (!app) {
    state.SkipWithError("no GL window");
    return;
  }
  Sprite& root = app->root();
  // Plain moving bitmaps.
  Bunnies plain(*app, root, 500, 1280, 720);
  // Moving bitmaps inside a tinted, half-transparent container.
  auto tinted = make<Sprite>();
  tinted->setColorTransform(ColorTransform(1, 0.5, 0.5, 1, 20, 0, 0, 0));
  tinted->setAlpha(0.6);
  root.addChild(tinted);
  Bunnies inTint(*app, *tinted, 300, 1280, 720);
  // A blurred group (an offscreen layer and two filter passes a frame).
  auto blurred = make<Sprite>();
  blurred->setFilters({make<BlurFilter>(4, 4, 1)});
  blurred->setX(100);
  blurred->setY(100);
  root.addChild(blurred);
  Bunnies inBlur(*app, *blurred, 50, 300, 200);
  // A clipped, scrolling sprite with vector content.
  auto clipped = make<Sprite>();
  clipped->setScrollRect(Rectangle(0, 0, 200, 150));
  clipped->setX(900);
  clipped->setY(400);
  clipped->graphics().beginFill(0x3060A0, 1);
  clipped->graphics().drawRect(0, 0, 400, 300);
  clipped->graphics().endFill();
  root.addChild(clipped);
  // A turning shape with vector content.
  auto shape = make<Shape>();
  shape->graphics().beginFill(0xE0C040, 0.8);
  shape->graphics().drawCircle(0, 0, 40);
  shape->graphics().endFill();
  shape->setX(640);
  shape->setY(360);
  root.addChild(shape);
  int t = 0;
  measure(state, *app, [&] {
    ++t;
    clipped->setScrollRect(Rectangle(t % 200, (t / 2) % 150, 200, 150));
    shape->setRotation(t);
  });
}
BENCHMARK(BM_SteadyState)->Unit(benchmark::kMillisecond)->UseRealTime();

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
  measure(state, *app, [&] {
    Graphics& g = shape->graphics();
    g.clear();
    g.beginShaderFill(shader);
    g.drawQuads(rects, indices, transforms);
  });
}
BENCHMARK(BM_ShaderFillQuads)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Screenshot(benchmark::State& state) {
  auto app = openWindow();
  if (!app) {
    state.SkipWithError("no GL window");
    return;
  }
  Bunnies bunnies(*app, app->root(), 1000, 1280, 720);
  for (int i = 0; i < kWarmupFrames; ++i) runFrame(*app);
  const std::string path = "/tmp/bench_render_" + std::to_string(getpid()) + ".png";
  for (auto _ : state)
    if (!app->saveFrame(path)) state.SkipWithError("the frame was not saved");
  std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

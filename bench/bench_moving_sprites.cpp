// bench-layer: engine
// One scene, two ways: N animated sprites of 26 × 37 moving and bouncing
// under gravity in a 1280 × 720 window, drawn
//   platform  with the platform layer alone: one display-list `Bitmap` per
//             sprite, moved by one enter-frame listener, all showing the
//             same picture of a looped 4-picture animation;
//   engine    as a game uses the engine: an `FlxGame` whose state holds N
//             `FlxSprite`s of one 4-picture sheet, playing the same
//             animation, moving by velocity and acceleration and bouncing in
//             their own update, drawn by the default camera.
// Sizes N = 1, 100, 1 000, 2 000, 5 000, 20 000 (or --sizes=a,b,...).
//
// How to run (release build, a virtual X display with Mesa's llvmpipe,
// vsync off; the window is a real X11 window the size of the screen):
//
//   cmake --preset release && cmake --build --preset release -- -j4 bench_moving_sprites
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_moving_sprites
//
// Without a display it falls back to SDL's offscreen driver (BT_HEADLESS=1,
// Mesa through EGL). Options: --reps=R (runs of each path per size, the two
// paths alternating; default 3), --frames=F (timed frames per run; default
// 60), --sizes=LIST, --only=platform|engine (one path, for a profiler; the
// other's columns read 0), --logic-only (the engine's update and draw into
// its camera on a stage of no window, no GL: what a profiler that counts
// instructions can repeat).
//
// The engine's drawn cursor is hidden, as the platform scene has none.
//
// Each run opens its own window, draws warm-up frames (the driver compiles
// its shader variants on first use, buffers reach their size), then times F
// frames. Printed per size, medians over the runs:
//   frame_ms         wall-clock milliseconds per whole frame (enter-frame,
//                    stage render, buffer swap, glFinish: the rasteriser's
//                    threads included), the median frame of a run;
//   ratio            engine frame / platform frame;
//   update_ms,       main-thread CPU of the frame's logic: the platform's
//   draw_ms          listener (update only); the engine's update step and
//                    its draw pass (sprites into the camera, the camera's
//                    items into its canvas), split at the pre-draw signal;
//   render_ms        main-thread CPU of the stage render (walking the display
//                    list, filling vertices, handing draws to the driver);
//   cpu_us/sprite    (update_ms + draw_ms) / N in microseconds: what the
//                    sprites' own logic costs the main thread;
//   allocs/frame     heap allocations of the process per timed frame, once
//                    warm (goal 0).

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxBasePoint.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSpriteW = 26, kSpriteH = 37;
constexpr int kPictures = 4;         // pictures of the animation
constexpr double kAnimationFps = 12;  // pictures per second
constexpr double kStep = 0.017;        // one update step of 17 ms per frame
constexpr int kWarmupFrames = 40;
// Bounce rules in pixels per step, as bench_render's moving bitmaps have them.
constexpr double kGravity = 0.75, kBounce = 0.85, kKick = 6;

// With BT_BENCH_ALLOC_TRACES=N the first N allocations of the timed frames
// of --logic-only print their call stacks (see AllocationCount.h).

// Main-thread CPU time in milliseconds.
double threadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double wallMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Deterministic pseudo-random numbers in [0, 1).
struct Random {
  uint32_t s = 12345;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1 << 24);
  }
};

// Picture `k` of the animation: an oval body whose shade moves with k.
void paintPicture(platform::BitmapData& b, int left, int k) {
  for (int y = 0; y < kSpriteH; ++y)
    for (int x = 0; x < kSpriteW; ++x) {
      double dx = (x - 12.5) / 13, dy = (y - 18) / 18.5;
      if (dx * dx + dy * dy > 1) continue;
      uint32_t shade = 0xA0 + (y * 3 + x + k * 17) % 0x50;
      b.setPixel32(left + x, y, 0xFF000000u | (shade << 16) | (shade << 8) | 0xFF);
    }
}

Ref<platform::Application> openWindow() {
  if (!std::getenv("DISPLAY")) setenv("BT_HEADLESS", "1", 0);
  setenv("vblank_mode", "0", 0);  // Mesa: never wait for a vertical blank
  platform::WindowAttributes a;
  a.width = kWidth;
  a.height = kHeight;
  a.resizable = false;
  a.vsync = false;
  a.frameRate = 1000;
  return platform::Application::create(a);
}

struct RunResult {
  double frameMs = 0, updateMs = 0, drawMs = 0, renderMs = 0, allocsPerFrame = 0;
};

// Times `frames` frames of the running application; `before` runs before
// each frame. Then takes a few more frames apart: `logic` runs the frame's
// logic (the enter-frame broadcast) and returns its main-thread CPU as
// update and draw milliseconds, then the stage render is timed alone.
template <class Before, class Logic>
RunResult timeFrames(platform::Application& app, int frames, Before&& before, Logic&& logic) {
  auto frame = [&] {
    before();
    app.runFrame();
    glFinish();
  };
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  std::vector<double> wall, updates, draws, renders;
  wall.reserve(frames);
  const long long allocBefore = allocationCount();
  for (int i = 0; i < frames; ++i) {
    const double t0 = wallMs();
    frame();
    wall.push_back(wallMs() - t0);
  }
  const long long allocs = allocationCount() - allocBefore;
  for (int i = 0; i < 21; ++i) {
    before();
    const auto [update, draw] = logic();
    const double t0 = threadMs();
    app.drawFrame();
    renders.push_back(threadMs() - t0);
    glFinish();
    updates.push_back(update);
    draws.push_back(draw);
  }
  RunResult r;
  r.frameMs = median(wall);
  r.updateMs = median(updates);
  r.drawMs = median(draws);
  r.renderMs = median(renders);
  r.allocsPerFrame = double(allocs) / frames;
  return r;
}

// ---- the platform path

class PlatformScene {
 public:
  PlatformScene(platform::Application& app, int count) : app_(app) {
    for (int k = 0; k < kPictures; ++k) {
      auto b = platform::BitmapData::create(kSpriteW, kSpriteH, true, 0);
      paintPicture(*b, 0, k);
      pictures_.push_back(b);
    }
    maxX_ = kWidth - kSpriteW;
    maxY_ = kHeight - kSpriteH;
    bodies_.reserve(count);
    for (int i = 0; i < count; ++i) {
      Body body{make<platform::Bitmap>(pictures_[0]), rng_.next() * maxX_, rng_.next() * maxY_, rng_.next() * 10,
                rng_.next() * 10 - 5};
      body.bitmap->setX(body.x);
      body.bitmap->setY(body.y);
      app.root().addChild(body.bitmap);
      bodies_.push_back(std::move(body));
    }
    app.stage().addEventListener(platform::Event::ENTER_FRAME,
                                 platform::Listener::fromCallable(this, [this](platform::Event&) { step(); }));
  }
  ~PlatformScene() {
    app_.stage().removeEventListener(platform::Event::ENTER_FRAME,
                                     platform::Listener::fromCallable(this, [](platform::Event&) {}));
    for (Body& b : bodies_) app_.root().removeChild(b.bitmap.get());
  }

 private:
  struct Body {
    Ref<platform::Bitmap> bitmap;
    double x, y, vx, vy;
  };

  void step() {
    time_ += kStep;
    const int picture = static_cast<int>(time_ * kAnimationFps) % kPictures;
    const bool turn = picture != picture_;
    picture_ = picture;
    for (Body& b : bodies_) {
      b.x += b.vx;
      b.y += b.vy;
      b.vy += kGravity;
      if (b.x > maxX_) b.vx = -b.vx, b.x = maxX_;
      if (b.x < 0) b.vx = -b.vx, b.x = 0;
      if (b.y > maxY_) {
        b.vy *= -kBounce;
        b.y = maxY_;
        if (rng_.next() > 0.5) b.vy -= rng_.next() * kKick;
      }
      if (b.y < 0) b.vy = 0, b.y = 0;
      b.bitmap->setX(b.x);
      b.bitmap->setY(b.y);
      if (turn) b.bitmap->setBitmapData(pictures_[picture]);
    }
  }

  platform::Application& app_;
  std::vector<Ref<platform::BitmapData>> pictures_;
  std::vector<Body> bodies_;
  double maxX_, maxY_;
  double time_ = 0;
  int picture_ = 0;
  Random rng_;
};

RunResult runPlatform(int count, int frames) {
  auto app = openWindow();
  if (!app) return {};
  RunResult r;
  {
    PlatformScene scene(*app, count);
    r = timeFrames(*app, frames, [] {}, [&] {
      const double t0 = threadMs();
      app->stage().broadcastEnterFrame();
      return std::pair(threadMs() - t0, 0.0);
    });
  }
  return r;
}

// ---- the engine path

double gDrawStart = 0, gDrawEnd = 0;
void onPreDraw() { gDrawStart = threadMs(); }
void onPostDraw() { gDrawEnd = threadMs(); }

// A sprite that bounces off the window's edges after its motion step.
class Bunny : public FlxSprite {
 public:
  Bunny(double x, double y, Random& rng) : FlxSprite(x, y), rng_(rng) {}
  void update(double elapsed) override {
    FlxSprite::update(elapsed);
    const double maxX = kWidth - kSpriteW, maxY = kHeight - kSpriteH;
    if (get_x() > maxX) velocity->set_x(-velocity->get_x()), set_x(maxX);
    if (get_x() < 0) velocity->set_x(-velocity->get_x()), set_x(0);
    if (get_y() > maxY) {
      velocity->set_y(velocity->get_y() * -kBounce);
      set_y(maxY);
      if (rng_.next() > 0.5) velocity->set_y(velocity->get_y() - rng_.next() * kKick / kStep);
    }
    if (get_y() < 0) velocity->set_y(0), set_y(0);
  }

 private:
  Random& rng_;
};

class BunnyState : public FlxState {
 public:
  explicit BunnyState(int count) : count_(count) {}
  void create() override {
    FlxState::create();
    auto sheet = platform::BitmapData::create(kSpriteW * kPictures, kSpriteH, true, 0);
    for (int k = 0; k < kPictures; ++k) paintPicture(*sheet, k * kSpriteW, k);
    Ref<FlxGraphic> graphic = FlxG::bitmap->add(sheet, false, nullptr);
    std::vector<int32_t> pictures;
    for (int k = 0; k < kPictures; ++k) pictures.push_back(k);
    const double maxX = kWidth - kSpriteW, maxY = kHeight - kSpriteH;
    for (int i = 0; i < count_; ++i) {
      auto b = make<Bunny>(rng_.next() * maxX, rng_.next() * maxY, rng_);
      b->loadGraphic(graphic, true, kSpriteW, kSpriteH);
      b->animation->add("run", pictures, kAnimationFps, true);
      b->animation->play(std::string("run"));
      b->velocity->set(rng_.next() * 10 / kStep, (rng_.next() * 10 - 5) / kStep);
      b->acceleration->set(0, kGravity / (kStep * kStep));
      add(b);
    }
  }

 private:
  int count_;
  Random rng_;
};

// The engine's classes set up and a game of `count` sprites started on
// `parent`, reading `clock`, one update step of 17 ms per frame, with the
// draw signals timing its draw pass. `FlxG::shutdown` ends it.
Ref<FlxGame> startGame(platform::DisplayObjectContainer& parent, int count, int32_t& clock) {
  FlxBasePoint::initClass();
  FlxRect::initClass();
  FlxObject::initClass();
  FlxG::initClass();
  auto game = make<FlxGame>(kWidth, kHeight, [count] { return make<BunnyState>(count); }, 60, 60, true);
  game->getTimer = [&clock] { return clock; };
  parent.addChild(game);
  FlxG::fixedTimestep = false;
  // The platform scene draws no cursor; neither does this one (as the song
  // screen, where sprites are many, hides it).
  FlxG::get_mouse()->set_visible(false);
  FlxG::signals->preDraw->add(&onPreDraw);
  FlxG::signals->postDraw->add(&onPostDraw);
  return game;
}

RunResult runEngine(int count, int frames) {
  auto app = openWindow();
  if (!app) return {};
  RunResult r;
  {
    int32_t clock = 1000;
    Ref<FlxGame> game = startGame(app->root(), count, clock);
    r = timeFrames(
        *app, frames, [&] { clock += 17; },
        [&] {
          gDrawStart = gDrawEnd = 0;
          const double t0 = threadMs();
          app->stage().broadcastEnterFrame();
          return std::pair(gDrawStart - t0, gDrawEnd - gDrawStart);
        });
    app->root().removeChild(game.get());
    game = nullptr;
  }
  FlxG::shutdown();
  return r;
}

// The engine path's logic alone, on a stage of no window: the sprites'
// update and their draw into the camera, no GL. Repeatable under a
// profiler that counts instructions.
RunResult runEngineLogic(int count, int frames) {
  RunResult r;
  {
    int32_t clock = 1000;
    auto stage = make<platform::Stage>(kWidth, kHeight);
    Ref<FlxGame> game = startGame(*stage, count, clock);
    std::vector<double> updates, draws;
    for (int i = 0; i < kWarmupFrames + frames; ++i) {
      clock += 17;
      if (i == kWarmupFrames) {
        if (const char* n = std::getenv("BT_BENCH_ALLOC_TRACES")) traceAllocationStacks(std::atoi(n));
      }
      const long long before = allocationCount();
      const double t0 = threadMs();
      stage->broadcastEnterFrame();
      if (i < kWarmupFrames) continue;
      r.allocsPerFrame += double(allocationCount() - before) / frames;
      updates.push_back(gDrawStart - t0);
      draws.push_back(gDrawEnd - gDrawStart);
    }
    traceAllocationStacks(0);
    r.updateMs = median(updates);
    r.drawMs = median(draws);
    stage->removeChild(game.get());
  }
  FlxG::shutdown();
  return r;
}

std::vector<int> parseSizes(const char* s) {
  std::vector<int> out;
  while (*s) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s) break;
    if (v > 0) out.push_back(static_cast<int>(v));
    s = *end == ',' ? end + 1 : end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 3, frames = 60;
  bool platformPath = true, enginePath = true, logicOnly = false;
  std::vector<int> sizes = {1, 100, 1000, 2000, 5000, 20000};
  for (int i = 1; i < argc; ++i) {
    if (!std::strncmp(argv[i], "--reps=", 7)) reps = std::max(1, std::atoi(argv[i] + 7));
    else if (!std::strncmp(argv[i], "--frames=", 9)) frames = std::max(1, std::atoi(argv[i] + 9));
    else if (!std::strncmp(argv[i], "--sizes=", 8)) sizes = parseSizes(argv[i] + 8);
    else if (!std::strcmp(argv[i], "--only=platform")) enginePath = false;
    else if (!std::strcmp(argv[i], "--only=engine")) platformPath = false;
    else if (!std::strcmp(argv[i], "--logic-only")) logicOnly = true;
    else {
      std::fprintf(stderr, "usage: %s [--reps=R] [--frames=F] [--sizes=N,N,...] [--only=platform|engine] [--logic-only]\n", argv[0]);
      return 2;
    }
  }
  if (logicOnly) {
    std::printf("engine logic on a stage of no window, %d runs, %d frames per run\n", reps, frames);
    std::printf("%6s | %9s %9s %13s %9s\n", "N", "update_ms", "draw_ms", "cpu_us/sprite", "allocs");
    for (int n : sizes) {
      std::vector<double> u, d, a;
      for (int r = 0; r < reps; ++r) {
        const RunResult x = runEngineLogic(n, frames);
        u.push_back(x.updateMs), d.push_back(x.drawMs), a.push_back(x.allocsPerFrame);
      }
      const double mu = median(u), md = median(d);
      std::printf("%6d | %9.3f %9.3f %13.3f %9.2f\n", n, mu, md, (mu + md) * 1000 / n, median(a));
      std::fflush(stdout);
    }
    return 0;
  }
  std::printf("display: %s, %d runs per path and size (paths alternating), %d timed frames per run\n",
              std::getenv("DISPLAY") ? "X11" : "offscreen (EGL)", reps, frames);
  std::printf("%6s | %9s %9s %6s | %9s %9s %9s %9s %13s | %9s %9s %13s\n", "N", "platform", "engine", "ratio",
              "eng_upd", "eng_draw", "eng_rend", "plat_rend", "cpu_us/sprite", "plat_upd", "allocs:p", "allocs:e");
  for (int n : sizes) {
    std::vector<RunResult> plat, eng;
    for (int r = 0; r < reps; ++r) {
      // Alternate which path goes first, so neither always follows the other.
      for (int k = 0; k < 2; ++k) {
        if ((k == r % 2) && platformPath) plat.push_back(runPlatform(n, frames));
        if ((k != r % 2) && enginePath) eng.push_back(runEngine(n, frames));
      }
    }
    auto med = [](const std::vector<RunResult>& v, double RunResult::*f) {
      std::vector<double> x;
      for (const RunResult& r : v) x.push_back(r.*f);
      return median(x);
    };
    const double pf = med(plat, &RunResult::frameMs), ef = med(eng, &RunResult::frameMs);
    const double eu = med(eng, &RunResult::updateMs), ed = med(eng, &RunResult::drawMs);
    std::printf("%6d | %9.2f %9.2f %6.2f | %9.3f %9.3f %9.3f %9.3f %13.3f | %9.3f %9.2f %13.2f\n", n, pf, ef,
                pf > 0 ? ef / pf : 0, eu, ed, med(eng, &RunResult::renderMs), med(plat, &RunResult::renderMs),
                (eu + ed) * 1000 / n, med(plat, &RunResult::updateMs), med(plat, &RunResult::allocsPerFrame),
                med(eng, &RunResult::allocsPerFrame));
    std::fflush(stdout);
  }
  return 0;
}

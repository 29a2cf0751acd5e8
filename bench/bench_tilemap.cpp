// bench-layer: engine
// A 1 000 x 1 000 sheet tile map of 16 px tiles (a 16 000 px square world):
//   TilemapDraw      the map drawn into one 1280 x 720 camera that pans
//                    over it (the camera's whole frame: lock, the map's
//                    draw, render), beside
//   SpritesDraw      the same tiles of the area the camera pans over
//                    (200 x 200 tiles, 3200 px square) drawn as one sprite
//                    per tile, under the same pan;
//   Collide          2 000 sprites moving over a map of walls (every eighth
//                    column, each with a gap), each frame's update
//                    then the engine's collision test of the group against
//                    the map (the quad tree, the separation and the map's
//                    per-tile test);
//   Route            a route from one corner to the other through those
//                    walls, by the map's shared pathfinder, straight
//                    moves only and with diagonals at double cost.
// The time column is milliseconds per frame (per route for Route);
// allocs_per_frame counts heap allocations per frame once warm.
//
//   cmake --preset release && cmake --build --preset release --target bench_tilemap
//   build/release/bench/bench_tilemap

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/math/FlxRect.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace {

constexpr int kSide = 1000;
constexpr int kTile = 16;
constexpr int kRegion = 200;  // tiles of the area the camera pans over

// Eight tiles of distinct colours.
FlxGraphicSource sheet() {
  auto bmp = platform::BitmapData::create(8 * kTile, kTile, true, 0);
  for (int i = 0; i < 8; ++i)
    bmp->fillRect(platform::Rectangle(i * kTile, 0, kTile, kTile), 0xFF000000u | (0x1F3F5Fu * (i + 1)));
  return FlxGraphicSource(bmp);
}

// Values 1 to 7, with 0 (empty) on a tenth of the tiles.
std::vector<int32_t> scenery() {
  FlxRandom random(99);
  std::vector<int32_t> data(kSide * kSide);
  for (int32_t& v : data) v = random.bool_(10) ? 0 : random.int_(1, 7);
  return data;
}

// Walls every 8 columns, each with one gap, on an otherwise empty map.
std::vector<int32_t> walls() {
  FlxRandom random(7);
  std::vector<int32_t> data(kSide * kSide, 0);
  for (int x = 4; x < kSide; x += 8) {
    const int gap = random.int_(0, kSide - 1);
    for (int y = 0; y < kSide; ++y)
      if (y != gap) data[static_cast<size_t>(y * kSide + x)] = 1;
  }
  return data;
}

struct TileScene : EngineBench {
  Ref<FlxSheetTilemap> map = make<FlxSheetTilemap>();
  TileScene() { map->loadMapFromArray(scenery(), kSide, kSide, sheet()); }
  ~TileScene() { map->destroy(); }
};

// The camera's pan: over the area of kRegion x kRegion tiles.
void pan(FlxCamera& camera, long long frame) {
  const double k = static_cast<double>(frame);
  camera.scroll->set(960 + 900 * std::sin(k * 0.013), 1240 + 1200 * std::cos(k * 0.017));
}

void BM_TilemapDraw(benchmark::State& state) {
  TileScene scene;
  long long frame = 0;
  auto drawFrame = [&] {
    CameraFrontEnd::lockCamera(*scene.camera);
    pan(*scene.camera, frame++);
    scene.map->draw();
    scene.camera->render();
  };
  // Warm over a whole period of the pan: the camera's batch reaches the
  // size of the fullest view.
  for (int i = 0; i < 500; ++i) drawFrame();
  countFrameAllocations(state, drawFrame);
  reportDrawStack(state, *scene.camera);
}
BENCHMARK(BM_TilemapDraw)->Unit(benchmark::kMillisecond);

void BM_SpritesDraw(benchmark::State& state) {
  TileScene scene;
  auto sprites = make<FlxTypedGroup<FlxSprite>>();
  for (int y = 0; y < kRegion; ++y)
    for (int x = 0; x < kRegion; ++x) {
      const int32_t v = scene.map->getTile(x, y);
      if (v == 0) continue;
      auto s = make<FlxSprite>(x * kTile, y * kTile);
      s->set_frames(scene.map->get_frames());
      s->animation->set_frameIndex(v);
      sprites->add(s);
    }
  state.counters["sprites"] = sprites->length;
  long long frame = 0;
  auto drawFrame = [&] {
    CameraFrontEnd::lockCamera(*scene.camera);
    pan(*scene.camera, frame++);
    sprites->draw();
    scene.camera->render();
  };
  for (int i = 0; i < 500; ++i) drawFrame();
  countFrameAllocations(state, drawFrame);
  reportDrawStack(state, *scene.camera);
  sprites->destroy();
}
BENCHMARK(BM_SpritesDraw)->Unit(benchmark::kMillisecond);

void BM_Collide(benchmark::State& state) {
  EngineBench engine;
  auto map = make<FlxSheetTilemap>();
  map->loadMapFromArray(walls(), kSide, kSide, sheet());
  FlxG::worldBounds->set(-10, -10, kSide * kTile + 20, kSide * kTile + 20);
  FlxRandom random(5);
  auto sprites = make<FlxTypedGroup<FlxSprite>>();
  for (int i = 0; i < 2000; ++i) {
    auto s = make<FlxSprite>(random.float_(0, kSide * kTile - 16), random.float_(0, kSide * kTile - 16));
    s->makeGraphic(10, 10, 0xFFFF0000u);
    s->velocity->set(random.float_(-200, 200), random.float_(-200, 200));
    s->elasticity = 1;  // bounces off the walls, so that they keep hitting them
    sprites->add(s);
  }
  // Counts the pairs the separation moved apart: sprites that hit a wall.
  long long hits = 0, frames = 0;
  const FlxOverlapNotify counted = [&hits](FlxBasic*, FlxBasic*) { ++hits; };
  auto step = [&] {
    FlxG::elapsed = 1.0 / 60;
    sprites->update(FlxG::elapsed);
    FlxG::collide(sprites.get(), map.get(), counted);
    ++frames;
  };
  for (int i = 0; i < 3; ++i) step();
  hits = frames = 0;
  countFrameAllocations(state, step);
  state.counters["hits_per_frame"] = frames ? double(hits) / double(frames) : 0;
  sprites->destroy();
  map->destroy();
}
BENCHMARK(BM_Collide)->Unit(benchmark::kMillisecond);

void BM_Route(benchmark::State& state) {
  EngineBench engine;
  auto map = make<FlxSheetTilemap>();
  map->loadMapFromArray(walls(), kSide, kSide, {}, kTile, kTile);
  const int32_t policy = static_cast<int32_t>(state.range(0));
  size_t points = 0;
  const long long before = allocationCount();
  long long routes = 0;
  for (auto _ : state) {
    auto route = map->findPath(FlxPoint::weak(8, 8), FlxPoint::weak(kSide * kTile - 8, kSide * kTile - 8),
                               FlxPathSimplifier::NONE(), policy);
    points = route ? route->size() : 0;
    benchmark::DoNotOptimize(points);
    ++routes;
  }
  state.counters["route_points"] = static_cast<double>(points);
  state.counters["allocs_per_route"] = routes ? double(allocationCount() - before) / double(routes) : 0;
  map->destroy();
}
BENCHMARK(BM_Route)
    ->Arg(FlxDiagonalPolicy::ORTHOGONAL_ONLY)
    ->Arg(FlxDiagonalPolicy::DIAGONAL_DOUBLE_COST)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

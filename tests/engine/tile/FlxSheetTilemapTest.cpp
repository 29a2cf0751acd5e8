// The sheet tile map: tile sizes and tile objects from its sheet, the
// properties of tiles, world coordinates and points, rays, and which tiles
// its drawing queues on a camera.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TileTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxPoint.h"
#include "engine/tile/FlxMapTile.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"
#include "tests/fixtures/ErrorText.h"
#include "tests/fixtures/TraceCapture.h"

using namespace tiletest;

namespace {

// A strip of `count` tiles of `size` pixels.
FlxGraphicSource strip(int count, int size) {
  return FlxGraphicSource(platform::BitmapData::create(count * size, size, true, 0xFF808080u));
}

class FlxSheetTilemapTest : public TileMapTest {
 protected:
  // 8 x 6 tiles of 10 px at (100, 50): a wall in column 4 from row 1 to
  // row 4, and a block at (6, 0).
  Ref<FlxSheetTilemap> walled() {
    auto map = make<FlxSheetTilemap>();
    std::vector<int32_t> data(48, 0);
    for (int r = 1; r <= 4; ++r) data[static_cast<size_t>(r * 8 + 4)] = 1;
    data[6] = 1;
    map->loadMapFromArray(data, 8, 6, strip(2, 10));
    map->setPosition(100, 50);
    return map;
  }
};

}  // namespace

TEST_F(FlxSheetTilemapTest, TileSizeAndTileObjectsComeFromTheSheet) {
  auto map = make<FlxSheetTilemap>();
  // A 64 x 16 strip cuts into four 16 x 16 tiles; the map is 3 x 2 of them.
  map->loadMapFromCSV("0,1,2\n3,0,1", strip(4, 16));
  EXPECT_EQ(map->get_tileWidth(), 16);
  EXPECT_EQ(map->get_tileHeight(), 16);
  EXPECT_EQ(map->get_width(), 48);
  EXPECT_EQ(map->get_height(), 32);
  ASSERT_EQ(map->_tileObjects.size(), 4u);
  // Collision from index 1 on, drawing from index 1 on.
  EXPECT_EQ(map->getTileCollisions(0), FlxObject::NONE);
  for (int32_t v = 1; v < 4; ++v) EXPECT_EQ(map->getTileCollisions(v), FlxObject::ANY) << v;
  auto* tile = dynamic_cast<FlxMapTile*>(map->_tileObjects[2].get());
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->index, 2);
  EXPECT_EQ(tile->tilemap.get(), map.get());
  EXPECT_EQ(tile->get_width(), 16);
  EXPECT_TRUE(tile->get_immovable());
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{0, 1, 1, 1, 0, 1}));

  // Other indices: collision from 2, drawing from 3.
  map->loadMapFromCSV("0,1,2\n3,0,1", strip(4, 16), 0, 0, FlxTilemapAutoTiling::OFF, 0, 3, 2);
  EXPECT_EQ(map->getTileCollisions(1), FlxObject::NONE);
  EXPECT_EQ(map->getTileCollisions(2), FlxObject::ANY);
  EXPECT_FALSE(map->_tileObjects[2]->get_visible());
  EXPECT_TRUE(map->_tileObjects[3]->get_visible());
  // Every value in the map has an object, up to the limit: a huge value in
  // a map from content makes no more than MAX_TILE_OBJECTS.
  map->loadMapFromCSV("9,1", strip(4, 16), 0, 0, FlxTilemapAutoTiling::OFF, 2);
  EXPECT_EQ(map->_tileObjects.size(), 10u);
  map->loadMapFromCSV("1000000000,1", strip(4, 16));
  EXPECT_EQ(map->_tileObjects.size(), static_cast<size_t>(FlxSheetTilemap::MAX_TILE_OBJECTS));
  EXPECT_EQ(map->getTileCollisions(1000000000), FlxObject::NONE);
  // Sizes given override the strip's, and a map without a graphic keeps
  // them and still collides.
  map->loadMapFromCSV("1,1", {}, 8, 4);
  EXPECT_EQ(map->get_width(), 16);
  EXPECT_EQ(map->get_height(), 4);
  EXPECT_EQ(map->getTileCollisions(1), FlxObject::ANY);
  EXPECT_FALSE(map->get_frames());
  // A graphic that cannot be had is told, and the map draws nothing.
  TraceCapture traces;
  map->loadMapFromCSV("1,1", FlxGraphicSource(std::string("no/such/image.png")), 8, 8);
  EXPECT_TRUE(traces.mentions("the tile graphic could not be loaded"));
  EXPECT_FALSE(map->get_graphic());
}

TEST_F(FlxSheetTilemapTest, TileProperties) {
  auto map = make<FlxSheetTilemap>();
  map->loadMapFromCSV("0,1,2,3,4,5", strip(6, 8));
  ASSERT_EQ(map->_tileObjects.size(), 6u);
  // A range of 0 counts as 1.
  map->setTileProperties(5, FlxObject::UP, Dynamic(), Dynamic(), 0);
  EXPECT_EQ(map->getTileCollisions(5), FlxObject::UP);
  EXPECT_EQ(map->getTileCollisions(4), FlxObject::ANY);
  EXPECT_EQ(errorText([&] { map->setTileProperties(5, FlxObject::ANY, Dynamic(), Dynamic(), 2); }),
            "Index 7 exceeds the maximum tile index of 6. Please verify the Tile (5) and Range (2) parameters.");
  EXPECT_EQ(errorText([&] { map->setTileProperties(-2, FlxObject::NONE); }),
            "Index -2 is below the first tile index of 0. Please verify the Tile (-2) and Range (1) parameters.");
  // Nothing changed by the refused calls.
  EXPECT_EQ(map->getTileCollisions(5), FlxObject::UP);
  EXPECT_EQ(map->getTileCollisions(0), FlxObject::NONE);
  map->setTileProperties(1, FlxObject::NONE, Dynamic(), Dynamic(), 3);
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{0, 0, 0, 0, 1, 1}));
  // Loading again makes new tile objects with the loaded indices.
  map->loadMapFromCSV("0,1,2,3,4,5", strip(6, 8));
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
}

TEST_F(FlxSheetTilemapTest, WorldCoordinatesAndPoints) {
  auto map = walled();
  struct Probe {
    double x, y;
    int32_t index;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (Probe p : {Probe{105, 55, 0}, Probe{179.9, 109.9, 47}, Probe{145, 75, 20}, Probe{100, 50, 0},
                  Probe{99.9, 55, -1}, Probe{180, 55, -1}, Probe{105, 110, -1}, Probe{nan, 60, -1}}) {
    auto point = FlxPoint::weak(p.x, p.y);
    EXPECT_EQ(map->getTileIndexByCoords(point), p.index) << p.x << "," << p.y;
    EXPECT_TRUE(point->_inPool);  // a weak point goes back
  }
  auto centre = map->getTileCoordsByIndex(47);
  EXPECT_EQ(centre->get_x(), 175);
  EXPECT_EQ(centre->get_y(), 105);
  auto corner = map->getTileCoordsByIndex(47, false);
  EXPECT_EQ(corner->get_x(), 170);
  EXPECT_EQ(corner->get_y(), 100);
  EXPECT_FALSE(map->getTileCoordsByIndex(48));
  EXPECT_FALSE(map->getTileCoordsByIndex(-1));

  // Points: in world space, and in screen space under a scrolled camera,
  // which moves the point into the world in place.
  EXPECT_TRUE(map->overlapsPoint(FlxPoint::weak(145, 75)));
  EXPECT_FALSE(map->overlapsPoint(FlxPoint::weak(125, 75)));
  EXPECT_FALSE(map->overlapsPoint(FlxPoint::weak(0, 0)));
  auto camera = make<FlxCamera>(0, 0, 200, 200);
  camera->scroll->set(-10, -20);
  auto onScreen = FlxPoint::get(135, 55);
  EXPECT_TRUE(map->overlapsPoint(onScreen, true, camera.get()));
  EXPECT_EQ(onScreen->get_x(), 145);
  EXPECT_EQ(onScreen->get_y(), 75);
  EXPECT_TRUE(map->tileAtPointAllowsCollisions(FlxPoint::weak(161, 51)));
}

TEST_F(FlxSheetTilemapTest, RaysStopAtTheFirstCollidingTile) {
  auto map = walled();
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    bool free;
    double hitX, hitY;  // where the segment enters the first colliding tile
    bool stepFree;      // tested at points: an end on a tile's edge lies in it
  };
  const Case cases[] = {
      {"across the wall", 105, 75, 175, 75, false, 140, 75, false},
      {"back across the wall", 175, 75, 105, 75, false, 150, 75, false},
      {"along row 0, short of the block", 105, 55, 155, 55, true, 0, 0, true},
      {"along row 0 into the block", 105, 55, 165, 55, false, 160, 55, false},
      {"ending on the block's edge", 105, 55, 160, 55, true, 0, 0, false},
      {"down column 2", 125, 55, 125, 105, true, 0, 0, true},
      {"diagonal into the wall at a corner", 105, 55, 175, 105, false, 140, 80, false},
      {"from outside the map into the block", 20, 55, 165, 55, false, 160, 55, false},
      {"outside the map", 0, 0, 50, 200, true, 0, 0, true},
      {"starting inside the wall", 145, 75, 125, 75, false, 145, 75, false},
      {"beside the wall", 155, 65, 155, 95, true, 0, 0, true},
  };
  for (const Case& c : cases) {
    auto hit = FlxPoint::get(-1, -1);
    EXPECT_EQ(map->ray(FlxPoint::weak(c.x0, c.y0), FlxPoint::weak(c.x1, c.y1), hit), c.free) << c.name;
    if (!c.free) {
      EXPECT_NEAR(hit->get_x(), c.hitX, 1e-9) << c.name;
      EXPECT_NEAR(hit->get_y(), c.hitY, 1e-9) << c.name;
    }
    // In steps: the first point found lies in a colliding tile.
    auto stepHit = FlxPoint::get(-1, -1);
    EXPECT_EQ(map->rayStep(FlxPoint::weak(c.x0, c.y0), FlxPoint::weak(c.x1, c.y1), stepHit, 4), c.stepFree)
        << c.name;
    if (!c.stepFree) {
      EXPECT_TRUE(map->overlapsPoint(stepHit)) << c.name;
    }
  }
  // Not a pair of finite points: not known to be free.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(map->ray(FlxPoint::weak(105, 55), FlxPoint::weak(inf, 55)));
  EXPECT_FALSE(map->rayStep(FlxPoint::weak(std::nan(""), 55), FlxPoint::weak(150, 55)));
  // Any resolution ends: far too fine or none at all.
  EXPECT_FALSE(map->rayStep(FlxPoint::weak(105, 75), FlxPoint::weak(175, 75), nullptr, 1e12));
  EXPECT_FALSE(map->rayStep(FlxPoint::weak(105, 75), FlxPoint::weak(175, 75), nullptr, -3));
}

TEST_F(FlxSheetTilemapTest, DrawingQueuesOnlyTheTilesInTheView) {
  FlxG::renderTile = true;
  FlxG::renderBlit = false;
  bt_test::useUnitScaleMode();
  auto camera = make<FlxCamera>(0, 0, 64, 48);
  // A 1000 x 1000 map of 16 px tiles, every tile drawn but those of value 0
  // on the map's diagonal.
  auto map = make<FlxSheetTilemap>();
  std::vector<int32_t> data(1000 * 1000, 2);
  for (int i = 0; i < 1000; ++i) data[static_cast<size_t>(i * 1000 + i)] = 0;
  map->loadMapFromArray(data, 1000, 1000, strip(3, 16));
  map->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera}));
  struct Case {
    double scrollX, scrollY;
    int quads;
  };
  // Scrolled to a whole tile: 4 x 3 tiles. Half a tile on: 5 x 4. The
  // diagonal's empty tiles inside the view are not drawn.
  const Case cases[] = {{0, 0, 12 - 3}, {8, 8, 20 - 4}, {16 * 500, 16 * 300, 12}, {-32, -32, 2 * 1 - 1},
                        {16 * 998, 16 * 998, 2 * 2 - 2 + 0}};
  for (const Case& c : cases) {
    bt_test::beginCameraFrame(*camera);
    camera->scroll->set(c.scrollX, c.scrollY);
    map->draw();
    EXPECT_EQ(bt_test::drawCount(*camera), c.quads) << c.scrollX << "," << c.scrollY;
    EXPECT_LE(bt_test::drawItemCount(*camera), 1);  // one graphic: one batch
  }
  // The quads show the tile's frame where the tile lies on the camera.
  bt_test::beginCameraFrame(*camera);
  camera->scroll->set(8, 8);
  map->draw();
  const bt_test::QueuedQuad first = bt_test::queuedQuads(*camera).front();
  EXPECT_TRUE(bt_test::drewFrame(first, map->get_frames()->frames[2].get()));
  EXPECT_EQ(first.matrix.tx, 16 - 8);  // tile (1, 0): the diagonal's (0, 0) is empty
  EXPECT_EQ(first.matrix.ty, -8);
}

TEST_F(FlxSheetTilemapTest, ReachableByName) {
  Ref<Object> made = Reflect::createInstance("engine.tile.FlxSheetTilemap");
  const Dynamic map(made.get());
  auto sheet = platform::BitmapData::create(32, 16, true, 0xFFFFFFFFu);
  const Dynamic args[] = {Dynamic("0,1\n1,0"), Dynamic(sheet.get())};
  Reflect::callMethod(map, "loadMapFromCSV", Args(args, 2));
  EXPECT_EQ(Reflect::field(map, "tileWidth").asInt(), 16);
  EXPECT_EQ(Reflect::field(map, "width").asNumber(), 32);
  const Dynamic at[] = {Dynamic(FlxPoint::weak(20, 4).get())};
  EXPECT_TRUE(Reflect::callMethod(map, "overlapsPoint", Args(at, 1)).asBool());
  const Dynamic cell[] = {Dynamic(0), Dynamic(1)};
  EXPECT_TRUE(Reflect::callMethod(map, "solidAt", Args(cell, 2)).asBool());
  // A tile's callback and filter by name.
  int calls = 0;
  const Dynamic props[] = {Dynamic(1), Dynamic(FlxObject::ANY), Dynamic::function([&](Args) -> Dynamic {
                             ++calls;
                             return Dynamic();
                           })};
  Reflect::callMethod(map, "setTileProperties", Args(props, 3));
  auto box = make<FlxObject>(18, 2, 4, 4);
  EXPECT_TRUE(static_cast<FlxSheetTilemap*>(made.get())->overlaps(box.get()));
  EXPECT_EQ(calls, 1);
}

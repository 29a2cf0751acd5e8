// The base tile map: maps loaded from text (or a text asset), arrays and
// bitmaps, what a failed load leaves, reading and writing tiles, bounds and
// rays, and the errors of the operations a concrete map supplies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "TileTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/ErrorText.h"

using namespace tiletest;

namespace {

class FlxBaseTilemapTest : public TileMapTest {};

}  // namespace

TEST_F(FlxBaseTilemapTest, NewMapIsAnEmptyImmovableTilemap) {
  auto map = make<FlxBaseTilemap>();
  EXPECT_EQ(map->engineType, FlxBasicKind::TILEMAP);
  EXPECT_TRUE(map->get_immovable());
  EXPECT_FALSE(map->get_moves());
  EXPECT_EQ(map->auto_, FlxTilemapAutoTiling::OFF);
  EXPECT_EQ(map->widthInTiles, 0);
  EXPECT_EQ(map->totalTiles, 0);
  EXPECT_EQ(map->get_width(), 0);
  EXPECT_TRUE(map->_data.empty());
  EXPECT_TRUE(map->_tileObjects.empty());
}

TEST_F(FlxBaseTilemapTest, MapTextIsReadRowByRow) {
  struct Case {
    const char* name;
    std::string text;
    std::string rows;
  };
  const Case cases[] = {
      {"trailing commas, empty lines", "1,2,3,\n4,5,6,\n\n", "1,2,3 / 4,5,6"},
      {"CR LF and blanks", "1,2,3 \t\r\n\t 4,5,6", "1,2,3 / 4,5,6"},
      {"CR alone", "1,2,3\r4,5,6\r", "1,2,3 / 4,5,6"},
      {"LF with blanks", "1,2,3  \n  4,5,6", "1,2,3 / 4,5,6"},
      {"blank lines between", "1,2,3\n \n\r\n4,5,6", "1,2,3 / 4,5,6"},
      {"longer rows keep the first row's width", "1,2\n3,4,5,6", "1,2 / 3,4"},
      {"numbers as the integer reader takes them", " 12,12abc,+7,0x1F,0Xa", "12,12,7,31,10"},
      {"negatives become empty", "-1,2,-30", "0,2,0"},
  };
  for (const Case& c : cases) {
    auto map = make<DataMap>();
    map->loadMapFromCSV(c.text, {});
    EXPECT_EQ(rowsOf(*map), c.rows) << c.name;
    EXPECT_EQ(map->totalTiles, map->widthInTiles * map->heightInTiles) << c.name;
    EXPECT_EQ(map->graphicLoads, 1) << c.name;
  }
}

TEST_F(FlxBaseTilemapTest, BadMapTextFailsAndLeavesTheMapAsItWas) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"0,x,0", "String in row 0, column 1 is not a valid integer: \"x\""},
      {"1,2,3\n4,5", "String in row 1, column 2 is not a valid integer: \"null\""},
      {"1,2\n3, ,4", "String in row 1, column 1 is not a valid integer: \" \""},
      {"1,,2", "String in row 0, column 1 is not a valid integer: \"\""},
  };
  for (const Case& c : cases) {
    auto map = make<DataMap>();
    map->loadMapFromCSV("7,8\n9,10", {}, 4, 4);
    EXPECT_EQ(errorText([&] { map->loadMapFromCSV(c.text, {}); }), c.error);
    // Nothing of the failed load is kept, and its graphic step never ran.
    EXPECT_EQ(rowsOf(*map), "7,8 / 9,10") << c.text;
    EXPECT_EQ(map->totalTiles, 4);
    EXPECT_EQ(map->graphicLoads, 1);
  }
}

TEST_F(FlxBaseTilemapTest, MapTextNamingAnAssetIsReadFromTheAssetLibraries) {
  const std::string root = std::string(BT_BINARY_DIR) + "/tilemap-asset-test-" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/assets/data");
  std::ofstream(root + "/assets/data/level.csv") << "1,0\n0,1\n";
  // A file beside the library that no manifest names.
  std::ofstream(root + "/assets/data/stray.csv") << "5,5\n";
  auto manifest = platform::AssetManifest::parse(
      R"({"name": "default", "assets": [{"id": "assets/data/level.csv", "path": "assets/data/level.csv", "type": "TEXT"}]})",
      root, "tilemap-test.json");
  ASSERT_TRUE(manifest);
  platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));

  auto map = make<DataMap>();
  map->loadMapFromCSV("assets/data/level.csv", {});
  EXPECT_EQ(rowsOf(*map), "1,0 / 0,1");
  // A path that is no asset id is map text, never a file to open.
  const std::string stray = root + "/assets/data/stray.csv";
  EXPECT_EQ(errorText([&] { map->loadMapFromCSV(stray, {}); }),
            "String in row 0, column 0 is not a valid integer: \"" + stray + "\"");
  EXPECT_EQ(rowsOf(*map), "1,0 / 0,1");
  platform::Assets::reset();
  std::filesystem::remove_all(root);
}

TEST_F(FlxBaseTilemapTest, ArraysAndBitmaps) {
  auto map = make<DataMap>();
  // The caller's array is never changed, negatives cleared or not.
  std::vector<int32_t> flat{1, -2, 3, 4, 5, -6};
  map->loadMapFromArray(flat, 3, 2, {}, 8, 6, FlxTilemapAutoTiling::AUTO);
  EXPECT_EQ(flat, (std::vector<int32_t>{1, -2, 3, 4, 5, -6}));
  EXPECT_EQ(map->widthInTiles, 3);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->lastTileWidth, 8);
  EXPECT_EQ(map->lastTileHeight, 6);

  map->loadMapFrom2DArray({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {});
  EXPECT_EQ(rowsOf(*map), "1,2,3 / 4,5,6 / 7,8,9");

  // A bitmap: black is a tile, anything else empty (the other way round
  // inverted); scaled, every pixel becomes scale x scale tiles; with a
  // colour map, a pixel's value is its colour's position (-1, so empty,
  // when it is not listed).
  auto bmp = platform::BitmapData::create(2, 2, true, 0xFFFFFFFFu);
  bmp->setPixel32(0, 0, 0xFF000000u);
  bmp->setPixel32(1, 1, 0xFFFF0000u);
  map->loadMapFromGraphic(Dynamic(bmp.get()));
  EXPECT_EQ(rowsOf(*map), "1,0 / 0,0");
  map->loadMapFromGraphic(Dynamic(bmp.get()), true);
  EXPECT_EQ(rowsOf(*map), "0,1 / 1,1");
  map->loadMapFromGraphic(Dynamic(bmp.get()), false, 2);
  EXPECT_EQ(rowsOf(*map), "1,1,0,0 / 1,1,0,0 / 0,0,0,0 / 0,0,0,0");
  const std::vector<FlxColor> colours{FlxColor(0xFFFFFFFFu), FlxColor(0xFFFF0000u)};
  map->loadMapFromGraphic(Dynamic(bmp.get()), false, 1, &colours);
  EXPECT_EQ(rowsOf(*map), "0,0 / 0,1");
  EXPECT_NE(errorText([&] { map->loadMapFromGraphic(Dynamic(42)); }).find("no bitmap"), std::string::npos);
}

TEST_F(FlxBaseTilemapTest, MapSizesAreBoundedBeforeAnythingIsMade) {
  auto map = make<DataMap>();
  map->loadMapFromArray({1, 2}, 2, 1, {});
  const std::vector<std::string> errors{
      errorText([&] { map->loadMapFromArray({1}, -1, 1, {}); }),
      errorText([&] { map->loadMapFromArray({1}, 1 << 16, 1 << 16, {}); }),
      errorText([&] { map->loadMapFromArray(std::vector<int32_t>(FlxBaseTilemap::MAX_TILES + 1, 1), 1, 1, {}); }),
      // 3000 lines of 2000 fields is read as a 2000 x 3000 map: refused from
      // its first line, before any field is parsed.
      errorText([&] {
        std::string row(2000, ',');  // the last comma ends the row
        std::string text;
        for (int i = 0; i < 3000; ++i) text += "1" + row + "\n";
        map->loadMapFromCSV(text, {});
      }),
      // A 4096 x 4096 map from a bitmap of 256 x 256 at scale 16.
      errorText([&] {
        map->loadMapFromGraphic(Dynamic(platform::BitmapData::create(256, 256, true, 0).get()), false, 16);
      }),
  };
  EXPECT_NE(errors[0].find("negative size"), std::string::npos) << errors[0];
  for (size_t i = 1; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find("larger than the 4194304 tiles a map may have"), std::string::npos) << errors[i];
  EXPECT_NE(errors[3].find("2000 x 3000"), std::string::npos) << errors[3];
  EXPECT_EQ(rowsOf(*map), "1,2");
  // The largest map loads.
  map->loadMapFromArray(std::vector<int32_t>(FlxBaseTilemap::MAX_TILES, 1), 2048, 2048, {});
  EXPECT_EQ(map->totalTiles, FlxBaseTilemap::MAX_TILES);
}

TEST_F(FlxBaseTilemapTest, ReadingAndWritingTiles) {
  auto map = make<DataMap>();
  map->loadMapFromCSV("1,2,3\n4,5,6", {});
  // Inside the map.
  EXPECT_EQ(map->getTile(2, 1), 6);
  EXPECT_EQ(map->getTileByIndex(4), 5);
  EXPECT_TRUE(map->setTile(0, 1, 9));
  EXPECT_EQ(map->getTileByIndex(3), 9);
  EXPECT_TRUE(map->setTileByIndex(5, 8, false));
  EXPECT_EQ(map->getTile(2, 1), 8);
  // Outside the map, negative positions included: nothing is read from
  // another row and nothing written anywhere.
  struct Pos {
    int32_t x, y;
  };
  for (Pos p : {Pos{-1, 1}, Pos{3, 0}, Pos{0, 2}, Pos{0, -1}, Pos{-5, -5}, Pos{INT32_MAX, INT32_MAX}}) {
    EXPECT_EQ(map->getTile(p.x, p.y), 0) << p.x << "," << p.y;
    EXPECT_FALSE(map->setTile(p.x, p.y, 77)) << p.x << "," << p.y;
  }
  for (int32_t i : {-1, -4, 6, 100}) {
    EXPECT_EQ(map->getTileByIndex(i), 0) << i;
    EXPECT_FALSE(map->setTileByIndex(i, 77)) << i;
  }
  EXPECT_EQ(rowsOf(*map), "1,2,3 / 9,5,8");

  // Instances: in order, or none.
  map->loadMapFromCSV("1,2,1\n0,1,0", {});
  EXPECT_EQ(map->getTileInstances(1), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(map->getTileInstances(7), std::nullopt);
  // The data itself: a change to it changes the map.
  map->getData()[1] = 4;
  EXPECT_EQ(map->getTile(1, 0), 4);
  EXPECT_EQ(map->getData(false), map->_data);
  // Without tile objects no value collides.
  EXPECT_EQ(map->getData(true), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(map->getTileCollisions(1), FlxObject::NONE);
  EXPECT_EQ(map->getTileCollisions(-3), FlxObject::NONE);
}

TEST_F(FlxBaseTilemapTest, BoundsAndRayEntryAndExit) {
  auto map = make<DataMap>();
  map->setPosition(10, 20);
  map->setSize(30, 20);
  auto bounds = map->getBounds();
  EXPECT_EQ(bounds->x, 10);
  EXPECT_EQ(bounds->y, 20);
  EXPECT_EQ(bounds->width, 30);
  EXPECT_EQ(bounds->height, 20);
  auto given = FlxRect::get();
  EXPECT_EQ(map->getBounds(given), given);

  // A line across the map at y 25: it enters at the left edge and was last
  // inside one pixel in from the right edge.
  auto in = map->calcRayEntry(FlxPoint::weak(0, 25), FlxPoint::weak(60, 25));
  ASSERT_TRUE(in);
  EXPECT_DOUBLE_EQ(in->get_x(), 10);
  EXPECT_DOUBLE_EQ(in->get_y(), 25);
  auto out = map->calcRayExit(FlxPoint::weak(0, 25), FlxPoint::weak(60, 25));
  ASSERT_TRUE(out);
  EXPECT_DOUBLE_EQ(out->get_x(), 39);
  // A line that passes below misses.
  EXPECT_FALSE(map->calcRayEntry(FlxPoint::weak(0, 50), FlxPoint::weak(60, 50)));
}

TEST_F(FlxBaseTilemapTest, WhatAConcreteMapSuppliesRaisesInTheBase) {
  auto map = make<FlxBaseTilemap>();
  auto object = make<FlxObject>(0, 0, 4, 4);
  auto p = FlxPoint::get(1, 1);
  struct Case {
    std::function<void()> call;
    const char* error;
  };
  const Case cases[] = {
      {[&] { map->cacheGraphics(1, 1, {}); }, "cacheGraphics must be implemented"},
      {[&] { map->initTileObjects(); }, "initTileObjects must be implemented"},
      {[&] { map->postGraphicLoad(); }, "initTileObjects must be implemented"},
      {[&] { map->computeDimensions(); }, "computeDimensions must be implemented"},
      {[&] { map->updateMap(); }, "updateMap must be implemented"},
      {[&] { map->updateTile(0); }, "updateTile must be implemented"},
      {[&] { map->setDirty(); }, "setDirty must be implemented"},
      {[&] { map->getTileIndexByCoords(p); }, "getTileIndexByCoords must be implemented"},
      {[&] { map->getTileCoordsByIndex(0); }, "getTileCoordsByIndex must be implemented"},
      {[&] { map->overlapsWithCallback(object.get()); }, "overlapsWithCallback must be implemented"},
      {[&] { map->ray(p, p); }, "ray must be implemented"},
      {[&] { map->rayStep(p, p); }, "rayStep must be implemented?"},
      {[&] { map->overlapsPoint(p); }, "getTileIndexByCoords must be implemented"},
      {[&] { map->overlaps(object.get()); }, "overlapsWithCallback must be implemented"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorText(c.call), c.error);

  // A load runs the whole value pipeline and then stops at the graphic.
  EXPECT_EQ(errorText([&] { map->loadMapFromCSV("1,1\n1,1", {}, 0, 0, FlxTilemapAutoTiling::AUTO, 5, 7, 9); }),
            "cacheGraphics must be implemented");
  EXPECT_EQ(rowsOf(*map), "16,16 / 16,16");
  EXPECT_EQ(map->_startingIndex, 1);
  // A stored tile with the graphic update on: stored, then the update raises.
  EXPECT_EQ(errorText([&] { map->setTileByIndex(0, 3); }), "setDirty must be implemented");
  EXPECT_EQ(map->getTileByIndex(0), 3);
}

TEST_F(FlxBaseTilemapTest, ReachableByName) {
  Ref<Object> map = Reflect::createInstance("engine.tile.FlxBaseTilemap");
  const Dynamic m(map.get());
  const Dynamic args[] = {Dynamic("3,4\n5,6")};
  EXPECT_EQ(errorText([&] { Reflect::callMethod(m, "loadMapFromCSV", Args(args, 1)); }),
            "cacheGraphics must be implemented");
  EXPECT_EQ(Reflect::field(m, "widthInTiles").asInt(), 2);
  const Dynamic at[] = {Dynamic(1), Dynamic(1)};
  EXPECT_EQ(Reflect::callMethod(m, "getTile", Args(at, 2)).asInt(), 6);
  // The sizes follow the data and are not written by name.
  EXPECT_THROW(Reflect::setField(m, "widthInTiles", Dynamic(1000000), Access::Script), Error);
  EXPECT_EQ(Reflect::field(m, "widthInTiles").asInt(), 2);
  const Enum* modes = Reflect::resolveEnum("engine.tile.FlxTilemapAutoTiling");
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(modes->names(), (std::vector<std::string>{"OFF", "AUTO", "ALT", "FULL"}));
  const Dynamic table = Reflect::field(Dynamic(Reflect::resolveClass("engine.tile.FlxBaseTilemap")), "offsetAutoTile");
  EXPECT_EQ(table.at(255).asInt(), 255 - 46);
}

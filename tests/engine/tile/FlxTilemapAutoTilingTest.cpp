// The value pipeline a load runs: auto-tiling in the three shape modes,
// then the custom remapping, then random variation.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TileTestEnv.h"
#include "engine/math/FlxRandom.h"
#include "runtime/Error.h"

using namespace tiletest;

namespace {

using Mode = FlxTilemapAutoTiling;

class FlxTilemapAutoTilingTest : public TileMapTest {
 protected:
  // The map after loading `text` in `mode`.
  static std::string tiled(const std::string& text, Mode mode) {
    auto map = make<DataMap>();
    map->loadMapFromCSV(text, {}, 0, 0, mode);
    return rowsOf(*map);
  }
};

}  // namespace

TEST_F(FlxTilemapAutoTilingTest, ShapesOfTheThreeModes) {
  struct Case {
    const char* name;
    const char* map;
    const char* autoRows;
    const char* altRows;
    const char* fullRows;
  };
  const Case cases[] = {
      {"centre tile", "0,0,0\n0,1,0\n0,0,0", "0,0,0 / 0,1,0 / 0,0,0", "0,0,0 / 0,1,0 / 0,0,0", "0,0,0 / 0,1,0 / 0,0,0"},
      // The top and left of the corner tile are the map's edges.
      {"top-left tile", "1,0,0\n0,0,0\n0,0,0", "10,0,0 / 0,0,0 / 0,0,0", "10,0,0 / 0,0,0 / 0,0,0",
       "35,0,0 / 0,0,0 / 0,0,0"},
      {"full 3 x 3", "1,1,1\n1,1,1\n1,1,1", "16,16,16 / 16,16,16 / 16,16,16", "16,16,16 / 16,16,16 / 16,16,16",
       "47,47,47 / 47,47,47 / 47,47,47"},
      {"1 x 1", "1", "16", "16", "47"},
      {"ring", "1,1,1\n1,0,1\n1,1,1", "16,12,16 / 14,0,8 / 16,15,16", "9,12,2 / 14,0,8 / 5,15,3",
       "45,37,42 / 43,0,13 / 46,32,34"},
      {"empty map", "0,0\n0,0", "0,0 / 0,0", "0,0 / 0,0", "0,0 / 0,0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tiled(c.map, Mode::AUTO), c.autoRows) << c.name;
    EXPECT_EQ(tiled(c.map, Mode::ALT), c.altRows) << c.name;
    EXPECT_EQ(tiled(c.map, Mode::FULL), c.fullRows) << c.name;
    // Off, the values are the map's own.
    std::string asRows = c.map;
    for (size_t at = asRows.find('\n'); at != std::string::npos; at = asRows.find('\n', at)) asRows.replace(at, 1, " / ");
    EXPECT_EQ(tiled(c.map, Mode::OFF), asRows) << c.name;
  }
  // With auto-tiling on, the starting, drawing and collision indices are 1
  // whatever is passed; off, they are kept (a negative start counts as 0).
  auto map = make<DataMap>();
  map->loadMapFromCSV("1", {}, 0, 0, Mode::FULL, 5, 6, 7);
  EXPECT_EQ(map->_startingIndex, 1);
  EXPECT_EQ(map->_drawIndex, 1);
  EXPECT_EQ(map->_collideIndex, 1);
  EXPECT_EQ(map->auto_, Mode::FULL);
  map->loadMapFromCSV("1", {}, 0, 0, Mode::OFF, -5, 6, 7);
  EXPECT_EQ(map->_startingIndex, 0);
  EXPECT_EQ(map->_drawIndex, 6);
  EXPECT_EQ(map->_collideIndex, 7);
}

TEST_F(FlxTilemapAutoTilingTest, ShapesDependOnlyOnWhichTilesAreFilled) {
  // Tiles are turned in index order, so later tiles see converted
  // neighbours; converted tiles stay above 0, so a map of any non-empty
  // values gives what the same map of 1s gives, and full mode gives the
  // shapes 1 to 47 only.
  FlxRandom random(12345);
  for (int round = 0; round < 20; ++round) {
    const int32_t w = random.int_(1, 12), h = random.int_(1, 9);
    std::vector<int32_t> values(static_cast<size_t>(w * h)), ones(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = random.bool_(40) ? 0 : random.int_(1, 300);
      ones[i] = values[i] ? 1 : 0;
    }
    for (Mode mode : {Mode::AUTO, Mode::ALT, Mode::FULL}) {
      auto a = make<DataMap>(), b = make<DataMap>();
      a->loadMapFromArray(values, w, h, {}, 0, 0, mode);
      b->loadMapFromArray(ones, w, h, {}, 0, 0, mode);
      ASSERT_EQ(a->_data, b->_data) << "round " << round;
      for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
          EXPECT_EQ(a->_data[i], 0);
          continue;
        }
        EXPECT_GE(a->_data[i], 1);
        EXPECT_LE(a->_data[i], mode == Mode::FULL ? 47 : 16);
      }
    }
  }
}

TEST_F(FlxTilemapAutoTilingTest, AWidthOfZeroCannotBeAutoTiled) {
  auto map = make<DataMap>();
  map->loadMapFromArray({2, 3}, 2, 1, {});
  for (Mode mode : {Mode::AUTO, Mode::ALT, Mode::FULL}) {
    try {
      map->loadMapFromArray({1, 1}, 0, 2, {}, 0, 0, mode);
      ADD_FAILURE() << "auto-tiled without columns";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
    EXPECT_EQ(map->_data, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(map->widthInTiles, 2);
  }
  // Without auto-tiling, or with only empty tiles, there is nothing to divide.
  map->loadMapFromArray({1, 1}, 0, 2, {});
  EXPECT_EQ(map->totalTiles, 2);
  map->loadMapFromArray({0, 0}, 0, 2, {}, 0, 0, Mode::FULL);
  EXPECT_EQ(map->_data, (std::vector<int32_t>{0, 0}));
  // Asked for one tile after such a load, the shape step raises too.
  map->loadMapFromArray({1, 1}, 0, 2, {});
  map->auto_ = Mode::AUTO;
  EXPECT_THROW(map->autoTile(0), Error);
  EXPECT_THROW(map->columnOf(1), Error);
  EXPECT_THROW(map->rowOf(1), Error);
}

TEST_F(FlxTilemapAutoTilingTest, RemappingAfterAutoTiling) {
  auto map = make<DataMap>();
  const std::vector<int32_t> remap{0, 5, 6};
  map->setCustomTileMappings(&remap);
  map->loadMapFromCSV("1,2,3,0", {});
  EXPECT_EQ(rowsOf(*map), "5,6,3,0");
  // Empty tiles are remapped like any other value.
  const std::vector<int32_t> zeroTo9{9};
  map->setCustomTileMappings(&zeroTo9);
  map->loadMapFromCSV("0,1,0", {});
  EXPECT_EQ(rowsOf(*map), "9,1,9");
  // The table sees the auto-tiled shapes: a lone tile is shape 16.
  std::vector<int32_t> shapes(17, 0);
  shapes[16] = 99;
  map->setCustomTileMappings(&shapes);
  map->loadMapFromCSV("4", {}, 0, 0, Mode::AUTO);
  EXPECT_EQ(rowsOf(*map), "99");
  // Values the table does not reach, a negative one written since
  // included, stay.
  map->setTileByIndex(0, -3, false);
  map->applyCustomRemap();
  EXPECT_EQ(map->getTileByIndex(0), -3);
  // The settings last until changed, and null clears them.
  map->setCustomTileMappings(nullptr);
  map->loadMapFromCSV("1,2", {});
  EXPECT_EQ(rowsOf(*map), "1,2");
}

TEST_F(FlxTilemapAutoTilingTest, RandomVariation) {
  const std::string fours = "4,4,4,4\n4,1,4,4";
  auto map = make<DataMap>();
  struct Case {
    const char* name;
    std::vector<int32_t> indices;
    std::vector<std::vector<int32_t>> choices;
    std::vector<double> draws;  // the source's numbers, in turn
    std::string rows;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"two choices", {4}, {{7, 8}}, {0.1, 0.9, 0.5, 0.49}, "7,8,8,7 / 7,1,8,8"},
      {"no choice in the list", {4}, {{}}, {0.3}, "0,0,0,0 / 0,1,0,0"},
      {"a source that gives 1", {4}, {{7, 8}}, {1.0}, "0,0,0,0 / 0,1,0,0"},
      {"not a number", {4}, {{7, 8}}, {nan}, "0,0,0,0 / 0,1,0,0"},
      {"just below 0 truncates to the first", {4}, {{7, 8}}, {-0.1}, "7,7,7,7 / 7,1,7,7"},
      {"every match draws, the last wins", {4, 4}, {{7}, {9}}, {0.5}, "9,9,9,9 / 9,1,9,9"},
      {"a replaced value is not replaced again", {4, 7}, {{7}, {1}}, {0.5}, "7,7,7,7 / 7,1,7,7"},
      {"a match without a list keeps its value", {1, 4}, {{3}}, {0.5}, "4,4,4,4 / 4,3,4,4"},
  };
  for (const Case& c : cases) {
    size_t next = 0;
    std::vector<double> draws = c.draws;
    map->setCustomTileMappings(nullptr, &c.indices, &c.choices,
                               [draws, &next] { return draws[next++ % draws.size()]; });
    map->loadMapFromCSV(fours, {});
    EXPECT_EQ(rowsOf(*map), c.rows) << c.name;
  }
  // Without a source of its own the map draws from the engine's generator.
  const std::vector<int32_t> four{4};
  const std::vector<std::vector<int32_t>> pick{{7, 8}};
  map->setCustomTileMappings(nullptr, &four, &pick);
  map->loadMapFromArray(std::vector<int32_t>(400, 4), 20, 20, {});
  int sevens = 0, eights = 0;
  for (int32_t v : map->_data) {
    if (v == 7) ++sevens;
    if (v == 8) ++eights;
  }
  EXPECT_GT(sevens, 120);
  EXPECT_GT(eights, 120);
  EXPECT_EQ(sevens + eights, 400);
}

TEST_F(FlxTilemapAutoTilingTest, RandomIndicesNeedChoices) {
  auto map = make<DataMap>();
  const std::vector<int32_t> remap{0, 2}, indices{1};
  const std::vector<std::vector<int32_t>> none;
  const char* message =
      "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read documentation of "
      "'setCustomTileMappings' function.";
  for (const auto* choices : {static_cast<const std::vector<std::vector<int32_t>>*>(nullptr), &none}) {
    try {
      map->setCustomTileMappings(&remap, &indices, choices);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), message);
    }
    // The new settings are kept all the same.
    EXPECT_EQ(map->customTileRemap, remap);
    EXPECT_EQ(map->_randomIndices, indices);
  }
  EXPECT_NO_THROW(map->setCustomTileMappings(&remap, nullptr, nullptr));
  EXPECT_FALSE(map->_randomIndices.has_value());
}

#pragma once
// Fixtures of the tile map tests: a map that keeps its data and nothing
// else (its graphic step only records what it was given), and text helpers
// for maps.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/tile/FlxBaseTilemap.h"

namespace tiletest {

// The base map with the graphic step of a map that has no graphic: loads
// run the whole value pipeline and end there.
class DataMap : public FlxBaseTilemap {
 public:
  int graphicLoads = 0;
  int32_t lastTileWidth = -1, lastTileHeight = -1;
  void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const FlxGraphicSource&) override {
    ++graphicLoads;
    lastTileWidth = tileWidth;
    lastTileHeight = tileHeight;
  }
  void setDirty(bool) override {}
  void updateTile(int32_t) override {}
};

// Rows of a map, each row's values joined by ",".
inline std::string rowsOf(const FlxBaseTilemap& map) {
  std::ostringstream out;
  for (int32_t y = 0; y < map.heightInTiles; ++y) {
    if (y) out << " / ";
    for (int32_t x = 0; x < map.widthInTiles; ++x) out << (x ? "," : "") << map.getTile(x, y);
  }
  return out.str();
}

class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};

}  // namespace tiletest

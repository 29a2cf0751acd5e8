// Tile blocks: made transparent and still, grown to whole tiles or cleared
// when tiles load, filled at random with the weight of the empty positions,
// single tiles stamped by position, and drawn as one sprite.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TileTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/math/FlxRandom.h"
#include "engine/tile/FlxTileblock.h"
#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/CameraCapture.h"

using namespace tiletest;

namespace {

constexpr uint32_t kTiles[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// A strip of four solid tiles of `size` pixels, in a row or in a column.
FlxGraphicSource fourTiles(int size, bool column = false) {
  auto strip = platform::BitmapData::create(column ? size : 4 * size, column ? 4 * size : size, true, 0);
  for (int i = 0; i < 4; ++i)
    strip->fillRect(column ? platform::Rectangle(0, i * size, size, size) : platform::Rectangle(i * size, 0, size, size),
                    kTiles[i]);
  return FlxGraphicSource(strip);
}

class FlxTileblockTest : public TileMapTest {
 protected:
  void SetUp() override {
    TileMapTest::SetUp();
    FlxG::random->set_initialSeed(77);
  }
  // The colour of each tile-sized cell of the block, row by row; 0 where a
  // cell is transparent, 1 where it is not of one colour.
  static std::vector<uint32_t> cells(FlxTileblock& block, int size) {
    Ref<platform::BitmapData> px = block.get_pixels();
    std::vector<uint32_t> out;
    for (int y = 0; y + size <= px->height(); y += size)
      for (int x = 0; x + size <= px->width(); x += size) {
        const uint32_t c = px->getPixel32(x, y);
        bool uniform = true;
        for (int j = 0; j < size && uniform; ++j)
          for (int i = 0; i < size && uniform; ++i) uniform = px->getPixel32(x + i, y + j) == c;
        out.push_back(uniform ? c : 1);
      }
    return out;
  }
};

}  // namespace

TEST_F(FlxTileblockTest, NewBlockIsTransparentStillScenery) {
  auto block = make<FlxTileblock>(10, 20, 30, 12);
  EXPECT_EQ(block->get_x(), 10);
  EXPECT_EQ(block->get_width(), 30);
  EXPECT_EQ(block->get_height(), 12);
  EXPECT_TRUE(block->get_immovable());
  EXPECT_FALSE(block->get_active());
  EXPECT_FALSE(block->get_moves());
  EXPECT_FALSE(block->tileSprite);
  Ref<platform::BitmapData> px = block->get_pixels();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(px->getPixel32(x, y), 0u);
  // Before tiles are loaded a tile is nothing to stamp.
  block->setTile(0, 0, 1);
  EXPECT_EQ(block->get_pixels()->getPixel32(0, 0), 0u);
  // Nothing to load from leaves it as it is.
  block->loadTiles({});
  block->loadFrames(nullptr);
  EXPECT_FALSE(block->tileSprite);
}

TEST_F(FlxTileblockTest, BlocksGrowToWholeTilesOrAreCleared) {
  // 100 is no multiple of 16: 112 (7 tiles), on a new graphic.
  auto wide = make<FlxTileblock>(0, 0, 100, 32);
  Ref<FlxGraphic> before = wide->get_graphic();
  wide->loadTiles(fourTiles(16));
  EXPECT_EQ(wide->get_width(), 112);
  EXPECT_EQ(wide->get_height(), 32);
  EXPECT_NE(wide->get_graphic(), before);
  EXPECT_EQ(cells(*wide, 16).size(), 14u);
  // 96 is: kept, with its old pixels cleared (here every position stays
  // empty, so the paint must be gone).
  auto exact = make<FlxTileblock>(0, 0, 96, 16);
  exact->get_pixels()->fillRect(platform::Rectangle(0, 0, 96, 16), 0xFF808080u);
  before = exact->get_graphic();
  exact->loadTiles(fourTiles(16), 0, 0, 1000000);
  EXPECT_EQ(exact->get_width(), 96);
  EXPECT_EQ(exact->get_graphic(), before);
  EXPECT_EQ(cells(*exact, 16), std::vector<uint32_t>(6, 0u));
}

TEST_F(FlxTileblockTest, EveryPositionGetsATileUnlessEmptiesWeighIn) {
  auto block = make<FlxTileblock>(0, 0, 160, 160);
  // No empties: every cell holds one whole tile, and every tile is used.
  block->loadTiles(fourTiles(8));
  std::map<uint32_t, int> used;
  for (uint32_t c : cells(*block, 8)) ++used[c];
  EXPECT_EQ(used.count(0u), 0u);
  EXPECT_EQ(used.count(1u), 0u);
  ASSERT_EQ(used.size(), 4u);
  // 400 cells, each tile a quarter of them: within six standard deviations
  // (about 8.7 cells) of 100.
  for (auto [colour, n] : used) EXPECT_NEAR(n, 100, 52) << std::hex << colour;

  // Empties as many as the tiles: each cell is empty with probability 1/2.
  Ref<FlxSprite> tileSprite = block->tileSprite;
  block->loadTiles(fourTiles(8), 0, 0, 4);
  EXPECT_EQ(block->tileSprite, tileSprite);  // the tile sprite is reused
  int empty = 0;
  for (uint32_t c : cells(*block, 8)) {
    EXPECT_NE(c, 1u);
    empty += c == 0;
  }
  EXPECT_NEAR(empty, 200, 60);  // six standard deviations of 10
}

TEST_F(FlxTileblockTest, DefaultTileSizesAndSingleTiles) {
  // A 64 x 16 strip and a 16 x 64 column both cut into four 16 x 16 tiles.
  for (bool column : {false, true}) {
    auto block = make<FlxTileblock>(0, 0, 32, 32);
    block->loadTiles(fourTiles(16, column));
    ASSERT_TRUE(block->tileSprite);
    EXPECT_EQ(block->tileSprite->numFrames, 4) << column;
    EXPECT_EQ(block->tileSprite->frameWidth, 16) << column;
    EXPECT_EQ(block->tileSprite->frameHeight, 16) << column;
  }
  // One tile by position: index 6 of four tiles is tile 2.
  auto block = make<FlxTileblock>(0, 0, 48, 16);
  block->loadTiles(fourTiles(16), 0, 0, 1000000);
  block->dirty = false;
  block->setTile(1, 0, 6);
  block->setTile(2, 0, 0);
  EXPECT_TRUE(block->dirty);
  EXPECT_EQ(cells(*block, 16), (std::vector<uint32_t>{0u, kTiles[2], kTiles[0]}));
}

TEST_F(FlxTileblockTest, DrawsAsOneSpriteAndGoesWithItsTileSprite) {
  FlxG::renderTile = true;
  FlxG::renderBlit = false;
  bt_test::useUnitScaleMode();
  auto camera = make<FlxCamera>(0, 0, 200, 200);
  auto block = make<FlxTileblock>(0, 0, 160, 160);
  block->loadTiles(fourTiles(8));
  block->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camera}));
  bt_test::beginCameraFrame(*camera);
  block->draw();
  EXPECT_EQ(bt_test::drawCount(*camera), 1);  // 400 tiles, one quad

  Ref<FlxSprite> tileSprite = block->tileSprite;
  block->destroy();
  EXPECT_FALSE(block->tileSprite);
  EXPECT_FALSE(tileSprite->get_frames());  // destroyed with the block
}

TEST_F(FlxTileblockTest, ReachableByName) {
  const Dynamic size[] = {Dynamic(0), Dynamic(0), Dynamic(20), Dynamic(10)};
  Ref<Object> made = Reflect::createInstance("engine.tile.FlxTileblock", Args(size, 4));
  auto sheet = platform::BitmapData::create(20, 10, true, 0xFF123456u);
  const Dynamic args[] = {Dynamic(sheet.get()), Dynamic(10), Dynamic(10)};
  Reflect::callMethod(Dynamic(made.get()), "loadTiles", Args(args, 3));
  auto* block = static_cast<FlxTileblock*>(made.get());
  EXPECT_EQ(block->tileSprite->numFrames, 2);
  EXPECT_EQ(block->get_pixels()->getPixel32(15, 5), 0xFF123456u);
}

// A sheet tile map drawn by a running game on a real window: an auto-tiled
// map of outlined tiles against its reference picture, the same picture
// drawn as one sprite per tile, and a scrolled camera showing it moved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "../GameOnWindow.h"
#include "../state/StateTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxTileFrames.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "tests/fixtures/ReferencePicture.h"

namespace {

constexpr int kTile = 8;
constexpr uint32_t kFill = 0xFF3C8C5Au, kEdge = 0xFF14281Eu, kBack = 0xFF000000u;

// The sixteen shapes of the side-based mode, frame s - 1 for shape s: the
// sides a shape is open on (bits 1 top, 2 right, 4 bottom, 8 left of s - 1
// say which are closed) get a dark edge, so that auto-tiled shapes show
// outlines on their outside only.
Ref<platform::BitmapData> outlineSheet() {
  auto sheet = platform::BitmapData::create(16 * kTile, kTile, true, kFill);
  for (int s = 0; s < 16; ++s) {
    const int x = s * kTile;
    if (!(s & 1)) sheet->fillRect(platform::Rectangle(x, 0, kTile, 1), kEdge);
    if (!(s & 2)) sheet->fillRect(platform::Rectangle(x + kTile - 1, 0, 1, kTile), kEdge);
    if (!(s & 4)) sheet->fillRect(platform::Rectangle(x, kTile - 1, kTile, 1), kEdge);
    if (!(s & 8)) sheet->fillRect(platform::Rectangle(x, 0, 1, kTile), kEdge);
  }
  return sheet;
}

// 12 x 8 tiles: a ring, a bar, a lone tile and an L.
const char* kLevel =
    "1,1,1,1,0,0,0,0,0,0,0,0\n"
    "1,0,0,1,0,1,1,1,1,1,0,0\n"
    "1,0,0,1,0,0,0,0,0,0,0,0\n"
    "1,1,1,1,0,0,0,1,0,0,0,0\n"
    "0,0,0,0,0,0,0,0,0,0,0,0\n"
    "0,1,0,0,0,0,0,0,0,1,0,0\n"
    "0,1,1,1,1,0,0,0,0,1,1,1\n"
    "0,0,0,0,0,0,0,0,0,0,0,1\n";

class TilemapPictureTest : public ::testing::Test, public GameOnWindow {
 protected:
  void SetUp() override {
    initEngineObjects();
    statetest::useScratchHome();
    if (!openWindow(96, 64)) GTEST_SKIP() << "no window available";
    if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
    if (game->soundTray) game->soundTray->setVisible(false);
    FlxG::camera->bgColor = kBack;
    map = make<FlxSheetTilemap>();
    map->loadMapFromCSV(kLevel, FlxGraphicSource(outlineSheet()), kTile, kTile, FlxTilemapAutoTiling::AUTO);
    FlxG::get_state()->add(map);
  }
  void TearDown() override {
    map = nullptr;
    dropGame();
    FlxG::shutdown();
    app = nullptr;
  }
  Ref<FlxSheetTilemap> map;
};

}  // namespace

TEST_F(TilemapPictureTest, AutoTiledMapMatchesItsReferenceAndTheSameTilesAsSprites) {
  auto shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "tilemap_auto_outlines"));
  // Spot checks that do not need the reference: the lone tile at (7, 3) is
  // outlined on all four sides, the ring's inside is background, and a
  // bar's inner joint has no edge.
  EXPECT_EQ(shot->getPixel32(7 * kTile, 3 * kTile + 3), kEdge);
  EXPECT_EQ(shot->getPixel32(7 * kTile + 3, 3 * kTile + 3), kFill);
  EXPECT_EQ(shot->getPixel32(1 * kTile + 3, 1 * kTile + 3), kBack);
  EXPECT_EQ(shot->getPixel32(6 * kTile, 1 * kTile + 3), kFill);

  // The same tiles as sprites, each showing its tile's frame where the tile
  // lies: the same picture.
  map->set_visible(false);
  std::vector<Ref<FlxSprite>> sprites;
  for (int32_t y = 0; y < map->heightInTiles; ++y)
    for (int32_t x = 0; x < map->widthInTiles; ++x) {
      const int32_t v = map->getTile(x, y);
      if (v == 0) continue;
      auto s = make<FlxSprite>(x * kTile, y * kTile);
      s->set_frames(map->get_frames());
      s->animation->set_frameIndex(v - 1);
      FlxG::get_state()->add(s);
      sprites.push_back(s);
    }
  auto asSprites = picture();
  ASSERT_TRUE(asSprites);
  const bt_test::PictureDifference d = bt_test::comparePictures(*asSprites, *shot, 0);
  EXPECT_EQ(d.differing, 0) << "first at " << d.firstX << ", " << d.firstY;
}

TEST_F(TilemapPictureTest, ScrolledCameraShowsTheMapMoved) {
  auto still = picture();
  ASSERT_TRUE(still);
  // Scrolled by (5, -3): what was at (x, y) is at (x - 5, y + 3).
  FlxG::camera->scroll->set(5, -3);
  auto moved = picture();
  ASSERT_TRUE(moved);
  int compared = 0;
  for (int y = 3; y < 64; ++y)
    for (int x = 0; x < 91; ++x) {
      ASSERT_EQ(moved->getPixel32(x, y), still->getPixel32(x + 5, y - 3)) << x << ", " << y;
      ++compared;
    }
  EXPECT_EQ(compared, 91 * 61);
  // Uncovered: the rows above the map.
  EXPECT_EQ(moved->getPixel32(10, 1), kBack);
  // A map that stays put on the screen (scroll factor 0) does not move.
  map->scrollFactor->set(0, 0);
  auto fixed = picture();
  EXPECT_EQ(bt_test::comparePictures(*fixed, *still, 0).differing, 0);
}

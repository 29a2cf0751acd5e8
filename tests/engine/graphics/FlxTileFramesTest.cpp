/*
 * Checks cutting a graphic or an atlas frame into a grid of equal tiles, gathering existing atlas
 * frames into a row, and packing several tile sets into one bitmap. A cut is stored on its graphic
 * and found again by tile size, region, spacing and border, so the tests often make the same
 * request twice and compare references. Since marked bitmaps encode each pixel's position,
 * painting a tile reveals which part of the sheet it came from. Requests that cannot give a
 * sensible grid must return null, leave a trace message and register nothing.
 */
#include "engine/graphics/frames/FlxTileFrames.h"

#include "../../fixtures/TraceCapture.h"
#include "GraphicsTestEnv.h"
#include "engine/graphics/frames/FlxImageFrame.h"

namespace {
class FlxTileFramesTest : public GraphicsTest {
 protected:
  // A failed ASSERT in here leaves only this helper: the calling test is marked as failed but
  // carries on with its next line.
  static void expectRect(const Ref<FlxFrame>& f, double x, double y, double w, double h) {
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->get_frame()->equals(FlxRect::weak(x, y, w, h))) << f->get_frame()->toString();
  }
};
}  // namespace

TEST_F(FlxTileFramesTest, CutsRowByRowWithSpacing) {
  auto g = markedGraphic(100, 64, "sheet");
  // Tiles start every 30 + 5 = 35 pixels, at 0, 35 and 70. The last one ends exactly at 100,
  // because no spacing is needed after it.
  auto tiles = FlxTileFrames::fromGraphic(g, FlxPoint::get(30, 32), nullptr, FlxPoint::get(5, 0));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->numCols, 3);
  EXPECT_EQ(tiles->numRows, 2);
  const double at[][2] = {{0, 0}, {35, 0}, {70, 0}, {0, 32}, {35, 32}, {70, 32}};
  ASSERT_EQ(tiles->get_numFrames(), 6);
  for (int i = 0; i < 6; ++i) expectRect(tiles->getByIndex(i), at[i][0], at[i][1], 30, 32);
  expectRect(tiles->getByTilePosition(1, 1), 35, 32, 30, 32);
  // The position becomes an index, row * columns + column: 0 * 3 + 3 = 3, the first tile of the
  // second row. Position (0, 2) gives 6, one past the last index, and so null.
  expectRect(tiles->getByTilePosition(3, 0), 0, 32, 30, 32);  // a column past the row reaches the next one
  EXPECT_EQ(tiles->getByTilePosition(0, 2), nullptr);
  // A tile shows the sheet's own pixels.
  auto tile = tiles->getByTilePosition(1, 1)->paint();
  EXPECT_EQ(tile->getPixel32(0, 0), marker(35, 32));
  // The tile's last pixel (29, 31) lies at (35 + 29, 32 + 31) = (64, 63) in the sheet.
  EXPECT_EQ(tile->getPixel32(29, 31), marker(64, 63));
}

TEST_F(FlxTileFramesTest, TheSameWholePixelCutIsFoundAgain) {
  auto g = markedGraphic(100, 100, "sheet");
  auto first = FlxTileFrames::fromGraphic(g, FlxPoint::get(32, 32));
  ASSERT_TRUE(first);
  // 100 / 32 leaves 3 whole tiles each way and 4 unused pixels at the right and bottom.
  EXPECT_EQ(first->numCols * first->numRows, 9);  // the remainder is dropped
  // Leaving out the spacing or the region equals passing (0, 0) or the full graphic, so these
  // requests share one cut.
  EXPECT_EQ(FlxTileFrames::fromGraphic(g, FlxPoint::get(32, 32), nullptr, FlxPoint::get(0, 0)), first);
  EXPECT_EQ(FlxTileFrames::fromGraphic(g, FlxPoint::get(32, 32), FlxRect::get(0, 0, 100, 100)), first);
  EXPECT_NE(FlxTileFrames::fromGraphic(g, FlxPoint::get(32, 16)), first);
  // Fractional sizes are stored rounded down but looked up as given.
  auto fractional = FlxTileFrames::fromGraphic(g, FlxPoint::get(16.9, 16.9));
  EXPECT_EQ(fractional->tileSize->get_x(), 16);
  // The search compares 16.9 with the stored 16 and misses, so a repeated fractional request makes
  // another cut. Asking for 16 matches the first.
  EXPECT_NE(FlxTileFrames::fromGraphic(g, FlxPoint::get(16.9, 16.9)), fractional);
  EXPECT_EQ(FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16)), fractional);
  // A region of width 0 reaches the edge, and is not found again by the same zero width.
  auto r = FlxRect::get(10, 0, 0, 16);
  auto right = FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16), r);
  // The width reaches from x = 10 to the edge: 100 - 10 = 90.
  EXPECT_TRUE(right->region->equals(FlxRect::weak(10, 0, 90, 16)));
  EXPECT_NE(FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16), FlxRect::get(10, 0, 0, 16)), right);
  // Lookups by the public search.
  EXPECT_EQ(FlxTileFrames::findFrame(g, FlxPoint::weak(32, 32)), first);
  EXPECT_EQ(FlxTileFrames::findFrame(g, FlxPoint::weak(8, 8)), nullptr);
}

TEST_F(FlxTileFramesTest, SizesThatCutNothingOrTooMuchAreRefused) {
  auto g = markedGraphic(64, 48, "sheet");
  // Tile width and height, spacing, and a part of the message the refusal must trace. Sizes of 65
  // and 49 are one pixel over the 64 × 48 sheet. Spacings of -16 and -20 make the step between
  // tiles 0 and -4, which would never advance. A NaN size counts as not above 0, since comparisons
  // with NaN are false.
  struct Case {
    double tw, th, sx, sy;
    const char* says;
  } cases[] = {
      {0, 16, 0, 0, "above 0"},
      {16, 0, 0, 0, "above 0"},
      {-4, 16, 0, 0, "above 0"},
      {65, 16, 0, 0, "larger than the area"},
      {16, 49, 0, 0, "larger than the area"},
      {16, 16, -16, 0, "no room"},
      {16, 16, -20, 0, "no room"},
      {std::nan(""), 16, 0, 0, "above 0"},
  };
  for (const Case& k : cases) {
    // A fresh capture for each case, so that a message from an earlier case cannot satisfy a later
    // one.
    TraceCapture traces;
    EXPECT_EQ(FlxTileFrames::fromGraphic(g, FlxPoint::get(k.tw, k.th), nullptr, FlxPoint::get(k.sx, k.sy)), nullptr)
        << k.tw << "x" << k.th;
    EXPECT_TRUE(traces.mentions(k.says)) << k.says;
  }
  EXPECT_TRUE(g->getFramesCollections(FlxFrameCollectionType::TILES).empty());  // nothing half-made is registered
  // One-pixel tiles of a large image would be millions of frames.
  auto big = markedGraphic(1024, 1024, "big");
  TraceCapture traces;
  // 1024 * 1024 is 1,048,576 tiles, refused before any cutting. The region further down asks for
  // 1e12 tiles each way, 1e24 in all, which no 64-bit integer can hold, so the limit has to work
  // for such counts too.
  EXPECT_EQ(FlxTileFrames::fromGraphic(big, FlxPoint::get(1, 1)), nullptr);
  EXPECT_TRUE(traces.mentions("tiles; nothing cut"));
  EXPECT_EQ(FlxTileFrames::fromGraphic(big, FlxPoint::get(1, 1), FlxRect::get(0, 0, 1e12, 1e12)), nullptr);
}

TEST_F(FlxTileFramesTest, AtlasFrameCutsFollowTheUprightImage) {
  auto g = markedGraphic(100, 100, "atlas");
  // An atlas frame stored turned: 20 × 40 in the bitmap, upright 40 × 20.
  auto holder = make<FlxFramesCollection>(g, FlxFrameCollectionType::USER("atlas"));
  auto frame = holder->addAtlasFrame(FlxRect::get(10, 10, 20, 40), FlxPoint::get(40, 20), FlxPoint::get(0, 0),
                                     std::string("turned"), FlxFrameAngle::ANGLE_90);
  // The grid is laid over the upright 40 × 20 picture, giving 2 columns and 1 row. Over the stored
  // 20 × 40 it would be 1 column and 2 rows.
  auto tiles = FlxTileFrames::fromFrame(frame, FlxPoint::get(20, 20));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->numCols, 2);
  EXPECT_EQ(tiles->numRows, 1);
  // The tiles' pictures are the two halves of the frame's upright picture.
  auto whole = frame->paint();
  for (int i = 0; i < 2; ++i) {
    auto part = tiles->getByIndex(i)->paint();
    ASSERT_EQ(part->width(), 20);
    // Steps of 7 sample rows and columns 0, 7 and 14. Half i starts at x = 20 * i of the whole
    // picture.
    for (int y = 0; y < 20; y += 7)
      for (int x = 0; x < 20; x += 7) EXPECT_EQ(part->getPixel32(x, y), whole->getPixel32(20 * i + x, y));
  }
  EXPECT_EQ(FlxTileFrames::fromFrame(frame, FlxPoint::get(20, 20)), tiles);
  EXPECT_NE(FlxTileFrames::fromGraphic(g, FlxPoint::get(20, 20)), tiles);  // a cut of the whole graphic is another one
}

TEST_F(FlxTileFramesTest, SharedFramesByNamePrefix) {
  auto g = markedGraphic(64, 64, "atlas");
  auto atlas = make<FlxFramesCollection>(g, FlxFrameCollectionType::ATLAS);
  // Added with 10 before 2, so the order checked below must come from sorting by the number in the
  // name, not from the order of adding.
  for (const char* n : {"idle0010.png", "idle0002.png", "walk0001.png"})
    atlas->addAtlasFrame(FlxRect::get(0, 0, 8, 8), FlxPoint::get(8, 8), FlxPoint::get(0, 0), std::string(n));
  auto idle = FlxTileFrames::fromAtlasByPrefix(atlas, "idle");
  ASSERT_TRUE(idle);
  ASSERT_EQ(idle->get_numFrames(), 2);
  EXPECT_EQ(*idle->getByIndex(0)->name, "idle0002.png");
  EXPECT_EQ(*idle->getByIndex(1)->name, "idle0010.png");
  // The tile set borrows the atlas's frame objects, which is why destroying the set must not
  // destroy its frames.
  EXPECT_EQ(idle->getByIndex(0), atlas->getByName("idle0002.png"));  // shared, not copied
  EXPECT_EQ(FlxTileFrames::fromAtlasByPrefix(atlas, "run"), nullptr);
  // Destroying the cut leaves the atlas's frames alone.
  idle->destroy();
  auto kept = atlas->getByName("idle0002.png");
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->isDestroyed());
  EXPECT_TRUE(kept->get_frame());
  // Frames of different sizes do not make a row.
  atlas->addAtlasFrame(FlxRect::get(0, 0, 4, 8), FlxPoint::get(4, 8), FlxPoint::get(0, 0), std::string("idle0003.png"));
  EXPECT_EQ(FlxTileFrames::fromAtlasByPrefix(atlas, "idle"), nullptr);
  EXPECT_EQ(FlxTileFrames::fromFrames({}), nullptr);
}

TEST_F(FlxTileFramesTest, CombinedSetsPackIntoOneBitmap) {
  auto a = FlxTileFrames::fromGraphic(markedGraphic(32, 32, "a"), FlxPoint::get(16, 16));
  auto b = FlxTileFrames::fromGraphic(markedGraphic(32, 32, "b"), FlxPoint::get(16, 16));
  auto plain = FlxTileFrames::combineTileFrames({a, b});
  ASSERT_TRUE(plain);
  // Eight 16 × 16 tiles in 2 columns and 4 rows: 2 * 16 = 32 wide and 4 * 16 = 64 high.
  EXPECT_EQ(plain->parent->width, 32);
  EXPECT_EQ(plain->parent->height, 64);
  EXPECT_EQ(plain->numCols, 2);
  EXPECT_EQ(plain->numRows, 4);
  // The third tile is a's bottom-left one, painted at (0, 16).
  EXPECT_EQ(plain->parent->get_bitmap()->getPixel32(0, 16), marker(0, 16));
  auto spaced = FlxTileFrames::combineTileFrames({a, b}, FlxPoint::get(2, 2), FlxPoint::get(1, 1));
  ASSERT_TRUE(spaced);
  // With its border a tile takes 16 + 2 * 1 = 18 pixels, and spaces lie only between tiles: 2 * 18
  // + 2 = 38 wide and 4 * 18 + 3 * 2 = 78 high.
  EXPECT_EQ(spaced->parent->width, 38);
  EXPECT_EQ(spaced->parent->height, 78);
  expectRect(spaced->getByIndex(0), 1, 1, 16, 16);
  // Index 2 opens the second row: 18 for the tile above, 2 for the space and 1 for its own border
  // give y = 21.
  expectRect(spaced->getByIndex(2), 1, 21, 16, 16);
  // One tile wider than high still gets a column.
  auto wide = FlxTileFrames::fromGraphic(markedGraphic(40, 4, "wide"), FlxPoint::get(40, 4));
  auto single = FlxTileFrames::combineTileFrames({wide});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->numCols, 1);
  EXPECT_GE(single->parent->height, 4);
  EXPECT_EQ(FlxTileFrames::combineTileFrames({}), nullptr);
  EXPECT_EQ(FlxTileFrames::combineTileFrames({nullptr}), nullptr);
}

TEST_F(FlxTileFramesTest, BordersShrinkTilesAndAreFoundAgain) {
  auto g = markedGraphic(40, 20, "sheet");
  auto tiles = FlxTileFrames::fromGraphic(g, FlxPoint::get(20, 20));
  auto inner = Ref<FlxTileFrames>(dynamic_cast<FlxTileFrames*>(tiles->addBorder(FlxPoint::get(2, 2)).get()));
  ASSERT_TRUE(inner);
  // The border is taken off both sides, 20 - 2 * 2 = 16, while the grid step stays 20. The second
  // tile therefore starts at 20 + 2 = 22.
  EXPECT_EQ(inner->tileSize->get_x(), 16);
  EXPECT_EQ(inner->border->get_x(), 2);
  EXPECT_EQ(inner->numCols, 2);  // still the same grid
  expectRect(inner->getByTilePosition(1, 0), 22, 2, 16, 16);
  EXPECT_EQ(tiles->addBorder(FlxPoint::get(2, 2)), inner);
}

TEST_F(FlxTileFramesTest, DestroyedTilesAreNotHandedOutAgain) {
  auto g = markedGraphic(32, 32, "sheet");
  auto tiles = FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16));
  // The local reference keeps the destroyed set alive as an object, so the comparison below really
  // tells a new set from the old one.
  tiles->destroy();
  EXPECT_EQ(tiles->getByTilePosition(0, 0), nullptr);
  auto again = FlxTileFrames::fromGraphic(g, FlxPoint::get(16, 16));
  ASSERT_TRUE(again);
  EXPECT_NE(again, tiles);
  EXPECT_EQ(again->get_numFrames(), 4);
  // An evicted graphic cuts no tiles, and its earlier tiles still answer.
  const std::string key = "sheet";
  cache->removeByKey(&key);
  EXPECT_EQ(FlxTileFrames::fromGraphic(g, FlxPoint::get(8, 8)), nullptr);
  EXPECT_EQ(again->get_numFrames(), 4);
}

/*
 * Checks collections that hold a single frame: how they are made from a graphic, a region, an
 * atlas frame or a bordered copy, and when an earlier one is handed out again. Collections are
 * looked up on their parent graphic by region and border, while bordered and spaced copies are
 * separate graphics found in the cache by a key built from the sizes. The tests therefore compare
 * both the returned collection and its parent. The last test shows what remains once the graphic
 * has been removed from the cache.
 */
#include "engine/graphics/frames/FlxImageFrame.h"

#include "../../fixtures/TraceCapture.h"
#include "GraphicsTestEnv.h"
#include "engine/graphics/frames/FlxTileFrames.h"

namespace {
class FlxImageFrameTest : public GraphicsTest {};
}  // namespace

TEST_F(FlxImageFrameTest, OneCollectionPerRegion) {
  auto g = markedGraphic(32, 32, "img");
  auto whole = FlxImageFrame::fromGraphic(g);
  ASSERT_TRUE(whole);
  EXPECT_EQ(FlxImageFrame::fromGraphic(g), whole);
  // The graphic's own image frame and the factory's whole-graphic collection are one object,
  // whichever is asked for first.
  EXPECT_EQ(g->get_imageFrame(), whole);
  EXPECT_TRUE(whole->get_frame()->get_frame()->equals(FlxRect::weak(0, 0, 32, 32)));
  auto left = FlxImageFrame::fromGraphic(g, FlxRect::get(0, 0, 16, 16));
  EXPECT_EQ(FlxImageFrame::fromGraphic(g, FlxRect::get(0, 0, 16, 16)), left);
  EXPECT_NE(FlxImageFrame::fromGraphic(g, FlxRect::get(16, 0, 16, 16)), left);
  // A zero size reaches the edge, in the caller's rectangle too; no reuse by the zero size.
  auto r = FlxRect::get(8, 0, 0, 0);
  auto a = FlxImageFrame::fromGraphic(g, r);
  // In a 32 × 32 graphic, starting at x = 8 leaves a width of 32 - 8 = 24 and the full height of
  // 32. The factory writes these values into `r` itself, so a caller must not expect its zeros
  // back.
  EXPECT_TRUE(r->equals(FlxRect::weak(8, 0, 24, 32)));
  EXPECT_NE(FlxImageFrame::fromGraphic(g, FlxRect::get(8, 0, 0, 0)), a);
  // Sources the cache accepts.
  EXPECT_EQ(FlxImageFrame::fromImage(g), whole);
  // The bitmap leads back to its cached graphic, and from there to the collection that exists
  // already.
  EXPECT_EQ(FlxImageFrame::fromImage(g->get_bitmap()), whole);
  EXPECT_EQ(FlxImageFrame::fromImage(Ref<FlxGraphic>()), nullptr);
}

TEST_F(FlxImageFrameTest, EmptyFramesAreKeptApart) {
  auto g = markedGraphic(32, 32, "img");
  auto empty = FlxImageFrame::fromEmptyFrame(g, FlxRect::get(0, 0, 32, 32));
  ASSERT_TRUE(empty);
  EXPECT_EQ(FlxImageFrame::fromEmptyFrame(g, FlxRect::get(0, 0, 32, 32)), empty);
  EXPECT_EQ(empty->get_frame()->type, FlxFrameType::EMPTY);
  EXPECT_EQ(empty->get_frame()->sourceSize->get_x(), 32);
  // The plain search does not give back an empty-frame collection, even when that is the only one
  // the graphic has.
  EXPECT_EQ(FlxImageFrame::findFrame(g, FlxRect::get(0, 0, 0, 0)), nullptr);
  EXPECT_NE(FlxImageFrame::fromGraphic(g), empty);
  EXPECT_EQ(FlxImageFrame::fromEmptyFrame(nullptr, FlxRect::get()), nullptr);
}

TEST_F(FlxImageFrameTest, FramesOfAtlasEntriesComeUprightAndUntrimmed) {
  auto g = markedGraphic(64, 64, "atlas");
  auto atlas = make<FlxFramesCollection>(g, FlxFrameCollectionType::ATLAS);
  // Stored turned and trimmed: 10 × 20 in the bitmap, for a 24 × 12 source with an offset of (1,
  // 1).
  auto turned = atlas->addAtlasFrame(FlxRect::get(4, 4, 10, 20), FlxPoint::get(24, 12), FlxPoint::get(1, 1),
                                     std::string("t"), FlxFrameAngle::ANGLE_90);
  auto c = FlxImageFrame::fromFrame(turned);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->get_frame()->angle, FlxFrameAngle::ANGLE_0);
  // The new frame covers the region just as it lies in the bitmap, 10 wide and 20 high, with the
  // quarter turn and the offset left behind.
  EXPECT_TRUE(c->get_frame()->get_frame()->equals(FlxRect::weak(4, 4, 10, 20)));
  EXPECT_EQ(c->get_frame()->offset->get_x(), 0);
  EXPECT_EQ(FlxImageFrame::fromFrame(turned), c);
}

TEST_F(FlxImageFrameTest, BorderedCopiesAreCachedUnderTheBorderKey) {
  auto g = markedGraphic(10, 6, "pic");
  auto c = FlxImageFrame::fromBitmapAddSpacesAndBorders(g, FlxPoint::get(2, 2));
  ASSERT_TRUE(c);
  const std::string key = "pic_Border:2_2";
  auto bordered = cache->get(key);
  ASSERT_TRUE(bordered);
  EXPECT_EQ(c->parent, bordered);
  // The border is added on both sides: 10 + 2 * 2 = 14 wide and 6 + 2 * 2 = 10 high. The frame
  // then starts at (2, 2) and keeps the source's 10 × 6.
  EXPECT_EQ(bordered->width, 14);
  EXPECT_EQ(bordered->height, 10);
  EXPECT_TRUE(c->get_frame()->get_frame()->equals(FlxRect::weak(2, 2, 10, 6))) << c->get_frame()->get_frame()->toString();
  EXPECT_EQ(c->border->get_x(), 2);
  // The border repeats the edge pixels; inside are the source's own.
  EXPECT_EQ(bordered->get_bitmap()->getPixel32(2, 2), marker(0, 0));
  EXPECT_EQ(bordered->get_bitmap()->getPixel32(0, 0), marker(0, 0));
  // The far corner (13, 9) repeats the source's last pixel, (9, 5).
  EXPECT_EQ(bordered->get_bitmap()->getPixel32(13, 9), marker(9, 5));
  // Again: the bordered graphic is reused (a new collection with an equal frame).
  auto again = FlxImageFrame::fromBitmapAddSpacesAndBorders(g, FlxPoint::get(2, 2));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->parent, bordered);
  EXPECT_TRUE(again->get_frame()->get_frame()->equals(FlxRect::weak(2, 2, 10, 6)));
  // `addBorder` returns the base collection type, hence the cast. Borders add up: 2 from the
  // bordered copy plus 1 gives 3.
  auto thicker = Ref<FlxImageFrame>(dynamic_cast<FlxImageFrame*>(c->addBorder(FlxPoint::get(1, 1)).get()));
  ASSERT_TRUE(thicker);
  EXPECT_EQ(thicker->border->get_x(), 3);
}

TEST_F(FlxImageFrameTest, TileSheetsWithSpacesAndBordersAreFoundUnderTheSameKey) {
  auto g = markedGraphic(32, 16, "tiles");
  auto tiles = FlxTileFrames::fromBitmapAddSpacesAndBorders(g, FlxPoint::get(16, 16), FlxPoint::get(2, 2),
                                                            FlxPoint::get(1, 1));
  ASSERT_TRUE(tiles);
  // The key lists tile size, spaces and border in that order. With no border given, as in the last
  // check of this test, the border part is left out.
  const std::string key = "tiles_FrameSize:16_16_Spaces:2_2_Border:1_1";
  auto spaced = cache->get(key);
  ASSERT_TRUE(spaced);
  EXPECT_EQ(tiles->parent, spaced);
  ASSERT_EQ(tiles->get_numFrames(), 2);
  // Each tile shows its own part of the source, whatever the spaces and borders.
  for (int i = 0; i < 2; ++i) {
    auto pixels = tiles->getByIndex(i)->paint();
    ASSERT_EQ(pixels->width(), 16);
    // Tile i begins at x = 16 * i in the source, so the second tile runs from marker (16, 0) to
    // marker (31, 15).
    EXPECT_EQ(pixels->getPixel32(0, 0), marker(16 * i, 0));
    EXPECT_EQ(pixels->getPixel32(15, 15), marker(16 * i + 15, 15));
  }
  auto again = FlxTileFrames::fromBitmapAddSpacesAndBorders(g, FlxPoint::get(16, 16), FlxPoint::get(2, 2),
                                                            FlxPoint::get(1, 1));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->parent, spaced);
  EXPECT_EQ(again, tiles);  // the bordered cut of the spaced graphic is found again
  // A tile size of 0 makes no spaced copy.
  TraceCapture traces;
  EXPECT_EQ(FlxTileFrames::fromBitmapAddSpacesAndBorders(g, FlxPoint::get(0, 16), FlxPoint::get(2, 2)), nullptr);
  EXPECT_FALSE(cache->get(std::string("tiles_FrameSize:0_16_Spaces:2_2")));
}

TEST_F(FlxImageFrameTest, NoFramesForADestroyedGraphic) {
  auto g = markedGraphic(8, 8, "img");
  // Taken while the graphic is still alive, since no collection can be made after the removal
  // below.
  auto before = FlxImageFrame::fromGraphic(g);
  const std::string key = "img";
  cache->removeByKey(&key);
  TraceCapture traces;
  EXPECT_EQ(FlxImageFrame::fromGraphic(g), nullptr);
  EXPECT_EQ(g->get_imageFrame(), nullptr);
  EXPECT_TRUE(traces.mentions("destroyed graphic"));
  // The collection taken earlier keeps its frame (whose pixels are gone).
  ASSERT_TRUE(before->get_frame());
  // Painting still returns a bitmap, but a fully transparent one.
  EXPECT_EQ(before->get_frame()->paint()->getPixel32(0, 0), 0u);
}

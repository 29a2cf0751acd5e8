// Bitmap utilities on small asymmetric bitmaps, checked against pixels
// worked out by hand.

#include "engine/util/FlxBitmapDataUtil.h"

#include <gtest/gtest.h>

#include "../EngineObjectsEnv.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

namespace {

// Runs initEngineObjects before each test. The tests share no bitmaps, as each one builds its own.
class FlxBitmapDataUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
};

// Every pixel its own opaque colour: red from x, green from y.
uint32_t coded(int x, int y) { return 0xFF000000u | uint32_t(x * 7 + 3) << 16 | uint32_t(y * 11 + 5) << 8; }

// A transparent bitmap whose pixels tell where they came from, so a shifted, mirrored or
// transposed copy shows up as a wrong colour. Red and green must each stay within 255, which holds
// up to 37 × 23: column 36 gives 36 × 7 + 3 = 255 and row 22 gives 22 × 11 + 5 = 247. A larger
// size would spill into the neighbouring channel.
Ref<BitmapData> codedBitmap(int w, int h) {
  auto b = BitmapData::create(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, coded(x, y));
  return b;
}

}  // namespace

TEST_F(FlxBitmapDataUtilTest, MergeColorComponentWeighsByMultiplierAndTruncates) {
  // Multipliers are out of 256, not 255, so 256 stands for the whole source: (201 × 128 + 100 ×
  // 128) / 256 = 150.5, which is kept as 150.
  struct Case {
    int source, dest, multiplier, expected;
  } cases[] = {
      {200, 100, 256, 200},  // all source
      {200, 100, 0, 100},    // all destination
      {200, 100, 128, 150},  // the mean
      {201, 100, 128, 150},  // 150.5 truncated
      {255, 0, 64, 63},      // 63.75 truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlxBitmapDataUtil::mergeColorComponent(c.source, c.dest, c.multiplier), c.expected)
        << c.source << " " << c.dest << " " << c.multiplier;
  }
}

TEST_F(FlxBitmapDataUtilTest, MergeAtFullWeightCopiesAndAtHalfAveragesWithAlpha) {
  auto src = codedBitmap(3, 2);
  auto dst = BitmapData::create(5, 5, true, 0x80FF0000);
  // The rectangle and the point are named variables because merge writes its clipped values back
  // into them.
  Rectangle r(0, 0, 3, 2);
  Point p(1, 2);
  // Full weight on all four channels replaces alpha too: the 0x80 underneath becomes the source's
  // 0xFF.
  FlxBitmapDataUtil::merge(src.get(), r, dst.get(), p, 256, 256, 256, 256);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst->getPixel32(1 + x, 2 + y), coded(x, y));
  // The block covers (1, 2) to (3, 3). These two pixels lie just left of it and just above it.
  EXPECT_EQ(dst->getPixel32(0, 2), 0x80FF0000u);
  EXPECT_EQ(dst->getPixel32(1, 1), 0x80FF0000u);

  auto one = BitmapData::create(1, 1, true, 0xFF102030);
  auto under = BitmapData::create(1, 1, true, 0x80FF0000);
  Rectangle r1(0, 0, 1, 1);
  Point p1(0, 0);
  FlxBitmapDataUtil::merge(one.get(), r1, under.get(), p1, 128, 128, 128, 128);
  // a (255+128)/2 = 191.5, r (16+255)/2 = 135.5, g 32/2, b 48/2; halves truncated.
  EXPECT_EQ(under->getPixel32(0, 0), 0xBF871018u);
}

TEST_F(FlxBitmapDataUtilTest, MergeClipsTheCallersRectangleAndPoint) {
  auto src = codedBitmap(4, 2);
  auto dst = BitmapData::create(6, 2, true, 0);
  // Starting 3 left of the source: the point moves 3 right and the rectangle narrows by 3.
  Rectangle r(-3, 0, 5, 2);
  Point p(0, 0);
  FlxBitmapDataUtil::merge(src.get(), r, dst.get(), p, 256, 256, 256, 256);
  // Five columns from -3 reach source column 1, so only columns 0 and 1 exist and the width
  // becomes 2. They land on destination columns 3 and 4, and columns 2 and 5 on either side stay
  // empty.
  EXPECT_EQ(r, Rectangle(0, 0, 2, 2));
  EXPECT_EQ(p, Point(3, 0));
  EXPECT_EQ(dst->getPixel32(3, 1), coded(0, 1));
  EXPECT_EQ(dst->getPixel32(4, 0), coded(1, 0));
  EXPECT_EQ(dst->getPixel32(2, 0), 0u);
  EXPECT_EQ(dst->getPixel32(5, 0), 0u);

  // A point left of the destination moves the rectangle right instead.
  Rectangle r2(0, 0, 4, 1);
  Point p2(-1, 1);
  auto dst2 = BitmapData::create(6, 2, true, 0);
  FlxBitmapDataUtil::merge(src.get(), r2, dst2.get(), p2, 256, 256, 256, 256);
  // Source column 0 would land on destination column -1 and is cut. Columns 1 to 3 remain and go
  // to destination columns 0 to 2 of row 1.
  EXPECT_EQ(r2, Rectangle(1, 0, 3, 1));
  EXPECT_EQ(p2, Point(0, 1));
  EXPECT_EQ(dst2->getPixel32(0, 1), coded(1, 0));
  EXPECT_EQ(dst2->getPixel32(2, 1), coded(3, 0));

  // Entirely outside, not finite or without a bitmap: nothing is written.
  auto untouched = BitmapData::create(2, 2, true, 0x11223344);
  // In turn: starts just past the last source column, ends just before the first, and has a NaN
  // position or a NaN height. The loop variable is a copy, so merge can change it freely.
  for (Rectangle bad : {Rectangle(4, 0, 2, 2), Rectangle(-5, 0, 5, 2), Rectangle(NAN, 0, 2, 2),
                        Rectangle(0, 0, 2, NAN)}) {
    Point origin(0, 0);
    FlxBitmapDataUtil::merge(src.get(), bad, untouched.get(), origin, 256, 256, 256, 256);
  }
  // Valid in itself, so the missing bitmap is the only reason for the next two calls to write
  // nothing.
  Rectangle fine(0, 0, 2, 2);
  Point origin(0, 0);
  FlxBitmapDataUtil::merge(nullptr, fine, untouched.get(), origin, 256, 256, 256, 256);
  FlxBitmapDataUtil::merge(src.get(), fine, nullptr, origin, 256, 256, 256, 256);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(untouched->getPixel32(x, y), 0x11223344u);
}

TEST_F(FlxBitmapDataUtilTest, CompareGivesTheChannelDifferences) {
  auto a = BitmapData::create(4, 4, true, 0xFF000000);
  auto b = BitmapData::create(4, 4, true, 0xFF000000);
  // A difference in alpha is reported in alpha over white, and one in colour is reported opaque.
  // Negative differences wrap by 256: 0x80 - 0xFF is -127, which becomes 129, or 0x81.
  a->setPixel32(1, 2, 0x80000000);  // alpha only: 0x80 against 0xFF
  b->setPixel32(1, 2, 0xFF000000);
  a->setPixel32(3, 0, 0xFF100000);  // red 0x10 against 0x20
  b->setPixel32(3, 0, 0xFF200000);
  FlxBitmapCompareResult r = FlxBitmapDataUtil::compare(a.get(), b.get());
  ASSERT_TRUE(r.diff);
  EXPECT_EQ(r.diff->getPixel32(1, 2), 0x81FFFFFFu);  // 0x80 - 0xFF + 256
  EXPECT_EQ(r.diff->getPixel32(3, 0), 0xFFF00000u);  // 0x10 - 0x20 + 256
  int others = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) others += r.diff->getPixel32(x, y) == 0u;
  // Equal pixels are written as 0, so 16 less the two changed ones are left.
  EXPECT_EQ(others, 14);

  // The result holds either a difference bitmap or a code: 0 for equal, -1 for a missing second
  // bitmap, -3 for unequal widths, -4 for unequal heights. The 5 × 5 case differs both ways and
  // gives -3, so width is decided first.
  struct Case {
    Ref<BitmapData> one, two;
    int code;
  } cases[] = {
      {a, a, 0},
      {a, BitmapData::create(4, 4, true, 0xFF000000), 14 /* differs: checked below */},
      {BitmapData::create(4, 4), BitmapData::create(4, 4), 0},
      {BitmapData::create(4, 4), BitmapData::create(5, 5), -3},
      {BitmapData::create(4, 4), BitmapData::create(4, 5), -4},
      {BitmapData::create(4, 4), nullptr, -1},
  };
  for (const Case& c : cases) {
    FlxBitmapCompareResult got = FlxBitmapDataUtil::compare(c.one.get(), c.two.get());
    // 14 only marks the case that expects a bitmap; compare does not return it here.
    if (c.code == 14) {
      EXPECT_TRUE(got.diff);
    } else {
      EXPECT_EQ(got.code, c.code);
      EXPECT_FALSE(got.diff);
    }
  }
}

TEST_F(FlxBitmapDataUtilTest, MemorySizeCountsFourBytesAPixel) {
  // 10 × 20 × 4 = 800. The temporary reference lives until the end of the whole expression, so the
  // raw pointer stays valid during the call.
  EXPECT_EQ(FlxBitmapDataUtil::getMemorySize(BitmapData::create(10, 20).get()), 800.0);
  EXPECT_EQ(FlxBitmapDataUtil::getMemorySize(nullptr), 0.0);
}

TEST_F(FlxBitmapDataUtilTest, ReplaceColorChangesExactMatchesAndListsThemRowByRow) {
  auto b = BitmapData::create(3, 3, true, 0xFF00FF00);
  b->setPixel32(2, 0, 0xFF0000FF);
  b->setPixel32(0, 2, 0xFF0000FF);
  b->setPixel32(1, 1, 0xFE0000FF);  // differs only in alpha: not a match
  // Null means that nothing matched and no positions were asked for. With positions asked for, the
  // same miss gives an empty list, so a caller must tell the two apart.
  EXPECT_EQ(FlxBitmapDataUtil::replaceColor(b.get(), 0xFFFF0000, 0xFF000000), nullptr);
  FlxPointList none = FlxBitmapDataUtil::replaceColor(b.get(), 0xFFFF0000, 0xFF000000, true);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  FlxPointList hits = FlxBitmapDataUtil::replaceColor(b.get(), 0xFF0000FF, 0xFFFFFFFF, true);
  ASSERT_TRUE(hits);
  ASSERT_EQ(hits->size(), 2u);
  // (2, 0) comes before (0, 2) because rows are walked from the top; going column by column would
  // swap them.
  EXPECT_EQ(std::make_pair((*hits)[0]->get_x(), (*hits)[0]->get_y()), std::make_pair(2.0, 0.0));
  EXPECT_EQ(std::make_pair((*hits)[1]->get_x(), (*hits)[1]->get_y()), std::make_pair(0.0, 2.0));
  EXPECT_EQ(b->getPixel32(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b->getPixel32(1, 1), 0xFE0000FFu);

  // Without positions, a change gives an empty list.
  FlxPointList changed = FlxBitmapDataUtil::replaceColor(b.get(), 0xFFFFFFFF, 0xFF0000FF);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty());

  // A region: only its pixels, clipped to the bitmap.
  auto g = BitmapData::create(4, 4, true, 0xFF00FF00);
  // Asks for columns 2 to 11 and rows 1 to 2, but only columns 2 and 3 exist, which leaves 2 × 2 =
  // 4 pixels.
  FlxRect region(2, 1, 10, 2);
  FlxPointList inRegion = FlxBitmapDataUtil::replaceColor(g.get(), 0xFF00FF00, 0xFF000000, true, &region);
  ASSERT_TRUE(inRegion);
  EXPECT_EQ(inRegion->size(), 4u);
  // (1, 1) lies just left of the region and (3, 3) just below it.
  EXPECT_EQ(g->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(g->getPixel32(3, 2), 0xFF000000u);
  EXPECT_EQ(g->getPixel32(3, 3), 0xFF00FF00u);
}

TEST_F(FlxBitmapDataUtilTest, SpacesAndBordersSpreadTilesAndRepeatTheirEdges) {
  auto src = codedBitmap(32, 16);
  // Two 16-pixel tiles side by side. The width is 2 × 16, plus 2 for the one gap, plus 4 for a
  // border on both sides of each tile: 38. The height is 16 + 2 = 18, and the second tile's pixels
  // begin at 1 + 16 + 1 + 2 + 1 = 21.
  FlxPoint size(16, 16), spacing(2, 0), border(1, 1);
  Ref<BitmapData> out = FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &size, &spacing, &border);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->width(), 38);
  ASSERT_EQ(out->height(), 18);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A fatal assertion, so one misplaced tile does not print hundreds of failures.
      ASSERT_EQ(out->getPixel32(1 + x, 1 + y), coded(x, y));        // first tile at (1, 1)
      ASSERT_EQ(out->getPixel32(21 + x, 1 + y), coded(16 + x, y));  // second at (21, 1)
    }
    EXPECT_EQ(out->getPixel32(0, 1 + y), coded(0, y));    // left edge of tile 1
    EXPECT_EQ(out->getPixel32(17, 1 + y), coded(15, y));  // right edge of tile 1
    EXPECT_EQ(out->getPixel32(20, 1 + y), coded(16, y));  // left edge of tile 2
    EXPECT_EQ(out->getPixel32(37, 1 + y), coded(31, y));  // right edge of tile 2
    EXPECT_EQ(out->getPixel32(18, 1 + y), 0u);            // the spacing stays empty
    EXPECT_EQ(out->getPixel32(19, 1 + y), 0u);
  }
  EXPECT_EQ(out->getPixel32(5, 0), coded(4, 0));    // top edge
  EXPECT_EQ(out->getPixel32(5, 17), coded(4, 15));  // bottom edge
  EXPECT_EQ(out->getPixel32(0, 0), coded(0, 0));    // corners take the tiles' corners
  EXPECT_EQ(out->getPixel32(37, 17), coded(31, 15));
  // The bottom-left corner of the second tile's border. It takes that tile's own corner, (16, 15),
  // and nothing from the first tile.
  EXPECT_EQ(out->getPixel32(20, 17), coded(16, 15));
}

TEST_F(FlxBitmapDataUtilTest, SpacesAndBordersWithoutFramesOrSpacingCopyTheRegion) {
  auto src = codedBitmap(6, 5);
  Ref<BitmapData> whole = FlxBitmapDataUtil::addSpacesAndBorders(src.get());
  ASSERT_TRUE(whole);
  // No difference bitmap is not enough, as unequal sizes give none either; the code of 0 on the
  // next line settles it.
  EXPECT_FALSE(FlxBitmapDataUtil::compare(whole.get(), src.get()).diff);
  EXPECT_EQ(FlxBitmapDataUtil::compare(whole.get(), src.get()).code, 0);

  FlxRect region(2, 1, 3, 2);
  FlxPoint border(2, 0);
  // With no frame size the whole region counts as a single frame.
  Ref<BitmapData> part = FlxBitmapDataUtil::addSpacesAndBorders(src.get(), nullptr, nullptr, &border, &region);
  ASSERT_TRUE(part);
  ASSERT_EQ(part->width(), 7);  // one frame of 3 with 2 border pixels each side
  ASSERT_EQ(part->height(), 2);
  // Output columns 0 and 1 repeat source column 2, columns 2 to 4 are source columns 2 to 4, and
  // columns 5 and 6 repeat column 4. Output row 0 is source row 1, and no rows are added because
  // the vertical border is 0.
  EXPECT_EQ(part->getPixel32(0, 0), coded(2, 1));
  EXPECT_EQ(part->getPixel32(1, 1), coded(2, 2));
  EXPECT_EQ(part->getPixel32(2, 0), coded(2, 1));
  EXPECT_EQ(part->getPixel32(4, 1), coded(4, 2));
  EXPECT_EQ(part->getPixel32(6, 1), coded(4, 2));
}

TEST_F(FlxBitmapDataUtilTest, SpacesAndBordersRefuseSizesThatCannotBeMade) {
  auto src = codedBitmap(8, 8);
  // Each bad value goes in on its own, with the other arguments valid, so each refusal has one
  // cause.
  FlxPoint zero(0, 8), negative(-1, -1), huge(1e9, 0), nan(NAN, 0), frame(4, 4);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &zero), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &frame, nullptr, &negative), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &frame, &huge), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &frame, &nan), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(nullptr, &frame), nullptr);
  FlxPoint oneSpace(1, 1);
  FlxPoint pixel(1, 1);
  // 8 × 8 frames of 1 with 4000 pixels between them: 28008 wide, beyond the limit.
  FlxPoint wide(4000, 0);
  EXPECT_EQ(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &pixel, &wide), nullptr);
  // The same frames with a gap of 1 make 8 + 7 = 15 pixels a side, which shows that the wide gap
  // alone caused the refusal above.
  EXPECT_TRUE(FlxBitmapDataUtil::addSpacesAndBorders(src.get(), &pixel, &oneSpace));
}

TEST_F(FlxBitmapDataUtilTest, GenerateRotationsSizesItsGrid) {
  // Cells are square, with the brush's longer side, 20, as their side unless the buffer widens
  // them. Five rotations take 2 rows of 3, or 60 × 40, and one of the six cells is spare.
  struct Case {
    int w, h, rotations;
    bool autoBuffer;
    int width, height;
  } cases[] = {
      {10, 20, 16, false, 80, 80},   // 4 × 4 cells of 20
      {10, 20, 16, true, 120, 120},  // cells of 30
      {10, 20, 5, false, 60, 40},    // 2 rows of 3
      {10, 20, 1, false, 20, 20},
  };
  for (const Case& c : cases) {
    auto brush = BitmapData::create(c.w, c.h, true, 0xFFFF0000);
    Ref<BitmapData> grid = FlxBitmapDataUtil::generateRotations(brush.get(), c.rotations, false, c.autoBuffer);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->width(), c.width);
    EXPECT_EQ(grid->height(), c.height);
  }
  auto brush = BitmapData::create(4, 4);
  // A count of zero or less gives null instead of an empty grid.
  EXPECT_EQ(FlxBitmapDataUtil::generateRotations(brush.get(), 0), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::generateRotations(brush.get(), -3), nullptr);
  EXPECT_EQ(FlxBitmapDataUtil::generateRotations(nullptr), nullptr);
  // 16 cells of a 16384-pixel side: refused before allocating.
  auto line = BitmapData::create(16384, 1);
  // The longer side sets the cell, so even a line one pixel high needs 4 × 16384 = 65536 pixels
  // each way.
  EXPECT_EQ(FlxBitmapDataUtil::generateRotations(line.get(), 16), nullptr);
  // A brush of no pixels gives an empty grid.
  auto empty = BitmapData::create(0, 0);
  Ref<BitmapData> none = FlxBitmapDataUtil::generateRotations(empty.get(), 4);
  // A 0 × 0 grid can be made, so the answer is a bitmap and not the null of a refusal.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->width(), 0);
}

TEST_F(FlxBitmapDataUtilTest, GenerateRotationsTurnsEachCellAboutItsCentre) {
  // A 4 × 2 brush, four rotations: 2 × 2 cells of 4; the brush's corner
  // (2, 1) sits on each cell's centre (2, 2).
  auto brush = codedBitmap(4, 2);
  Ref<BitmapData> grid = FlxBitmapDataUtil::generateRotations(brush.get(), 4);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->width(), 8);
  // Follows each brush pixel into all four cells. Brush pixel (0, 0), for one, must appear at (0,
  // 1), (6, 0), (3, 6) and (5, 7).
  for (int py = 0; py < 2; ++py) {
    for (int px = 0; px < 4; ++px) {
      const uint32_t c = coded(px, py);
      // 0°: moved down by 1.
      EXPECT_EQ(grid->getPixel32(px, py + 1), c) << px << "," << py;
      // 90° clockwise in the cell at (4, 0): (x, y) -> (7 - y, x).
      EXPECT_EQ(grid->getPixel32(6 - py, px), c) << px << "," << py;
      // 180° in the cell at (0, 4): (x, y) -> (4 - x, 7 - y).
      EXPECT_EQ(grid->getPixel32(3 - px, 6 - py), c) << px << "," << py;
      // 270° in the cell at (4, 4): (x, y) -> (y + 5, 8 - x).
      EXPECT_EQ(grid->getPixel32(5 + py, 7 - px), c) << px << "," << py;
    }
  }
  EXPECT_EQ(grid->getPixel32(0, 0), 0u);  // above the unturned brush
  EXPECT_EQ(grid->getPixel32(4, 0), 0u);  // left of the turned one
}

TEST_F(FlxBitmapDataUtilTest, ByNameCallsReachTheOperations) {
  const Class* cls = Class::byName("engine.util.FlxBitmapDataUtil");
  ASSERT_NE(cls, nullptr);
  // Passes the class itself as the target, so the name is looked up among its static functions.
  auto callStatic = [cls](std::string_view name, std::vector<Dynamic> args) {
    return Reflect::callMethod(Dynamic(cls), name, args);
  };
  auto a = BitmapData::create(2, 2, true, 0xFF000000);
  auto b = BitmapData::create(2, 3, true, 0xFF000000);
  // Called by name, compare gives the bare code as a number: the widths match and the heights, 2
  // and 3, do not.
  Dynamic code = callStatic("compare", {Dynamic(a), Dynamic(b)});
  EXPECT_EQ(code.asInt(), -4);
  auto src = codedBitmap(4, 2);
  auto dst = BitmapData::create(6, 2, true, 0);
  // The by-name form takes engine objects. They are held here because the clipped values must be
  // written back into these same objects: the point moves to 3 and the width shrinks from 5 to 2.
  Ref<FlxRect> rect = make<FlxRect>(-3, 0, 5, 2);
  Ref<FlxPoint> point = make<FlxPoint>(0, 0);
  callStatic("merge",
                      {Dynamic(src), Dynamic(rect), Dynamic(dst), Dynamic(point), Dynamic(256), Dynamic(256),
                       Dynamic(256), Dynamic(256)});
  EXPECT_EQ(point->get_x(), 3);
  EXPECT_EQ(rect->width, 2);
  EXPECT_EQ(dst->getPixel32(3, 0), coded(0, 0));
}

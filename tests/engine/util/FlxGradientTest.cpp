/*
 * Checks gradients at each stage: the matrix with its opacities and positions, the bitmap drawn
 * from them, and the array, sprite and overlays that carry the same colours. Most tests use black
 * to white, so one channel read from a pixel tells how far along the gradient it lies. Chunk sizes
 * above 1 turn the smooth run into bands. Sizes, colour lists and targets at or beyond the limits
 * are covered too, and the last test goes through reflection.
 */
#include "engine/util/FlxGradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "../SpriteTestEnv.h"
#include "engine/FlxSprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Along a black-to-white gradient the three colour channels are equal, so red alone serves as the
// brightness.
int red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
int alpha(uint32_t argb) { return int(argb >> 24); }

class FlxGradientTest : public SpriteTestEnv {
 protected:
  // True when every pixel of row y equals the pixel at (0, y).
  static bool rowIsUniform(const platform::BitmapData& b, int y) {
    // Column 0 is the reference, so the comparison starts at 1; a bitmap one pixel wide is uniform
    // by definition.
    for (int x = 1; x < b.width(); ++x)
      if (b.getPixel32(x, y) != b.getPixel32(0, y)) return false;
    return true;
  }
};

TEST_F(FlxGradientTest, MatrixGivesOneOpacityAndOnePositionPerColour) {
  struct Case {
    std::vector<uint32_t> colors;
    std::vector<int32_t> ratio;
  };
  // Positions step by 255 / (n - 1) in whole numbers, and the last is set to 255 outright. For
  // five colours the step is 63, giving 63, 126 and 189, then 255 instead of 252.
  const std::vector<Case> cases = {
      {{kBlack, 0x80FFFFFFu}, {0, 255}},
      {{kBlack, kBlack, kBlack}, {0, 127, 255}},
      {{kBlack, kBlack, kBlack, kBlack}, {0, 85, 170, 255}},
      {{kBlack, kBlack, kBlack, kBlack, kBlack}, {0, 63, 126, 189, 255}},
      // Fewer than two colours keep the two end positions.
      {{kWhite}, {0, 255}},
      {{}, {0, 255}},
  };
  for (const Case& c : cases) {
    GradientMatrix g = FlxGradient::createGradientMatrix(10, 100, c.colors);
    EXPECT_EQ(g.ratio, c.ratio) << c.colors.size() << " colours";
    // Opacities follow the colour count even where positions do not: one colour gives one opacity
    // but two positions, and none gives an empty list.
    ASSERT_EQ(g.alpha.size(), c.colors.size());
  }
  GradientMatrix g = FlxGradient::createGradientMatrix(10, 100, std::vector<uint32_t>{kBlack, 0x80FFFFFFu});
  EXPECT_DOUBLE_EQ(g.alpha[0], 1.0);
  // Alpha 0x80 is 128 of 255, so the opacity is about 0.502, not exactly a half.
  EXPECT_DOUBLE_EQ(g.alpha[1], 128.0 / 255.0);
}

TEST_F(FlxGradientTest, MatrixMapsTheGradientAxisDownTheBandedBox) {
  // Rotation 90 turns the gradient's axis (-819.2 .. 819.2) to run from the
  // top to the bottom of the box, through its centre column.
  struct Case {
    uint32_t chunk;
    double bottom;
  };
  // The height is divided by the chunk size without rounding: 100 / 30 leaves the end of the axis
  // at 3.33.
  for (Case c : {Case{1, 100}, Case{10, 10}, Case{30, 100.0 / 30}}) {
    GradientMatrix g = FlxGradient::createGradientMatrix(10, 100, std::vector<uint32_t>{kBlack, kWhite}, c.chunk);
    platform::Point start = g.matrix.transformPoint({-819.2, 0});
    platform::Point end = g.matrix.transformPoint({819.2, 0});
    // The centre column of a box 10 wide is 5. The tolerance absorbs rounding from the rotation.
    EXPECT_NEAR(start.x, 5, 1e-9);
    EXPECT_NEAR(start.y, 0, 1e-9);
    EXPECT_NEAR(end.x, 5, 1e-9);
    EXPECT_NEAR(end.y, c.bottom, 1e-9) << "chunk " << c.chunk;
  }
  // Rotation 0 runs the axis left to right instead, ending at the right edge, x = 10, at half the
  // height.
  GradientMatrix flat = FlxGradient::createGradientMatrix(10, 100, std::vector<uint32_t>{kBlack, kWhite}, 1, 0);
  EXPECT_NEAR(flat.matrix.transformPoint({819.2, 0}).x, 10, 1e-9);
  EXPECT_NEAR(flat.matrix.transformPoint({819.2, 0}).y, 50, 1e-9);
}

TEST_F(FlxGradientTest, SmoothBitmapRunsFromTheFirstColourAtTheTopToTheLastAtTheBottom) {
  auto b = FlxGradient::createGradientBitmapData(10, 100, std::vector<uint32_t>{kBlack, kWhite});
  ASSERT_TRUE(b);
  ASSERT_EQ(b->width(), 10);
  ASSERT_EQ(b->height(), 100);
  // One row of 100 spans about 2.6 levels (255 / 100), so the end rows come close to the end
  // colours without having to match them exactly.
  EXPECT_LE(red(b->getPixel32(0, 0)), 4);
  EXPECT_GE(red(b->getPixel32(0, 99)), 251);
  EXPECT_NEAR(red(b->getPixel32(0, 50)), 128, 6);
  for (int y = 0; y < 100; ++y) {
    EXPECT_TRUE(rowIsUniform(*b, y)) << "row " << y;
    EXPECT_EQ(alpha(b->getPixel32(0, y)), 255);
    if (y > 0) {
      // Neighbouring rows may round to the same level, so equality is allowed, but brightness must
      // not drop on the way down.
      EXPECT_GE(red(b->getPixel32(0, y)), red(b->getPixel32(0, y - 1))) << "row " << y;
    }
  }
}

TEST_F(FlxGradientTest, ChunksMakeBandsAndTheRemainderTakesTheLastColour) {
  struct Case {
    uint32_t chunk;
    int bands;
  };
  // 100 rows in chunks of 30 give three whole bands over rows 0 to 89, leaving ten rows over;
  // chunks of 10 divide evenly.
  for (Case c : {Case{10, 10}, Case{30, 3}}) {
    auto b = FlxGradient::createGradientBitmapData(4, 100, std::vector<uint32_t>{kBlack, kWhite}, c.chunk);
    ASSERT_TRUE(b);
    for (int band = 0; band < c.bands; ++band) {
      const uint32_t first = b->getPixel32(0, band * int(c.chunk));
      // The band's first pixel is taken at column 0 and compared with the opposite edge, column 3,
      // so this covers the width as well as the height.
      for (int row = 0; row < int(c.chunk); ++row)
        ASSERT_EQ(b->getPixel32(3, band * int(c.chunk) + row), first) << "chunk " << c.chunk << " band " << band;
      if (band > 0) {
        EXPECT_GT(red(first), red(b->getPixel32(0, (band - 1) * int(c.chunk))));
      }
    }
    // For chunk 30 this covers rows 90 to 99; for chunk 10 it starts at 100 and does not run.
    for (int y = c.bands * int(c.chunk); y < 100; ++y) EXPECT_EQ(b->getPixel32(2, y), kWhite) << "row " << y;
    // The bands step through the gradient: the last band is not yet the end colour.
    EXPECT_LT(red(b->getPixel32(0, (c.bands - 1) * int(c.chunk))), 255);
  }
}

TEST_F(FlxGradientTest, LinearLightInterpolationIsBrighterHalfway) {
  const std::vector<uint32_t> colors{kBlack, kWhite};
  // A height of 101 puts row 50 exactly in the middle, with 50 rows on either side. The last
  // argument chooses between mixing the stored values (true) and mixing linear light (false).
  auto plain = FlxGradient::createGradientBitmapData(2, 101, colors, 1, 90, true);
  auto linear = FlxGradient::createGradientBitmapData(2, 101, colors, 1, 90, false);
  ASSERT_TRUE(plain && linear);
  // Half the light of white is about 188 in stored (gamma-encoded) values.
  EXPECT_NEAR(red(linear->getPixel32(0, 50)), 188, 8);
  EXPECT_NEAR(red(plain->getPixel32(0, 50)), 128, 6);
}

TEST_F(FlxGradientTest, SizesAndArgumentsOutsideTheUsualRange) {
  const std::vector<uint32_t> two{kBlack, kWhite};
  // A width or height of 0 is raised to 1, so the caller still gets a bitmap.
  auto tiny = FlxGradient::createGradientBitmapData(0, 0, two);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 1);
  // A chunk size of 0 draws as a smooth gradient instead of dividing by zero.
  auto zeroChunk = FlxGradient::createGradientBitmapData(2, 50, two, 0);
  auto smooth = FlxGradient::createGradientBitmapData(2, 50, two, 1);
  ASSERT_TRUE(zeroChunk && smooth);
  // Pixels are compared one by one, so chunk 0 has to match chunk 1 exactly, not just look smooth.
  for (int y = 0; y < 50; ++y) EXPECT_EQ(zeroChunk->getPixel32(0, y), smooth->getPixel32(0, y));
  // A chunk taller than the bitmap leaves every row to the last colour.
  auto allEnd = FlxGradient::createGradientBitmapData(2, 20, two, 40);
  ASSERT_TRUE(allEnd);
  EXPECT_EQ(allEnd->getPixel32(1, 0), kWhite);
  // A size the platform refuses gives nothing rather than gigabytes.
  EXPECT_FALSE(FlxGradient::createGradientBitmapData(100000, 100000, two));
  // The array form reports the same refusal as an empty list, so callers check for emptiness
  // rather than null.
  EXPECT_TRUE(FlxGradient::createGradientArray(100000, 100000, two).empty());
  // One colour or none: no reads past the lists.
  auto one = FlxGradient::createGradientBitmapData(3, 3, std::vector<uint32_t>{0xFF336699u});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->getPixel32(1, 1), 0xFF336699u);
  // With no colours a bitmap is still returned; its contents are left unspecified here.
  EXPECT_TRUE(FlxGradient::createGradientBitmapData(3, 3, std::vector<uint32_t>{}, 2));
}

TEST_F(FlxGradientTest, ArrayIsTheFirstColumnTopToBottom) {
  const std::vector<uint32_t> colors{0xFFFF0000u, 0xFF0000FFu};
  auto b = FlxGradient::createGradientBitmapData(1, 4, colors);
  std::vector<uint32_t> list = FlxGradient::createGradientArray(1, 4, colors);
  ASSERT_TRUE(b);
  ASSERT_EQ(list.size(), 4u);
  // The array must agree with the bitmap to the exact value, which ties the two entry points to
  // the same drawing.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(list[size_t(y)], b->getPixel32(0, y));
  EXPECT_GT(red(list[0]), red(list[3]));
}

TEST_F(FlxGradientTest, SpriteHoldsTheGradientAsItsPixels) {
  auto s = FlxGradient::createGradientFlxSprite(6, 8, std::vector<uint32_t>{kBlack, kWhite});
  ASSERT_TRUE(s && s->get_graphic());
  EXPECT_EQ(s->frameWidth, 6);
  EXPECT_EQ(s->frameHeight, 8);
  EXPECT_LT(red(s->get_pixels()->getPixel32(0, 0)), red(s->get_pixels()->getPixel32(0, 7)));
}

TEST_F(FlxGradientTest, OverlayOnBitmapIsClampedToItAndBlendsOverIt) {
  // Left to right, black to white, asked for twice dest's width: clamped, the
  // last column is near the end colour instead of the middle grey.
  auto dest = platform::BitmapData::create(4, 2, true, 0xFFFF0000u);
  ASSERT_TRUE(dest);
  // The trailing arguments are position 0, 0, chunk 1 and rotation 0. The call returns the bitmap
  // it drew on.
  EXPECT_EQ(FlxGradient::overlayGradientOnBitmapData(dest.get(), 8, 2, std::vector<uint32_t>{kBlack, kWhite}, 0, 0,
                                                     1, 0),
            dest.get());
  // Stretched over 8 columns, column 3 would end half way, at 128 or less. Reaching 0xC0 (192)
  // therefore shows that the width was cut to 4.
  EXPECT_GE(red(dest->getPixel32(3, 0)), 0xC0);
  EXPECT_LE(red(dest->getPixel32(0, 0)), 0x40);

  // A half-transparent black gradient darkens dest to half, and only where it lies.
  auto red50 = platform::BitmapData::create(4, 4, true, 0xFFFF0000u);
  // Placed at 2, 2 with size 2 by 2, it covers just the lower right quarter. Alpha 128 leaves 255
  // * (1 - 128 / 255) = 127 of the red, and the result stays opaque.
  FlxGradient::overlayGradientOnBitmapData(red50.get(), 2, 2, std::vector<uint32_t>{0x80000000u, 0x80000000u}, 2, 2);
  EXPECT_NEAR(red(red50->getPixel32(3, 3)), 127, 2);
  EXPECT_EQ(alpha(red50->getPixel32(3, 3)), 255);
  EXPECT_EQ(red50->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(FlxGradient::overlayGradientOnBitmapData(nullptr, 2, 2, std::vector<uint32_t>{kBlack, kWhite}), nullptr);
}

TEST_F(FlxGradientTest, OverlayOnSpriteStampsWithinItsHitBox) {
  auto dest = FlxSprite::create();
  dest->makeGraphic(4, 4, 0xFF00FF00u);
  // Ten by ten placed at 2, 2 reaches past the 4 by 4 sprite; the part inside is drawn and pixel
  // 1, 1 keeps its green.
  FlxGradient::overlayGradientOnFlxSprite(dest.get(), 10, 10, std::vector<uint32_t>{kWhite, kWhite}, 2, 2);
  auto pixels = dest->get_pixels();
  EXPECT_EQ(pixels->getPixel32(3, 3), kWhite);
  EXPECT_EQ(pixels->getPixel32(1, 1), 0xFF00FF00u);

  // This sprite has a size but was given no graphic, so there are no pixels to stamp on and the
  // call throws.
  auto bare = make<FlxSprite>();
  bare->set_width(4);
  bare->set_height(4);
  EXPECT_THROW(FlxGradient::overlayGradientOnFlxSprite(bare.get(), 4, 4, std::vector<uint32_t>{kBlack, kWhite}), Error);
}

TEST_F(FlxGradientTest, ReachedByNameFromScripts) {
  const Dynamic cls(Reflect::resolveClass("engine.util.FlxGradient"));
  // Script integers are signed, so opaque colours are cast to int32_t going in and back to
  // uint32_t coming out. With black twice at the start, the upper half stays black and row 0 can
  // be compared exactly.
  const Dynamic colors = Dynamic::array({Dynamic(int32_t(kBlack)), Dynamic(int32_t(kBlack)), Dynamic(int32_t(kWhite))});
  // Arguments after the colours are left out, so the call by name has to fill in the defaults.
  std::vector<Dynamic> args{Dynamic(4), Dynamic(8), colors};
  Dynamic m = Reflect::callMethod(cls, "createGradientMatrix", args);
  EXPECT_EQ(m.get("ratio").toString(), "[0,127,255]");
  Dynamic column = Reflect::callMethod(cls, "createGradientArray", args);
  ASSERT_TRUE(column.isArray());
  EXPECT_EQ(column.length(), 8);
  EXPECT_EQ(uint32_t(column.at(0).asInt()), kBlack);
  // Text where the colour list belongs is an Error rather than something to convert.
  std::vector<Dynamic> bad{Dynamic(4), Dynamic(8), Dynamic("red")};
  EXPECT_THROW(Reflect::callMethod(cls, "createGradientBitmapData", bad), Error);
}

}  // namespace

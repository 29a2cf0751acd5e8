/*
 * Checks pixel-level collision between sprites and against a point, the spots where a segment
 * enters and leaves a rectangle, and the walls built round a camera. Sprites get small bitmaps
 * with known solid pixels, so each expected answer follows from coordinates alone. The bitmap pool
 * is shared static state; it is emptied before each test, and its length then shows whether
 * borrowed canvases came back. The wall tests also write to the global world bounds.
 */
#include "engine/util/FlxCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "../SpriteTestEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/tile/FlxTileblock.h"
#include "engine/util/FlxBitmapDataPool.h"
#include "platform/BitmapData.h"

namespace {

constexpr uint32_t SOLID = 0xFFFF0000u;
constexpr uint32_t CLEAR = 0x00000000u;

class FlxCollisionTest : public SpriteTestEnv {
 protected:
  // The base set-up runs first. The pool is cleared after it, so the counts in a test start from
  // 0.
  void SetUp() override {
    SpriteTestEnv::SetUp();
    FlxBitmapDataPool::clear();
  }
  // A sprite at (x, y) showing a w x h bitmap of `fill`, with the listed
  // pixels set to `SOLID`.
  static Ref<FlxSprite> sprite(double x, double y, int w, int h, uint32_t fill,
                               std::initializer_list<std::pair<int, int>> solid = {}) {
    // Made transparent so that the alpha of the fill is kept; the solid pixels are written before
    // the sprite loads the bitmap.
    auto bitmap = platform::BitmapData::create(w, h, true, fill);
    for (auto [px, py] : solid) bitmap->setPixel32(px, py, SOLID);
    auto s = make<FlxSprite>(x, y);
    s->loadGraphic(bitmap);
    return s;
  }
  // Takes references to Ref, so a sprite built inside the call lives until the check is done. The
  // default tolerance of 1 accepts whatever is not fully transparent.
  static bool check(const Ref<FlxSprite>& a, const Ref<FlxSprite>& b, int32_t tolerance = 1) {
    return FlxCollision::pixelPerfectCheck(a.get(), b.get(), tolerance);
  }
};

}  // namespace

// ---- pixelPerfectCheck

TEST_F(FlxCollisionTest, OpaqueSpritesCollideWhenTheirBoxesShareAWholePixel) {
  auto a = sprite(0, 0, 4, 4, SOLID);
  struct Case {
    double bx;
    bool hit;
  };
  // At 3 the boxes share one full column. At 3.5 and -3.5 they share only half a pixel, which does
  // not count, and at 4 they merely touch.
  for (Case c : {Case{4, false}, Case{3.5, false}, Case{3, true}, Case{-3, true}, Case{-3.5, false}}) {
    SCOPED_TRACE(c.bx);
    EXPECT_EQ(check(a, sprite(c.bx, 0, 4, 4, SOLID)), c.hit);
  }
  EXPECT_FALSE(check(a, sprite(3, 0, 4, 4, SOLID), 256));  // no alpha reaches 256
}

TEST_F(FlxCollisionTest, OnlyPixelsSolidInBothAtTheSameScreenSpotCount) {
  auto a = sprite(0, 0, 4, 4, CLEAR, {{3, 3}});  // solid at screen (3, 3)
  EXPECT_FALSE(check(a, sprite(2, 2, 4, 4, CLEAR, {{0, 0}})));  // solid at screen (2, 2)
  EXPECT_TRUE(check(a, sprite(2, 2, 4, 4, CLEAR, {{1, 1}})));   // solid at screen (3, 3)
  EXPECT_TRUE(check(a, sprite(3, 3, 1, 1, SOLID)));
  EXPECT_FALSE(check(a, sprite(0, 0, 3, 3, SOLID)));  // overlaps only clear pixels of a
}

TEST_F(FlxCollisionTest, AlphaToleranceComparesEachPixelsAlpha) {
  auto a = sprite(0, 0, 2, 2, 0x80FFFFFFu);
  // The sprites share the single pixel (1, 1). The lower alpha there is 0x80, and the tolerance is
  // inclusive: 0x80 passes and 0x81 fails.
  auto b = sprite(1, 1, 2, 2, SOLID);
  EXPECT_TRUE(check(a, b, 0x80));
  EXPECT_FALSE(check(a, b, 0x81));
}

TEST_F(FlxCollisionTest, ATurnedSpriteIsComparedAsItIsDrawn) {
  // Solid top-left pixel; half a turn about the centre puts it bottom-right.
  auto a = sprite(0, 0, 3, 3, CLEAR, {{0, 0}});
  auto corner = sprite(2, 2, 1, 1, SOLID);
  auto origin = sprite(0, 0, 1, 1, SOLID);
  EXPECT_FALSE(check(a, corner));
  EXPECT_TRUE(check(a, origin));
  a->set_angle(180);
  EXPECT_TRUE(check(a, corner));
  EXPECT_FALSE(check(a, origin));
  EXPECT_TRUE(check(corner, a));  // either order
  // A quarter turn clockwise puts it top-right.
  a->set_angle(90);
  EXPECT_TRUE(check(a, sprite(2, 0, 1, 1, SOLID)));
  EXPECT_FALSE(check(a, corner));
}

TEST_F(FlxCollisionTest, AScaledSpriteIsComparedAtItsDrawnSize) {
  // 2 x 2 with its bottom-right pixel solid, doubled about its centre (1, 1):
  // drawn over (-1, -1) .. (3, 3), the solid part over (1, 1) .. (3, 3).
  auto a = sprite(0, 0, 2, 2, CLEAR, {{1, 1}});
  // Pixel (2, 2) lies outside the 2 × 2 sprite but inside its doubled picture, so only a check at
  // drawn size can find it.
  auto outside = sprite(2, 2, 1, 1, SOLID);
  EXPECT_FALSE(check(a, outside));
  a->scale->set(2, 2);
  EXPECT_TRUE(check(a, outside));
  EXPECT_FALSE(check(a, sprite(0, 0, 1, 1, SOLID)));
  // Inside the drawn box, but over its clear quarter.
  EXPECT_FALSE(check(a, sprite(-1, -1, 1, 1, SOLID)));
}

TEST_F(FlxCollisionTest, TheCanvasesGoBackToThePoolWhateverTheAnswer) {
  auto a = sprite(0, 0, 4, 4, SOLID);
  // A scale just off 1 leaves the picture practically as it was, and the check then uses two
  // canvases from the pool.
  a->scale->set(1, 1.0001);
  ASSERT_EQ(FlxBitmapDataPool::get_length(), 0);
  EXPECT_TRUE(check(a, sprite(1, 1, 2, 2, SOLID)));
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 2);
  // Emptied again, or the two canvases from the hit could hide a miss that fails to return its
  // own.
  FlxBitmapDataPool::clear();
  EXPECT_FALSE(check(a, sprite(1, 1, 2, 2, CLEAR)));
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 2);
}

TEST_F(FlxCollisionTest, SpritesWithoutPixelsCollideWithNothing) {
  auto solid = sprite(0, 0, 4, 4, SOLID);
  auto empty = make<FlxSprite>(0, 0);  // no graphic (the placeholder cannot load here)
  // Size set by hand so that the boxes do overlap; the answer must then come from the lack of
  // pixels.
  empty->set_width(4);
  empty->set_height(4);
  EXPECT_FALSE(check(solid, empty));
  EXPECT_FALSE(check(empty, solid));
  EXPECT_FALSE(FlxCollision::pixelPerfectCheck(nullptr, solid.get()));
  auto huge = sprite(0, 0, 4, 4, SOLID);
  huge->scale->set(1e9, 1e9);  // no canvas that big: no collision, nothing left borrowed
  EXPECT_FALSE(check(huge, solid));
  EXPECT_EQ(FlxBitmapDataPool::get_length(), 1);  // the one canvas that could be made
  auto nan = sprite(0, 0, 4, 4, SOLID);
  nan->scale->set(std::nan(""), 1);
  EXPECT_FALSE(check(nan, solid));
}

// ---- pixelPerfectPointCheck

TEST_F(FlxCollisionTest, PointCheckReadsThePixelUnderThePoint) {
  // The pixel (1, 2) of a sprite at (10, 10) lies at world (11, 12).
  auto s = sprite(10, 10, 4, 4, CLEAR, {{1, 2}});
  EXPECT_TRUE(FlxCollision::pixelPerfectPointCheck(11, 12, s.get()));
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(12, 12, s.get()));
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(9, 12, s.get()));
  auto full = sprite(10, 10, 4, 4, SOLID);
  EXPECT_TRUE(FlxCollision::pixelPerfectPointCheck(13, 13, full.get()));
  // The right and bottom edges pass the box test, but their pixel lies
  // outside the frame and reads as transparent.
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(14, 12, full.get()));
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(12, 14, full.get()));
  // A tolerance of 0 accepts even a transparent reading, which proves that x = 14 got through the
  // box test.
  EXPECT_TRUE(FlxCollision::pixelPerfectPointCheck(14, 12, full.get(), 0));
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(0, 0, nullptr));
}

TEST_F(FlxCollisionTest, PointCheckWeighsTheSpritesAlphaOnTheTilePath) {
  auto s = sprite(0, 0, 2, 2, SOLID);
  s->set_alpha(0.5);
  // Fills framePixels, which is read just below.
  s->drawFrame();
  // The frame pixels carry the colour transform (alpha about 128); the
  // sprite's alpha then weighs that once more.
  const uint32_t painted = s->framePixels->getPixel32(1, 1) >> 24;
  ASSERT_NEAR(painted, 128, 1);
  // With a painted alpha of 128 this is 64, so 64 still passes and 65 does not.
  const int32_t weighed = static_cast<int32_t>(painted * 0.5);
  EXPECT_TRUE(FlxCollision::pixelPerfectPointCheck(1, 1, s.get(), weighed));
  EXPECT_FALSE(FlxCollision::pixelPerfectPointCheck(1, 1, s.get(), weighed + 1));
}

// ---- calcRectEntry and calcRectExit

TEST_F(FlxCollisionTest, SegmentsEnterAndLeaveARectangle) {
  struct Case {
    double sx, sy, ex, ey;
    bool enters;
    double inX, inY;
    bool leaves;
    double outX, outY;
  };
  // The corner case follows y = x + 10 and meets the square only at (0, 10), so entry and exit
  // coincide. The near miss follows y = -x - 1 and is already at -1 when x reaches 0.
  const Case cases[] = {
      {-5, 5, 15, 5, true, 0, 5, true, 10, 5},      // straight across
      {5, -5, 5, 15, true, 5, 0, true, 5, 10},      // straight down
      {5, 15, 5, -5, true, 5, 10, true, 5, 0},      // straight up
      {15, 5, -5, 5, true, 10, 5, true, 0, 5},      // right to left
      {-5, 5, -1, 5, false, 0, 0, false, 0, 0},     // stops short
      {-5, 5, 5, 5, true, 0, 5, true, 5, 5},        // ends inside: the end is the exit
      {5, 5, 20, 5, true, 5, 5, true, 10, 5},       // starts inside: the start is the entry
      {-5, -5, 15, 15, true, 0, 0, true, 10, 10},   // corner to corner
      {-10, 0, 10, 20, true, 0, 10, true, 0, 10},   // touches the bottom-left corner only
      {-6, 5, 4, -5, false, 0, 0, false, 0, 0},     // passes just above the top-left corner
      {-5, 12, 15, 12, false, 0, 0, false, 0, 0},   // below
      {0, -5, 20, 15, true, 5, 0, true, 10, 5},     // diagonal through top and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.ex << "," << c.ey);
    auto rect = FlxRect::get(0, 0, 10, 10);
    // The rectangle serves both calls, which works because it is not a weak one. The points are
    // made anew for each.
    Ref<FlxPoint> in = FlxCollision::calcRectEntry(rect, FlxPoint::get(c.sx, c.sy), FlxPoint::get(c.ex, c.ey));
    Ref<FlxPoint> out = FlxCollision::calcRectExit(rect, FlxPoint::get(c.sx, c.sy), FlxPoint::get(c.ex, c.ey));
    // Null is the answer for no crossing, so this must hold before any coordinate is read.
    ASSERT_EQ(in != nullptr, c.enters);
    ASSERT_EQ(out != nullptr, c.leaves);
    if (in) {
      EXPECT_NEAR(in->get_x(), c.inX, 1e-9);
      EXPECT_NEAR(in->get_y(), c.inY, 1e-9);
    }
    if (out) {
      EXPECT_NEAR(out->get_x(), c.outX, 1e-9);
      EXPECT_NEAR(out->get_y(), c.outY, 1e-9);
    }
  }
}

TEST_F(FlxCollisionTest, EntryAndExitGiveWeakArgumentsBackAndWriteIntoTheResult) {
  auto result = FlxPoint::get(99, 99);
  for (bool hits : {true, false}) {
    SCOPED_TRACE(hits);
    // Weak arguments belong to the callee, which must return them to their pool on a miss as well
    // as on a hit. The references kept here are only for looking at the flag afterwards.
    Ref<FlxRect> rect = FlxRect::weak(0, 0, 10, 10);
    Ref<FlxPoint> start = FlxPoint::weak(-5, 5), end = FlxPoint::weak(hits ? 15 : -1, 5);
    Ref<FlxPoint> got = FlxCollision::calcRectExit(rect, start, end, result);
    EXPECT_TRUE(rect->_inPool);
    EXPECT_TRUE(start->_inPool);
    EXPECT_TRUE(end->_inPool);
    if (hits) {
      // The caller's own point comes back, not a new one.
      EXPECT_EQ(got, result);
      EXPECT_EQ(result->get_x(), 10);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
}

TEST_F(FlxCollisionTest, SegmentsWithNonFiniteEndsMeetNothing) {
  const double nan = std::nan(""), inf = INFINITY;
  // A NaN start, a NaN end and an infinite start. With y at 5, a finite segment from -5 to 15
  // would cross the square.
  for (auto [sx, ex] : {std::pair{nan, 15.0}, std::pair{-5.0, nan}, std::pair{-inf, 15.0}}) {
    EXPECT_EQ(FlxCollision::calcRectEntry(FlxRect::get(0, 0, 10, 10), FlxPoint::get(sx, 5), FlxPoint::get(ex, 5)),
              nullptr);
  }
  EXPECT_EQ(FlxCollision::calcRectEntry(FlxRect::get(0, 0, nan, 10), FlxPoint::get(-5, 5), FlxPoint::get(15, 5)),
            nullptr);
}

// ---- createCameraWall

namespace {

struct WallBox {
  double x, y, w, h;
};

// Compares the walls in group order: left, right, top, bottom. A fatal assertion in here leaves
// only this helper, and the calling test goes on.
void expectWalls(FlxTypedGroup<FlxTileblock>& walls, std::initializer_list<WallBox> expected) {
  ASSERT_EQ(walls.length, static_cast<int32_t>(expected.size()));
  int32_t i = 0;
  for (const WallBox& e : expected) {
    SCOPED_TRACE(i);
    FlxTileblock* wall = walls.member(i++);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->get_x(), e.x);
    EXPECT_EQ(wall->get_y(), e.y);
    EXPECT_EQ(wall->get_width(), e.w);
    EXPECT_EQ(wall->get_height(), e.h);
    EXPECT_FALSE(wall->get_active());
    EXPECT_TRUE(wall->get_immovable());
    EXPECT_FALSE(wall->get_moves());
    ASSERT_NE(wall->get_graphic(), nullptr);
    EXPECT_EQ(wall->get_graphic()->get_bitmap()->getPixel32(0, 0), 0u);  // transparent: no tiles loaded
  }
}

}  // namespace

TEST_F(FlxCollisionTest, CameraWallsStandOutsideOrInsideTheView) {
  auto cam = make<FlxCamera>(0, 0, 640, 480);
  // The top and bottom walls run the full width, 640 + 2 × 16 = 672 outside and 640 inside. The
  // side walls are 480 - 2 × 16 = 448 high in both layouts.
  expectWalls(*FlxCollision::createCameraWall(cam.get(), true, 16),
              {{-16, 16, 16, 448}, {640, 16, 16, 448}, {-16, -16, 672, 16}, {-16, 480, 672, 16}});
  expectWalls(*FlxCollision::createCameraWall(cam.get(), false, 16),
              {{0, 16, 16, 448}, {624, 16, 16, 448}, {0, 0, 640, 16}, {0, 464, 640, 16}});
  auto moved = make<FlxCamera>(100, 50, 640, 480);
  auto walls = FlxCollision::createCameraWall(moved.get(), true, 16);
  // The bottom wall follows the camera's position: 50 + 480 = 530.
  EXPECT_EQ(walls->member(3)->get_y(), 530);
}

TEST_F(FlxCollisionTest, CameraWallsCanSetTheWorldBounds) {
  auto cam = make<FlxCamera>(100, 50, 320, 240);
  // Values that no wall would produce, so an unwanted write shows.
  FlxG::worldBounds->set(1, 2, 3, 4);
  FlxCollision::createCameraWall(cam.get(), true, 10, false);
  EXPECT_EQ(FlxG::worldBounds->x, 1);  // untouched unless asked
  FlxCollision::createCameraWall(cam.get(), true, 10, true);
  // The bounds reach the outer faces of the walls: 100 - 10 = 90 and 50 - 10 = 40, with sizes 320
  // + 20 and 240 + 20. For walls inside, they are the view itself.
  EXPECT_EQ(FlxG::worldBounds->x, 90);
  EXPECT_EQ(FlxG::worldBounds->y, 40);
  EXPECT_EQ(FlxG::worldBounds->width, 340);
  EXPECT_EQ(FlxG::worldBounds->height, 260);
  FlxCollision::createCameraWall(cam.get(), false, 10, true);
  EXPECT_EQ(FlxG::worldBounds->x, 100);
  EXPECT_EQ(FlxG::worldBounds->width, 320);
}

TEST_F(FlxCollisionTest, CameraWallsThickerThanHalfTheViewHaveNoNegativeSides) {
  auto cam = make<FlxCamera>(0, 0, 20, 10);
  auto walls = FlxCollision::createCameraWall(cam.get(), false, 8);
  EXPECT_EQ(walls->member(0)->get_height(), 0);  // 10 - 16 would be -6
  EXPECT_EQ(walls->member(2)->get_width(), 20);
  // Without a camera the result is an empty group and not null, so its length can be read
  // directly.
  EXPECT_EQ(FlxCollision::createCameraWall(nullptr)->length, 0);
}

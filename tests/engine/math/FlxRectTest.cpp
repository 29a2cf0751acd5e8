/*
 * Checks rectangle geometry, from overlap and edges to rotation and text form, together with the
 * pooling of weak arguments. A weak rectangle or point goes back to its pool in the call that
 * receives it, which is why many are passed as temporaries. Results are compared through one
 * helper with a small tolerance, since rotation works in floating point.
 */
#include "engine/math/FlxRect.h"

#include <gtest/gtest.h>

#include "engine/math/FlxPoint.h"

namespace {
void expectRect(const Ref<FlxRect>& r, double x, double y, double w, double h, double tol = 1e-9) {
  EXPECT_NEAR(r->x, x, tol);
  EXPECT_NEAR(r->y, y, tol);
  EXPECT_NEAR(r->width, w, tol);
  EXPECT_NEAR(r->height, h, tol);
}
}  // namespace

TEST(FlxRect, OverlapsContainsAndEquals) {
  Ref<FlxRect> r = FlxRect::get(0, 0, 10, 10);
  // Rectangles that only touch at an edge do not overlap, whereas containsPoint below counts the
  // edges as inside.
  EXPECT_FALSE(r->overlaps(FlxRect::weak(10, 0, 5, 5)));
  EXPECT_TRUE(r->overlaps(FlxRect::weak(9.5, 0, 5, 5)));
  EXPECT_TRUE(r->overlaps(FlxRect::weak(5, 5, 0, 0)));
  EXPECT_TRUE(r->containsPoint(FlxPoint::weak(10, 10)));
  EXPECT_TRUE(r->containsPoint(FlxPoint::weak(0, 5)));
  EXPECT_FALSE(r->containsPoint(FlxPoint::weak(10.001, 5)));
  Ref<FlxRect> unit = FlxRect::get(0, 0, 1, 1);
  // A difference of 5e-8 counts as equal and 2e-7 does not, so the tolerance lies between them.
  EXPECT_TRUE(unit->equals(FlxRect::weak(0.00000005, 0, 1, 1)));
  EXPECT_FALSE(unit->equals(FlxRect::weak(0.0000002, 0, 1, 1)));
}

TEST(FlxRect, WeakArgumentsGoBackOnce) {
  Ref<FlxRect> w = FlxRect::weak(1, 1, 1, 1);
  FlxRect::get(0, 0, 10, 10)->overlaps(w);
  EXPECT_TRUE(w->_inPool);
  EXPECT_FALSE(w->_weak);
  int32_t free = FlxRect::get_pool()->length();
  // A second put on a pooled rectangle must not add it again, or two later callers could be handed
  // the same object.
  w->put();
  EXPECT_EQ(FlxRect::get_pool()->length(), free);
  Ref<FlxRect> dest = FlxRect::weak();
  Ref<FlxRect> returned = FlxRect::get(1, 2, 3, 4)->copyTo(dest);
  EXPECT_EQ(returned, dest);
  EXPECT_TRUE(dest->_inPool);
  expectRect(dest, 1, 2, 3, 4);
}

TEST(FlxRect, EdgesIntersectionUnionAndRounding) {
  Ref<FlxRect> r = FlxRect::get(0, 0, 10, 10);
  // Moving the left edge keeps the right edge at 10, so the width becomes 10 - 15 = -5.
  r->set_left(15);
  EXPECT_EQ(r->x, 15);
  EXPECT_EQ(r->width, -5);
  EXPECT_EQ(r->get_right(), 10);
  EXPECT_TRUE(FlxRect::get(0, 0, 0, 5)->get_isEmpty());
  EXPECT_FALSE(FlxRect::get(0, 0, -1, 5)->get_isEmpty());
  expectRect(FlxRect::get(0, 0, 10, 10)->intersection(FlxRect::weak(5, 5, 10, 10)), 5, 5, 5, 5);
  // Without an overlap a supplied result keeps its old values, while a call without one returns a
  // zero rectangle.
  Ref<FlxRect> result = FlxRect::get(7, 7, 7, 7);
  FlxRect::get(0, 0, 10, 10)->intersection(FlxRect::weak(10, 0, 5, 5), result);
  expectRect(result, 7, 7, 7, 7);
  expectRect(FlxRect::get(0, 0, 10, 10)->intersection(FlxRect::weak(10, 0, 5, 5)), 0, 0, 0, 0);
  Ref<FlxRect> u = FlxRect::get(0, 0, 1, 1);
  u->unionRect(FlxRect::weak(5, 5, 1, 1));
  expectRect(u, 0, 0, 6, 6);
  // Halves round upwards, towards positive infinity: 2.5 gives 3, -2.5 gives -2 and -0.5 gives 0.
  Ref<FlxRect> rounded = FlxRect::get(2.5, -2.5, 0.49, -0.5);
  rounded->round();
  expectRect(rounded, 3, -2, 0, 0);
  Ref<FlxRect> c = FlxRect::get(-1.5, 0, 0, 0);
  c->ceil();
  EXPECT_EQ(c->x, -1);
  c->set(-1.5)->floor();
  EXPECT_EQ(c->x, -2);
}

TEST(FlxRect, RotatedBounds) {
  for (double d : {0.0, 360.0, -720.0})
    expectRect(FlxRect::get(1, 2, 10, 20)->getRotatedBounds(d), 1, 2, 10, 20);
  // About the top left corner, a quarter turn sends (10, 20) to (-20, 10), so the box spans x from
  // -20 to 0 and y from 0 to 10.
  expectRect(FlxRect::get(0, 0, 10, 20)->getRotatedBounds(90), -20, 0, 20, 10);
  Ref<FlxRect> a = FlxRect::get(3, 4, 10, 20)->getRotatedBounds(-90, FlxPoint::weak(2, 3));
  Ref<FlxRect> b = FlxRect::get(3, 4, 10, 20)->getRotatedBounds(270, FlxPoint::weak(2, 3));
  expectRect(a, b->x, b->y, b->width, b->height);
  // Into itself.
  Ref<FlxRect> self = FlxRect::get(0, 0, 10, 20);
  // Source and result are one object here, so the old position and size must be read before they
  // are overwritten.
  self->getRotatedBounds(90, nullptr, self);
  expectRect(self, -20, 0, 20, 10);
  Ref<FlxPoint> origin = FlxPoint::weak(5, 5);
  FlxRect::get(0, 0, 10, 10)->getRotatedBounds(45, origin);
  EXPECT_TRUE(origin->_inPool);
}

TEST(FlxRect, DebugString) {
  EXPECT_EQ(FlxRect::get(0, 0.12345, 10, 10)->toString(), "(x: 0 | y: 0.123 | w: 10 | h: 10)");
}

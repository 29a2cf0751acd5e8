/*
 * Checks point arithmetic against exact results, with a small tolerance only where pi makes
 * rounding unavoidable.
 */
#include "platform/geom/Point.h"

#include <gtest/gtest.h>

using platform::Point;

namespace {

TEST(PointTest, DistanceInterpolateNormalize) {
  EXPECT_DOUBLE_EQ(Point::distance({0, 0}, {3, 4}), 5);
  // The factor weighs the first point: 10 * 0.25 = 2.5.
  Point m = Point::interpolate({10, 0}, {0, 10}, 0.25);
  EXPECT_DOUBLE_EQ(m.x, 2.5);
  EXPECT_DOUBLE_EQ(m.y, 7.5);
  Point v(3, 4);
  v.normalize(10);
  EXPECT_DOUBLE_EQ(v.x, 6);
  EXPECT_DOUBLE_EQ(v.y, 8);
  // A zero vector has no direction, so normalising must leave it unchanged instead of dividing by
  // zero.
  Point z;
  z.normalize(1);
  EXPECT_EQ(z, Point(0, 0));
  Point p = Point::polar(2, 3.141592653589793 / 2);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 2, 1e-12);
}

}  // namespace

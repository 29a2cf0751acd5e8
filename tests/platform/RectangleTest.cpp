/*
 * Checks rectangle edges, containment, combination and movement, including the empty rectangles
 * that need separate treatment.
 */
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Point;
using platform::Rectangle;

namespace {

TEST(RectangleTest, EdgesAndContainment) {
  Rectangle r(10, 20, 30, 40);
  EXPECT_EQ(r.right(), 40);
  EXPECT_EQ(r.bottom(), 60);
  EXPECT_TRUE(r.contains(10, 20));
  EXPECT_FALSE(r.contains(40, 30));  // right edge is outside
  EXPECT_FALSE(r.contains(20, 60));  // bottom edge is outside
  EXPECT_TRUE(r.containsRect(Rectangle(10, 20, 30, 40)));
  EXPECT_FALSE(r.containsRect(Rectangle(10, 20, 31, 40)));
  // An empty rectangle isn't contained, even though its position lies inside.
  EXPECT_FALSE(r.containsRect(Rectangle(15, 25, 0, 5)));

  r.setLeft(0);  // the right edge stays
  EXPECT_EQ(r.width, 40);
  EXPECT_EQ(r.right(), 40);
  // Moving the bottom edge keeps the top at 20, so the height becomes 100 - 20 = 80.
  r.setBottom(100);
  EXPECT_EQ(r.height, 80);
}

TEST(RectangleTest, IntersectionAndUnion) {
  struct Case {
    // meet is all zeros where the two share no area, which also lets the loop derive the expected
    // intersects result from it.
    Rectangle a, b, meet, join;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 15, 10}},  // touching only
      {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, {0, 0, 10, 10}},
      {{0, 0, 0, 0}, {2, 2, 3, 3}, {0, 0, 0, 0}, {2, 2, 3, 3}},  // empty side ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.intersection(c.b), c.meet);
    EXPECT_EQ(c.b.intersection(c.a), c.meet);
    EXPECT_EQ(c.a.intersects(c.b), !c.meet.isEmpty());
    EXPECT_EQ(c.a.union_(c.b), c.join);
  }
}

TEST(RectangleTest, InflateAndOffset) {
  Rectangle r(10, 10, 4, 4);
  // Each amount is applied on both sides: x goes from 10 to 8 and the width from 4 to 4 + 2 * 2 =
  // 8.
  r.inflate(2, 1);
  EXPECT_EQ(r, Rectangle(8, 9, 8, 6));
  r.offsetPoint(Point(-8, 1));
  EXPECT_EQ(r, Rectangle(0, 10, 8, 6));
  // A negative or NaN size counts as empty, so not even the rectangle's own origin is inside.
  EXPECT_FALSE(Rectangle(0, 0, -1, 5).contains(0, 0));
  EXPECT_TRUE(Rectangle(0, 0, NAN, 5).isEmpty());
}

}  // namespace

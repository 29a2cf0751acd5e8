// Filled outlines drawn with moveTo/lineTo, rendered into a bitmap and read
// back: every simple polygon fills its inside whatever its direction, its
// first corner, a repeated closing point or a point on an edge.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RenderHarness.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"

using namespace platform;
using bt_test::near;

namespace {

// One row of the case table. points must hold at least one entry, because fillOutline reads
// points[0] without checking, and the brace initialisers below depend on this field order.
struct Outline {
  const char* name;
  std::vector<std::pair<double, double>> points;  // the first is moved to
  std::vector<std::pair<int, int>> inside;        // pixels that must be red
  std::vector<std::pair<int, int>> outside;       // pixels that must stay clear
};

// Draws on a fully clear bitmap, so a pixel the fill misses reads back as 0x00000000. Only the
// first point is a moveTo and no closing lineTo is added: a list that doesn't return to its first
// point tests that the fill closes the outline by itself.
Ref<BitmapData> fillOutline(const Outline& o, int size) {
  auto target = make<BitmapData>(size, size, true, 0x00000000);
  auto s = make<Shape>();
  Graphics& g = s->graphics();
  g.beginFill(0xFF0000);
  g.moveTo(o.points[0].first, o.points[0].second);
  for (size_t k = 1; k < o.points.size(); ++k) g.lineTo(o.points[k].first, o.points[k].second);
  g.endFill();
  target->draw(*s);
  return target;
}

}  // namespace

TEST(PathFillTest, SimplePolygonsFillTheirInside) {
  // The sampled pixels lie beside the edges, not on them, so edge smoothing can't disturb the
  // exact colour checks. In the concave cases an outside pixel sits within the bounding box:
  // (15,30) is in the arrow's notch, left of its inner corner at (25,30), and (50,50) is in the
  // missing quarter of the L. A fill that covered the convex hull would paint both.
  const std::vector<Outline> cases = {
      {"quad closed on its first point",
       {{40, 10}, {45, 90}, {65, 90}, {60, 10}, {40, 10}},
       {{52, 50}, {42, 12}, {63, 87}},
       {{30, 50}, {70, 50}, {52, 95}}},
      {"quad left open", {{40, 10}, {45, 90}, {65, 90}, {60, 10}}, {{52, 50}, {63, 87}}, {{30, 50}, {70, 50}}},
      {"square from the bottom-left, clockwise",
       {{10, 30}, {10, 10}, {30, 10}, {30, 30}},
       {{20, 20}, {11, 11}, {28, 28}},
       {{5, 20}, {35, 20}, {20, 35}}},
      {"square from the top-left, clockwise", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, {{20, 20}, {11, 28}}, {{35, 20}}},
      {"square from the bottom-left, counter-clockwise",
       {{10, 30}, {30, 30}, {30, 10}, {10, 10}, {10, 30}},
       {{20, 20}, {28, 11}},
       {{5, 20}}},
      {"square with a point halfway along its top",
       {{10, 10}, {20, 10}, {30, 10}, {30, 30}, {10, 30}},
       {{20, 20}, {11, 11}, {28, 11}},
       {{20, 5}}},
      {"square starting at a point halfway along its side",
       {{10, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 20}},
       {{20, 20}, {11, 11}, {28, 28}},
       {{5, 20}}},
      {"square with a repeated corner", {{10, 10}, {30, 10}, {30, 10}, {30, 30}, {10, 30}}, {{20, 20}}, {{35, 20}}},
      {"triangle, counter-clockwise", {{10, 10}, {10, 70}, {70, 70}}, {{20, 60}, {12, 65}}, {{60, 20}}},
      {"concave arrow",
       {{10, 10}, {50, 30}, {10, 50}, {25, 30}},
       {{20, 22}, {20, 38}, {40, 30}},
       {{15, 30}, {5, 30}}},
      {"concave L from the inner corner",
       {{30, 30}, {30, 70}, {10, 70}, {10, 10}, {70, 10}, {70, 30}},
       {{20, 50}, {50, 20}, {20, 20}},
       {{50, 50}}},
  };
  for (const Outline& o : cases) {
    SCOPED_TRACE(o.name);
    auto b = fillOutline(o, 100);
    // The fill is given as 0xFF0000 without alpha and must read back opaque, as 0xFFFF0000. EXPECT
    // rather than ASSERT lets one run report all wrong pixels of all outlines.
    for (auto [x, y] : o.inside) EXPECT_TRUE(near(b->getPixel32(x, y), 0xFFFF0000, 0)) << "at " << x << "," << y;
    for (auto [x, y] : o.outside) EXPECT_EQ(b->getPixel32(x, y), 0x00000000u) << "at " << x << "," << y;
  }
}

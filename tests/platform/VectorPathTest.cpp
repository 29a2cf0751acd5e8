// Paths drawn with moveTo/lineTo, rendered into a bitmap and read back:
// every simple polygon fills its inside whatever its direction, its first
// corner, a repeated closing point or a point on an edge; thick lines end
// and turn corners the way their caps and joints say.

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

using Points = std::vector<std::pair<double, double>>;
using Pixels = std::vector<std::pair<int, int>>;

struct Outline {
  const char* name;
  Points points;   // the first is moved to
  Pixels inside;   // pixels that must be red
  Pixels outside;  // pixels that must stay clear
};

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
    for (auto [x, y] : o.inside) EXPECT_TRUE(near(b->getPixel32(x, y), 0xFFFF0000, 0)) << "at " << x << "," << y;
    for (auto [x, y] : o.outside) EXPECT_EQ(b->getPixel32(x, y), 0x00000000u) << "at " << x << "," << y;
  }
}

namespace {

struct Line {
  const char* name;
  Points points;  // the first is moved to
  CapsStyle caps;
  JointStyle joints;
  double miterLimit;
  Pixels inside;   // pixels that must be blue
  Pixels outside;  // pixels that must stay clear
};

}  // namespace

// Lines 20 pixels thick. A cap or a round joint reaches 10 pixels from its
// point; a pixel centre 8.5 pixels along both axes from a square corner
// lies inside a square cap or a miter, but outside a round one or a bevel.
TEST(LineStyleTest, CapsAndJointsShapeTheEndsAndCorners) {
  const Points across = {{30, 50}, {70, 50}};            // ends at x 30 and x 70
  const Points corner = {{20, 30}, {70, 30}, {70, 80}};  // turns at (70, 30), outer corner (80, 20)
  const Points square = {{30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};  // back to its start
  const Points dot = {{50, 50}, {50, 50}};
  const std::vector<Line> cases = {
      {"round caps", across, CapsStyle::ROUND, JointStyle::ROUND, 3, {{50, 45}, {25, 50}, {21, 50}, {78, 50}},
       {{22, 42}, {77, 57}, {50, 62}}},
      {"square caps", across, CapsStyle::SQUARE, JointStyle::ROUND, 3, {{50, 45}, {25, 50}, {22, 42}, {77, 57}},
       {{18, 50}, {50, 62}}},
      {"no caps", across, CapsStyle::NONE, JointStyle::ROUND, 3, {{50, 45}, {31, 50}, {68, 55}}, {{28, 50}, {72, 45}}},
      {"round joint", corner, CapsStyle::NONE, JointStyle::ROUND, 3, {{50, 25}, {74, 26}}, {{78, 21}, {18, 30}}},
      {"miter joint", corner, CapsStyle::NONE, JointStyle::MITER, 3, {{74, 26}, {78, 21}}, {{82, 18}}},
      {"miter past its limit is bevelled", corner, CapsStyle::NONE, JointStyle::MITER, 1, {{74, 26}}, {{78, 21}}},
      {"square caps on a bent line, mitred", corner, CapsStyle::SQUARE, JointStyle::MITER, 3,
       {{12, 30}, {70, 88}, {78, 21}}, {{8, 30}, {70, 92}}},
      {"bevel joint", corner, CapsStyle::NONE, JointStyle::BEVEL, 3, {{74, 26}, {71, 22}}, {{78, 21}}},
      {"a line back to its start joins there", square, CapsStyle::NONE, JointStyle::ROUND, 3, {{27, 27}, {72, 72}},
       {{21, 21}, {50, 50}}},
      {"round dot", dot, CapsStyle::ROUND, JointStyle::ROUND, 3, {{50, 50}, {42, 50}}, {{57, 57}}},
      {"square dot", dot, CapsStyle::SQUARE, JointStyle::ROUND, 3, {{50, 50}, {57, 57}}, {{61, 50}}},
      {"no dot without caps", dot, CapsStyle::NONE, JointStyle::ROUND, 3, {}, {{50, 50}}},
  };
  for (const Line& l : cases) {
    SCOPED_TRACE(l.name);
    auto target = make<BitmapData>(100, 100, true, 0x00000000);
    auto s = make<Shape>();
    Graphics& g = s->graphics();
    g.lineStyle(20, 0x0000FF, 1, false, LineScaleMode::NORMAL, l.caps, l.joints, l.miterLimit);
    g.moveTo(l.points[0].first, l.points[0].second);
    for (size_t k = 1; k < l.points.size(); ++k) g.lineTo(l.points[k].first, l.points[k].second);
    target->draw(*s);
    for (auto [x, y] : l.inside) EXPECT_TRUE(near(target->getPixel32(x, y), 0xFF0000FF, 0)) << "at " << x << "," << y;
    for (auto [x, y] : l.outside) EXPECT_EQ(target->getPixel32(x, y), 0x00000000u) << "at " << x << "," << y;
  }
}

// A translucent line is as see-through at its ends and corners as along its
// length: its caps and joints do not cover the same pixels twice.
TEST(LineStyleTest, ATranslucentLineCoversEachPixelOnce) {
  const Points bent = {{20, 30}, {70, 30}, {70, 80}};
  for (JointStyle joints : {JointStyle::ROUND, JointStyle::BEVEL, JointStyle::MITER}) {
    SCOPED_TRACE(int(joints));
    auto target = make<BitmapData>(100, 100, true, 0x00000000);
    auto s = make<Shape>();
    Graphics& g = s->graphics();
    g.lineStyle(20, 0x0000FF, 0.5, false, LineScaleMode::NORMAL, CapsStyle::ROUND, joints, 3);
    g.moveTo(bent[0].first, bent[0].second);
    for (size_t k = 1; k < bent.size(); ++k) g.lineTo(bent[k].first, bent[k].second);
    target->draw(*s);
    const uint32_t along = target->getPixel32(45, 30);
    EXPECT_NE(along, 0x00000000u);
    // Inside the first segment next to its cap, in the cap, at the corner and
    // inside both segments where they meet.
    for (auto [x, y] : Pixels{{22, 30}, {14, 30}, {66, 34}, {74, 26}, {70, 30}, {74, 36}})
      EXPECT_EQ(target->getPixel32(x, y), along) << "at " << x << "," << y;
  }
}

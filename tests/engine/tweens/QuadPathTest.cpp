// Chains of quadratic curves: the closed-form curve length against a
// numeric integration (including straight and folded curves), the curve
// table, positions at known fractions both ways, the point count rule, and
// paths of coincident points.
#include "engine/tweens/motion/QuadPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {

class QuadPathTest : public MotionTestEnv {
 protected:
  // Builds a running path for the fixture's object from plain coordinates. The number is seconds
  // when useDuration is true and pixels a second otherwise. The point list is local, so the path
  // has to hold the points itself after this returns.
  Ref<QuadPath> path(std::initializer_list<std::pair<double, double>> xy, double durationOrSpeed = 1,
                     bool useDuration = true, int32_t type = FlxTween::ONESHOT) {
    std::vector<Ref<FlxPoint>> pts;
    for (auto [x, y] : xy) pts.push_back(make<FlxPoint>(x, y));
    TweenOptions o;
    o.type = type;
    return manager->quadPath(object.get(), &pts, durationOrSpeed, useDuration, o);
  }
  // Paths made in the same test share this object and may run at the same time, so tests with
  // several paths check each path's own x and y.
  Ref<FlxObject> object = make<FlxObject>();
};

TEST_F(QuadPathTest, CurveLengthsMatchANumericIntegration) {
  // Curves along a line can be longer than their chord. With control 200 and end 100, x = 400t −
  // 300t² turns at t = 2/3 near 133.3 and comes back to 100, about 166.7 in all against a chord of
  // 100.
  struct Case {
    const char* what;
    double sx, sy, cx, cy, ex, ey;
  } cases[] = {
      {"parabola", 0, 0, 50, 100, 100, 0},
      {"open bend", 10, -5, 80, 40, -20, 60},
      {"sharp bend", 0, 0, 1000, 1, 0, 2},
      {"straight, control halfway", 0, 0, 50, 50, 100, 100},
      {"control on the start", 3, 4, 3, 4, 10, 20},
      {"control on the end", 0, 0, 30, 40, 30, 40},
      {"along a line, control between", 0, 0, 25, 0, 100, 0},
      {"along a line, out past the end and back", 0, 0, 200, 0, 100, 0},
      {"along a line, back behind the start", 0, 0, -50, 0, 100, 0},
      {"nearly straight", 0, 0, 50, 1e-9, 100, 0},
      {"nearly folded", 0, 0, 200, 1e-6, 100, 0},
  };
  for (const Case& c : cases) {
    const double expected = quadBezierLengthByIntegration(c.sx, c.sy, c.cx, c.cy, c.ex, c.ey);
    const double got = QuadPath::getCurveLength(make<FlxPoint>(c.sx, c.sy), make<FlxPoint>(c.cx, c.cy),
                                                make<FlxPoint>(c.ex, c.ey));
    // The tolerance scales with the length, so long and short curves are held to the same relative
    // precision.
    EXPECT_NEAR(got, expected, 1e-7 * expected) << c.what;
  }
  EXPECT_EQ(QuadPath::curveLength(2, 2, 2, 2, 2, 2), 0);  // a point
  EXPECT_THROW(QuadPath::getCurveLength(nullptr, make<FlxPoint>(), make<FlxPoint>()), Error);
  const std::vector<Dynamic> byName{Dynamic(make<FlxPoint>(0, 0)), Dynamic(make<FlxPoint>(50, 0)),
                                    Dynamic(make<FlxPoint>(100, 0))};
  EXPECT_EQ(Reflect::callMethod(Dynamic(&QuadPath::staticClass()), "getCurveLength", byName).asNumber(), 100);
}

TEST_F(QuadPathTest, OneCurveThroughItsMidpointAndTheDistanceOfTheParabola) {
  // At half of the 2 seconds t is 0.5, which gives x = 0.5 · 50 + 0.25 · 100 = 50 and y = 0.5 ·
  // 100 = 50.
  auto p = path({{0, 0}, {50, 100}, {100, 0}}, 2);
  EXPECT_EQ(p->_numSegs, 1);
  EXPECT_NEAR(p->_distance, quadBezierLengthByIntegration(0, 0, 50, 100, 100, 0), 1e-6);
  run(1);
  EXPECT_DOUBLE_EQ(p->x, 50);
  EXPECT_DOUBLE_EQ(p->y, 50);
  EXPECT_EQ(object->get_x(), 50);  // placed at once
  run(1);
  EXPECT_EQ(object->get_x(), 100);
  EXPECT_EQ(object->get_y(), 0);
}

TEST_F(QuadPathTest, TwoCurvesShareTheRunByLengthInBothDirections) {
  // Two straight curves of 100 and 300: the first ends at a quarter.
  auto forward = path({{0, 0}, {50, 0}, {100, 0}, {250, 0}, {400, 0}}, 8);
  EXPECT_EQ(forward->_numSegs, 2);
  // Progress at the curve joins: 100 of 400 pixels is 0.25. At 3 of 8 seconds progress is 0.375,
  // which is 1/6 of the way through the second curve, so x = 100 + 300/6 = 150.
  EXPECT_EQ(forward->_curveT, (std::vector<double>{0, 0.25, 1}));
  EXPECT_EQ(forward->_curveD, (std::vector<double>{100, 300}));
  const double forwardX[] = {50, 100, 150, 200, 250, 300, 350, 400};
  for (double x : forwardX) {
    run(1);
    EXPECT_DOUBLE_EQ(forward->x, x);
  }
  auto backward = path({{0, 0}, {50, 0}, {100, 0}, {250, 0}, {400, 0}}, 8, true, FlxTween::BACKWARD);
  // A backward run begins in the last curve, index 1 of the two.
  EXPECT_EQ(backward->_index, 1);
  const double backwardX[] = {350, 300, 250, 200, 150, 100, 50, 0};
  for (double x : backwardX) {
    run(1);
    EXPECT_DOUBLE_EQ(backward->x, x);
  }
}

TEST_F(QuadPathTest, PointCountsMustBeOddAndAtLeastThree) {
  // Each curve adds a control and an end point to the one before it, so n curves need 2n + 1
  // points. The counts cover too few points as well as even numbers above three.
  for (auto count : {0, 1, 2, 4, 6}) {
    std::vector<Ref<FlxPoint>> pts;
    for (int i = 0; i < count; ++i) pts.push_back(make<FlxPoint>(i, i));
    try {
      FlxTween::quadPath(object.get(), &pts, 1);
      // Reached only if the factory did not throw.
      FAIL() << count << " points accepted";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
    }
  }
  EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(QuadPathTest, StraightAndCoincidentPathsGiveFiniteLengthsAndPositions) {
  // Straight, by speed: its chord over the speed.
  auto straight = path({{0, 0}, {50, 0}, {100, 0}}, 20, false);
  EXPECT_EQ(straight->_distance, 100);
  EXPECT_EQ(straight->duration, 5);
  EXPECT_EQ(straight->_speed, 20);
  // Everything on one point: by duration it runs and stays there.
  auto still = path({{6, 7}, {6, 7}, {6, 7}, {6, 7}, {6, 7}}, 1);
  for (int i = 0; i < 4; ++i) {
    run(0.25);
    ASSERT_TRUE(std::isfinite(still->x) && std::isfinite(still->y));
    EXPECT_EQ(still->x, 6);
    EXPECT_EQ(still->y, 7);
  }
  // ... and by speed it has nothing to travel.
  auto stillBySpeed = path({{6, 7}, {6, 7}, {6, 7}}, 10, false);
  EXPECT_EQ(stillBySpeed->duration, 0);
  // A curve of no length before a real one.
  auto kink = path({{0, 0}, {0, 0}, {0, 0}, {50, 0}, {100, 0}}, 1);
  for (int i = 0; i < 4; ++i) {
    run(0.25);
    ASSERT_TRUE(std::isfinite(kink->x)) << i;
  }
  EXPECT_EQ(kink->x, 100);
}

TEST_F(QuadPathTest, DestroyGivesThePointsBackAndEmptiesTheList) {
  auto p = path({{0, 0}, {50, 100}, {100, 0}}, 1);
  run(0.5);
  // Counted after the update and right before the clear, so the difference of 3 comes from the
  // path's points alone. The reference p keeps the path alive to be inspected afterwards.
  const int32_t pooled = FlxBasePoint::pool->length();
  manager->clear();
  EXPECT_EQ(FlxBasePoint::pool->length(), pooled + 3);
  EXPECT_TRUE(p->_points.empty());
  EXPECT_EQ(p->_a, nullptr);
  // Driven again by hand, a destroyed path reads no points.
  p->update(0.1);
  EXPECT_TRUE(std::isfinite(p->x));
}

}  // namespace

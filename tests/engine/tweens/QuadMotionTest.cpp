// Quadratic Bézier motion: positions along the curve, timing by speed from
// the curve's length (checked against a numeric integration), and curves
// the closed-form length cannot take (a straight one).
#include "engine/tweens/motion/QuadMotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"

namespace {

class QuadMotionTest : public MotionTestEnv {};

TEST_F(QuadMotionTest, PassesTheCurvesPointsAtKnownFractions) {
  auto object = make<FlxObject>();
  auto m = manager->quadMotion(object.get(), 0, 0, 50, 100, 100, 0, 4);
  // B(t) = (1−t)²·P0 + 2(1−t)t·P1 + t²·P2.
  const double expected[][2] = {{25, 37.5}, {50, 50}, {75, 37.5}, {100, 0}};
  for (const auto& e : expected) {
    run(1);
    EXPECT_DOUBLE_EQ(m->x, e[0]);
    EXPECT_DOUBLE_EQ(m->y, e[1]);
  }
  EXPECT_EQ(object->get_x(), 100);  // placed at the end in the finishing update
  EXPECT_EQ(object->get_y(), 0);
}

TEST_F(QuadMotionTest, SpeedTimingUsesTheCurvesLength) {
  auto object = make<FlxObject>();
  struct Case {
    double fx, fy, cx, cy, tx, ty;
  } cases[] = {
      {0, 0, 50, 100, 100, 0},   // a parabola, about 147.89
      {0, 0, 50, 0, 100, 0},     // straight: control halfway, the chord
      {0, 0, 0, 0, 30, 40},      // control on the start
      {0, 0, 200, 0, 100, 0},    // along one line, out past the end and back
      {10, -5, 80, 40, -20, 60}, // an open bend
  };
  for (const Case& c : cases) {
    auto m = manager->quadMotion(object.get(), c.fx, c.fy, c.cx, c.cy, c.tx, c.ty, 10, false);
    const double length = quadBezierLengthByIntegration(c.fx, c.fy, c.cx, c.cy, c.tx, c.ty);
    EXPECT_NEAR(m->duration, length / 10, 1e-6 * length) << c.cx << "," << c.cy;
    EXPECT_NEAR(m->get_distance(), length, 1e-6 * length) << c.cx << "," << c.cy;
    run(m->duration / 2);
    EXPECT_TRUE(std::isfinite(m->x) && std::isfinite(m->y));
  }
  EXPECT_NEAR(quadBezierLengthByIntegration(0, 0, 50, 100, 100, 0), 147.89, 0.01);
}

TEST_F(QuadMotionTest, TheLengthIsTakenFromTheCurrentPosition) {
  auto object = make<FlxObject>();
  auto m = manager->quadMotion(object.get(), 0, 0, 50, 0, 100, 0, 1);
  EXPECT_DOUBLE_EQ(m->get_distance(), 100);
  run(0.5);  // halfway along the straight curve
  EXPECT_DOUBLE_EQ(m->get_distance(), quadBezierLengthByIntegration(50, 0, 50, 0, 100, 0));
}

}  // namespace

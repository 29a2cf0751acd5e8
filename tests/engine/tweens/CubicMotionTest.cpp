// Cubic Bézier motion: positions against the curve built by repeated
// linear interpolation (de Casteljau), and a curve whose controls lie on the
// straight line at thirds moves along that line at an even pace.
#include "engine/tweens/motion/CubicMotion.h"

#include <gtest/gtest.h>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"

namespace {

class CubicMotionTest : public MotionTestEnv {};

double lerp(double a, double b, double t) { return a + (b - a) * t; }
double deCasteljau(double p0, double p1, double p2, double p3, double t) {
  const double a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
  return lerp(lerp(a, b, t), lerp(b, c, t), t);
}

TEST_F(CubicMotionTest, FollowsTheCubicCurve) {
  auto object = make<FlxObject>();
  auto m = FlxTween::cubicMotion(object.get(), 0, 0, 10, 80, 90, -40, 100, 20, 5);
  for (int step = 1; step <= 5; ++step) {
    run(1);
    const double t = step / 5.0;
    EXPECT_NEAR(m->x, deCasteljau(0, 10, 90, 100, t), 1e-9) << t;
    EXPECT_NEAR(m->y, deCasteljau(0, 80, -40, 20, t), 1e-9) << t;
  }
  EXPECT_EQ(object->get_x(), 100);
  EXPECT_EQ(object->get_y(), 20);
}

TEST_F(CubicMotionTest, ControlsOnTheLineAtThirdsMoveEvenlyAlongIt) {
  auto object = make<FlxObject>();
  auto m = manager->cubicMotion(object.get(), 0, 0, 30, 60, 60, 120, 90, 180, 4);
  for (int step = 1; step <= 3; ++step) {
    run(1);
    EXPECT_NEAR(m->x, 90 * step / 4.0, 1e-9);
    EXPECT_NEAR(m->y, 180 * step / 4.0, 1e-9);
  }
}

}  // namespace

// Circular motion: the start angle counted with y up, the turn direction,
// a full turn per run, timing by speed, and the object one update behind.
#include "engine/tweens/motion/CircularMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"
#include "runtime/Reflect.h"

namespace {

class CircularMotionTest : public MotionTestEnv {};

TEST_F(CircularMotionTest, NinetyDegreesIsTheTopAndClockwiseGoesRight) {
  auto object = make<FlxObject>();
  struct Case {
    bool clockwise;
    double quarterX;  // a quarter turn later, from the top
  } cases[] = {{true, 150}, {false, 50}};
  for (const Case& c : cases) {
    auto m = manager->circularMotion(object.get(), 100, 200, 50, 90, c.clockwise, 4);
    m->update(0);  // progress 0
    EXPECT_NEAR(m->x, 100, 1e-9);
    EXPECT_NEAR(m->y, 150, 1e-9);  // above the centre on a y-down screen
    m->update(1);
    EXPECT_NEAR(m->x, c.quarterX, 1e-9);
    EXPECT_NEAR(m->y, 200, 1e-9);
    m->update(1);
    EXPECT_NEAR(m->x, 100, 1e-9);
    EXPECT_NEAR(m->y, 250, 1e-9);
    m->update(2);  // a full turn: back at the top
    EXPECT_NEAR(m->x, 100, 1e-9);
    EXPECT_NEAR(m->y, 150, 1e-9);
    EXPECT_TRUE(m->finished);
  }
}

TEST_F(CircularMotionTest, SpeedGivesTheTimeForTheWholeCircle) {
  auto object = make<FlxObject>();
  auto m = FlxTween::circularMotion(object.get(), 0, 0, 30, 0, true, 15, false);
  EXPECT_DOUBLE_EQ(m->duration, 2 * std::numbers::pi * 30 / 15);
  EXPECT_DOUBLE_EQ(Reflect::field(Dynamic(m.get()), "circumference").asNumber(), 2 * std::numbers::pi * 30);
  // A circle of no radius has nothing to travel.
  auto point = manager->circularMotion(object.get(), 5, 5, 0, 0, true, 15, false);
  EXPECT_EQ(point->duration, 0);
}

TEST_F(CircularMotionTest, TheObjectStartsOnTheCircleThenFollowsOneUpdateBehind) {
  struct Case {
    double angle;
    double startX, startY;  // centre (100, 100), radius 10, y up
  } cases[] = {{0, 110, 100}, {90, 100, 90}, {180, 90, 100}, {270, 100, 110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    auto object = make<FlxObject>(33, 44);
    auto m = manager->circularMotion(object.get(), 100, 100, 10, c.angle, true, 4);
    EXPECT_NEAR(m->x, c.startX, 1e-9);
    EXPECT_NEAR(m->y, c.startY, 1e-9);
    run(1);
    EXPECT_NEAR(object->get_x(), c.startX, 1e-9);  // the start, never the origin
    EXPECT_NEAR(object->get_y(), c.startY, 1e-9);
    const double x1 = m->x, y1 = m->y;
    run(1);
    EXPECT_EQ(object->get_x(), x1);
    EXPECT_EQ(object->get_y(), y1);
    m->cancel();
  }
}

}  // namespace

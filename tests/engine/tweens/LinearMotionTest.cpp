// Straight-line motion: timing by duration or speed, positions along the
// line, the object one update behind until the end, backward runs, delays
// and lines of no length.
#include "engine/tweens/motion/LinearMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MotionTestEnv.h"
#include "engine/FlxObject.h"
#include "runtime/Reflect.h"

namespace {

class LinearMotionTest : public MotionTestEnv {};

TEST_F(LinearMotionTest, SpeedGivesTheDurationFromTheLength) {
  auto object = make<FlxObject>();
  auto m = FlxTween::linearMotion(object.get(), 0, 0, 30, 40, 10, false);  // a 3-4-5 triangle
  EXPECT_EQ(m->get_distance(), 50);
  EXPECT_EQ(m->duration, 5);
  EXPECT_EQ(Reflect::field(Dynamic(m.get()), "distance").asNumber(), 50);
  auto timed = manager->linearMotion(object.get(), 0, 0, 30, 40, 2);
  EXPECT_EQ(timed->duration, 2);
  EXPECT_EQ(timed->_distance, -1);  // not needed yet
  EXPECT_EQ(timed->get_distance(), 50);
  EXPECT_EQ(timed->_distance, 50);  // then kept
}

TEST_F(LinearMotionTest, MidpointHalfwayAndTheEndPointExactlyOnTheLastStep) {
  auto object = make<FlxObject>();
  auto m = manager->linearMotion(object.get(), 10, 20, 30, 60, 1);
  run(0.5);
  EXPECT_EQ(m->x, 20);
  EXPECT_EQ(m->y, 40);
  EXPECT_EQ(object->get_x(), 10);  // the previous step's position: the start
  EXPECT_EQ(object->get_y(), 20);
  run(0.5);
  EXPECT_EQ(object->get_x(), 30);
  EXPECT_EQ(object->get_y(), 60);
  EXPECT_TRUE(m->finished);
}

TEST_F(LinearMotionTest, BackwardRunsFromTheEndToTheStart) {
  auto object = make<FlxObject>();
  TweenOptions o;
  o.type = FlxTween::BACKWARD;
  auto m = manager->linearMotion(object.get(), 0, 0, 100, 0, 1, true, o);
  run(0.25);
  EXPECT_EQ(m->x, 75);
  run(0.25);
  EXPECT_EQ(object->get_x(), 75);
  EXPECT_EQ(m->x, 50);
  run(0.5);
  EXPECT_EQ(object->get_x(), 0);
}

TEST_F(LinearMotionTest, DuringAStartDelayTheObjectIsHeldAtTheStart) {
  auto object = make<FlxObject>(99, 99);
  TweenOptions o;
  o.startDelay = 1;
  auto m = manager->linearMotion(object.get(), 5, 6, 100, 0, 1, true, o);
  run(0.5);
  EXPECT_EQ(object->get_x(), 5);
  EXPECT_EQ(object->get_y(), 6);
  EXPECT_EQ(m->x, 5);
}

TEST_F(LinearMotionTest, ALineOfNoLengthGivesFinitePositions) {
  auto object = make<FlxObject>();
  // By speed: nothing to travel, a duration of 0: it ends at its first
  // update, on its one point.
  auto bySpeed = manager->linearMotion(object.get(), 4, 4, 4, 4, 10, false);
  EXPECT_EQ(bySpeed->duration, 0);
  run(0.1);
  EXPECT_EQ(object->get_x(), 4);
  EXPECT_EQ(object->get_y(), 4);
  EXPECT_TRUE(manager->_tweens.empty());
  // By duration: it runs, standing on its one point.
  auto byDuration = manager->linearMotion(object.get(), 4, 4, 4, 4, 1);
  run(0.5);
  EXPECT_EQ(byDuration->x, 4);
  EXPECT_EQ(byDuration->y, 4);
  run(0.5);
  EXPECT_EQ(object->get_x(), 4);
  EXPECT_TRUE(byDuration->finished);
}

TEST_F(LinearMotionTest, MadeByNameWithTheFactoryDefaults) {
  auto object = make<FlxObject>();
  const std::vector<Dynamic> args{Dynamic(object.get()), 0.0, 0.0, 6.0, 8.0};
  Dynamic m = Reflect::callMethod(Dynamic(&FlxTween::staticClass()), "linearMotion", args);
  auto* motion = m.objectAs<LinearMotion>();
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->duration, 1);  // duration 1 by default
  EXPECT_EQ(manager->_tweens.size(), 1u);
  const std::vector<Dynamic> bySpeed{Dynamic(object.get()), 0.0, 0.0, 6.0, 8.0, 5.0, false};
  Dynamic s = Reflect::callMethod(Dynamic(manager.get()), "linearMotion", bySpeed);
  EXPECT_EQ(s.objectAs<LinearMotion>()->duration, 2);
}

}  // namespace

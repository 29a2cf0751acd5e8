// Distance, direction and duration of a swipe.

#include "engine/input/FlxSwipe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../EngineObjectsEnv.h"
#include "engine/math/FlxPoint.h"

namespace {
class FlxSwipeTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};
}  // namespace

TEST_F(FlxSwipeTest, DirectionIsMeasuredFromRightwardsTurningDownwards) {
  struct Case {
    double dx, dy;
    double degrees, distance;
  } cases[] = {
      {0, 0, 0, 0},  // released where pressed
      {10, 0, 0, 10},
      {0, 10, 90, 10},  // screen y grows downwards
      {0, -10, -90, 10},
      {-10, 0, 180, 10},
      {3, 4, 53.13010235415598, 5},
  };
  for (const Case& c : cases) {
    FlxSwipe s(0, FlxPoint::get(20, 30), FlxPoint::get(20 + c.dx, 30 + c.dy), 0);
    EXPECT_NEAR(s.get_degrees(), c.degrees, 1e-12) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(s.get_angle(), s.get_degrees());
    EXPECT_NEAR(s.get_radians(), c.degrees * M_PI / 180, 1e-12);
    EXPECT_DOUBLE_EQ(s.get_distance(), c.distance);
  }
}

TEST_F(FlxSwipeTest, DurationIsTheTicksBetweenPressAndReleaseInSeconds) {
  // No game: the end time is 0; a press at tick -1000 is one second before.
  FlxSwipe s(0, FlxPoint::get(), FlxPoint::get(), -1000);
  EXPECT_DOUBLE_EQ(s.get_duration(), 1.0);
}

TEST_F(FlxSwipeTest, TextListsItsSixValuesInOrder) {
  FlxSwipe s(-1, FlxPoint::get(0, 0), FlxPoint::get(0, 10), 0);
  EXPECT_EQ(s.toString(), "(ID: -1 | start: (x: 0 | y: 0) | end: (x: 0 | y: 10) | distance: 10 | degrees: 90 | duration: 0)");
}

TEST_F(FlxSwipeTest, TheSwipeKeepsItsOwnPoints) {
  Ref<FlxPoint> pressedAt = FlxPoint::get(1, 2);
  Ref<FlxPoint> releasedAt = FlxPoint::get(5, 2);
  FlxSwipe s(0, pressedAt, releasedAt, 0);
  EXPECT_DOUBLE_EQ(s.get_distance(), 4);
  // The pointer is pressed again somewhere else: the swipe stays as made.
  pressedAt->set(5, 5);
  EXPECT_DOUBLE_EQ(s.get_distance(), 4);
  // Both points go back to the pool and come out again for other uses.
  pressedAt->put();
  releasedAt->put();
  Ref<FlxPoint> again1 = FlxPoint::get(100, 100), again2 = FlxPoint::get(-50, 7);
  EXPECT_EQ(s.startPosition->get_x(), 1);
  EXPECT_EQ(s.startPosition->get_y(), 2);
  EXPECT_EQ(s.endPosition->get_x(), 5);
  EXPECT_EQ(s.endPosition->get_y(), 2);
  // A swipe made without points measures from (0, 0) to (0, 0).
  FlxSwipe bare(0, nullptr, nullptr, 0);
  EXPECT_EQ(bare.get_distance(), 0);
}

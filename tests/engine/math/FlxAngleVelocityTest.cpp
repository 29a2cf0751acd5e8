// Angles, distances and aiming, over a minimal sprite-like and pointer-like
// fixture (the operations read only positions, origins and the motion points).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/FlxAngle.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxRect.h"
#include "engine/math/FlxVelocity.h"

namespace {
// The engine's angle, distance and motion operations accept this type because it has the members
// they read. A mover's reference point is its position plus its origin, so one at (-5, -5) with
// origin (5, 5) is measured from (0, 0).
struct Mover : Object {
  Mover(double x_, double y_, double ox = 0, double oy = 0) : x(x_), y(y_), origin(make<FlxPoint>(ox, oy)) {}
  double x, y;
  // Read as the engine's objects are read.
  double get_x() const { return x; }
  double get_y() const { return y; }
  Ref<FlxPoint> origin;
  Ref<FlxPoint> velocity = make<FlxPoint>(), acceleration = make<FlxPoint>(), maxVelocity = make<FlxPoint>();
  FlxDirectionFlags facing = FlxDirectionFlags::RIGHT;
  int32_t get_facing() const { return facing; }
  // The top-left corner on a camera without scroll.
  Ref<FlxPoint> getScreenPosition() { return FlxPoint::get(x, y); }
};
// A plain struct passed by address, with just the screen position that the touch operations read.
struct Pointer {
  int32_t screenX, screenY;
};
}  // namespace

TEST(FlxAngle, ConversionsAndWrapping) {
  // Whole turns are taken off until the angle lies within -180 to 180. Both ends stay as they are:
  // 540 gives 180 and -540 gives -180, while 725 - 720 gives 5.
  struct Case { double in, out; } wraps[] = {{190, -170}, {-190, 170}, {540, 180}, {-540, -180}, {180, 180}, {725, 5}};
  for (const Case& c : wraps) EXPECT_EQ(FlxAngle::wrapAngle(c.in), c.out) << c.in;
  EXPECT_DOUBLE_EQ(FlxAngle::degreesFromOrigin(0, 1), 90);
  EXPECT_DOUBLE_EQ(FlxAngle::degreesFromOrigin(-1, 0), 180);
  EXPECT_DOUBLE_EQ(FlxAngle::radiansFromOrigin(0, -1), -M_PI / 2);
  // Up is negative because y grows downward. The second argument asks for degrees; without it the
  // result is in radians.
  EXPECT_EQ(FlxAngle::angleFromFacing(FlxDirectionFlags::UP, true), -90);
  EXPECT_DOUBLE_EQ(FlxAngle::angleFromFacing(FlxDirectionFlags::UP), -M_PI / 2);
  Ref<FlxPoint> c = FlxAngle::getCartesianCoords(2, 90);
  // The cosine of 90 degrees is not exactly 0 in floating point, so x needs a tolerance.
  EXPECT_NEAR(c->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(c->get_y(), 2);
  // The result is not weak, so an operation that consumes weak points will not put it back in the
  // pool behind its holder's back.
  EXPECT_FALSE(c->_weak);
  Ref<FlxPoint> p = FlxAngle::getPolarCoords(0, -3);
  // The polar form is returned in a point: x holds the length and y the angle in degrees.
  EXPECT_EQ(p->get_x(), 3);
  EXPECT_EQ(p->get_y(), -90);
}

TEST(FlxAngle, SpritesPointsAndPointers) {
  Ref<Mover> a = make<Mover>(-5, -5, 5, 5), b = make<Mover>(10, 10);
  EXPECT_DOUBLE_EQ(FlxAngle::degreesBetween(a, b), 45);
  Ref<FlxPoint> target = FlxPoint::weak(0, 10);
  EXPECT_DOUBLE_EQ(FlxAngle::degreesBetweenPoint(a, target), 90);
  // The weak target goes back to the pool once the angle has been computed.
  EXPECT_TRUE(target->_inPool);
  Pointer touch{10, 0};
  int32_t free = FlxBasePoint::pool->length();
  // Measured from the screen position (-5, -5) without the origin, which gives the offsets 15 and
  // 5. With the origin added the angle would be 0.
  EXPECT_DOUBLE_EQ(FlxAngle::degreesBetweenTouch(a, &touch), atan2(5, 15) * 180 / M_PI);
  // With an empty pool the temporary point is newly made and then put back, leaving 1; otherwise
  // one is taken and returned, leaving the count unchanged.
  EXPECT_EQ(FlxBasePoint::pool->length(), std::max(free, 1));  // the screen position went back
}

TEST(FlxMath, DistancesBetweenOriginPoints) {
  Ref<Mover> a = make<Mover>(0, 0), b = make<Mover>(1, 2, 2, 2);
  // The second reference point is (1 + 2, 2 + 2) = (3, 4), so the distance is 5.
  EXPECT_EQ(FlxMath::distanceBetween(a, b), 5);
  Ref<Mover> c = make<Mover>(1.5, 1.5);
  // The true distance is about 2.12; the result is cut to a whole number.
  EXPECT_EQ(FlxMath::distanceBetween(a, c), 2);
  // A distance equal to the limit counts only when the last argument is true.
  EXPECT_FALSE(FlxMath::isDistanceWithin(a, b, 5));
  EXPECT_TRUE(FlxMath::isDistanceWithin(a, b, 5, true));
  Ref<FlxPoint> target = FlxPoint::weak(3, 4);
  EXPECT_EQ(FlxMath::distanceToPoint(a, target), 5);
  EXPECT_TRUE(target->_inPool);
  Pointer touch{0, 7};
  EXPECT_EQ(FlxMath::distanceToTouch(a, &touch), 7);
  EXPECT_TRUE(FlxMath::isDistanceToTouchWithin(a, &touch, 7.5));
  // A point on the right edge of the rectangle counts as inside.
  EXPECT_TRUE(FlxMath::pointInFlxRect(10, 5, FlxRect::get(0, 0, 10, 10)));
}

TEST(FlxVelocity, ComputeVelocityRule) {
  const double inf = std::numeric_limits<double>::infinity();
  // Drag works only without acceleration and stops at zero: 10 loses 100 × 0.05 = 5, while 2 ends
  // at 0 instead of -3. With acceleration, 100 × 0.5 = 50 is added and the drag of 500 is ignored.
  // A limit of 0 means none, so 300 + 10 stays 310.
  struct Case { double v, a, drag, max, elapsed, expected; } cases[] = {
      {10, 0, 100, 0, 0.05, 5},  {2, 0, 100, 0, 0.05, 0},    {-2, 0, 100, 0, 0.05, 0},
      {0, 100, 500, 0, 0.5, 50}, {300, 100, 0, 200, 0.1, 200}, {-300, 0, 0, 200, 0.1, -200},
      {300, 100, 0, 0, 0.1, 310},
      // The limit: a velocity on it or within it stays, one past it (an
      // infinite one too) stops there. A negative limit, as the rule reads
      // it, turns a moving velocity past it and leaves a resting one.
      {200, 0, 0, 200, 0.1, 200}, {-200, 0, 0, 200, 0.1, -200}, {150, 0, 0, 200, 0.1, 150},
      {5, 0, 0, inf, 0.1, 5},     {inf, 0, 0, 200, 0.1, 200},   {-inf, 0, 0, 200, 0.1, -200},
      {5, 0, 0, -3, 0.1, -3},     {-5, 0, 0, -3, 0.1, 3},       {0, 0, 0, -3, 0.1, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(FlxVelocity::computeVelocity(c.v, c.a, c.drag, c.max, c.elapsed), c.expected) << c.v << " " << c.max;
  // No limit holds a NaN velocity, and a NaN limit holds none.
  EXPECT_TRUE(std::isnan(FlxVelocity::computeVelocity(std::nan(""), 0, 0, 200, 0.1)));
  EXPECT_EQ(FlxVelocity::computeVelocity(5, 0, 0, std::nan(""), 0.1), 5);
}

TEST(FlxVelocity, AimingSetsMotionPoints) {
  Ref<Mover> m = make<Mover>(0, 0);
  FlxVelocity::moveTowardsPoint(m, FlxPoint::weak(101.9, 0), 60, 500);
  // A travel time of 500 ms overrides the speed of 60. The distance is first cut from 101.9 to
  // 101, and 101 / 0.5 gives 202.
  EXPECT_DOUBLE_EQ(m->velocity->get_x(), 202);
  // With a time of 0 the given speed of 30 is used.
  FlxVelocity::moveTowardsPoint(m, FlxPoint::weak(0, 50), 30, 0);
  EXPECT_NEAR(m->velocity->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(m->velocity->get_y(), 30);
  m->velocity->set(7, 7);
  // The angle is in radians here. The false keeps the present velocity of 7, whereas the call
  // below omits it and resets the velocity to 0.
  FlxVelocity::accelerateFromAngle(m, M_PI, 100, 50, false);
  EXPECT_EQ(m->velocity->get_x(), 7);
  EXPECT_DOUBLE_EQ(m->acceleration->get_x(), -100);
  // The limit is stored as a magnitude, so it is positive even though the acceleration points
  // left.
  EXPECT_DOUBLE_EQ(m->maxVelocity->get_x(), 50);
  FlxVelocity::accelerateTowardsPoint(m, FlxPoint::weak(0, 10), 100, 50);
  EXPECT_EQ(m->velocity->get_x(), 0);
  EXPECT_DOUBLE_EQ(m->acceleration->get_y(), 100);
  // This operation takes degrees, unlike accelerateFromAngle.
  Ref<FlxPoint> v = FlxVelocity::velocityFromAngle(90, 10);
  EXPECT_NEAR(v->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(v->get_y(), 10);
  Ref<FlxPoint> f = FlxVelocity::velocityFromFacing(m, 12);
  EXPECT_EQ(f->get_x(), 12);
  EXPECT_EQ(f->get_y(), 0);
}

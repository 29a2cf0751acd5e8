// The angle, distance and velocity operations that take sprites, called by
// name as scripts call them.
#include <gtest/gtest.h>

#include <cmath>

#include "../EngineObjectsEnv.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

namespace {
using List = std::vector<Dynamic>;

// Looks the class up by its full name and passes the arguments as dynamic values, so defaults and
// type checks are exercised as well as the arithmetic.
Dynamic call(const char* cls, std::string_view name, List args) {
  return Reflect::callMethod(Dynamic(Reflect::resolveClass(cls)), name, args);
}

struct SpriteFormsByName : ::testing::Test {
  void SetUp() override { initEngineObjects(); }
  // A sprite whose origin point is (x, y) in world space.
  static Ref<FlxSprite> at(double x, double y) {
    // Position plus origin gives (x, y): at(0, 0) sits at (-1, -2). Between two such sprites the
    // offset cancels out, so the checks against a plain point are the ones that would notice an
    // ignored origin.
    Ref<FlxSprite> s = make<FlxSprite>(x - 1, y - 2);
    s->origin->set(1, 2);
    return s;
  }
};
}  // namespace

TEST_F(SpriteFormsByName, AnglesBetweenOriginPoints) {
  Dynamic a(at(0, 0)), b(at(10, 10));
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "degreesBetween", {a, b}).asNumber(), 45);
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "radiansBetween", {a, b}).asNumber(), M_PI / 4);
  // The result is in radians unless the third argument is true.
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "angleBetween", {a, b}).asNumber(), M_PI / 4);
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "angleBetween", {a, b, true}).asNumber(), 45);

  // A weak target goes back to the pool; a plain one stays out.
  Ref<FlxPoint> weak = FlxPoint::weak(0, 5);
  // The y axis points down, so a target straight below lies at 90 degrees, not -90.
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "degreesBetweenPoint", {a, Dynamic(weak)}).asNumber(), 90);
  EXPECT_TRUE(weak->_inPool);
  Ref<FlxPoint> plain = FlxPoint::get(-5, 0);
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "angleBetweenPoint", {a, Dynamic(plain), true}).asNumber(), 180);
  EXPECT_DOUBLE_EQ(call("engine.math.FlxAngle", "radiansBetweenPoint", {a, Dynamic(plain)}).asNumber(), M_PI);
  EXPECT_FALSE(plain->_inPool);

  // Absent or wrong arguments are refused, not dereferenced.
  EXPECT_THROW(call("engine.math.FlxAngle", "angleBetween", {a, Dynamic()}), Error);
  // The second argument is a live sprite where a point is expected, so the class is checked as
  // well as null.
  EXPECT_THROW(call("engine.math.FlxAngle", "degreesBetweenPoint", {a, b}), Error);
}

TEST_F(SpriteFormsByName, DistancesBetweenOriginPoints) {
  Dynamic a(at(0, 0)), b(at(3, 4)), c(at(1.5, 1.5));
  EXPECT_EQ(call("engine.math.FlxMath", "distanceBetween", {a, b}).asInt(), 5);
  // The true distance is the root of 4.5, about 2.12, and comes back as the integer 2.
  EXPECT_EQ(call("engine.math.FlxMath", "distanceBetween", {a, c}).asInt(), 2);
  // The distance is exactly 5. The limit itself is outside by default and inside when the fourth
  // argument is true.
  EXPECT_FALSE(call("engine.math.FlxMath", "isDistanceWithin", {a, b, 5}).asBool());
  EXPECT_TRUE(call("engine.math.FlxMath", "isDistanceWithin", {a, b, 5, true}).asBool());
  Ref<FlxPoint> weak = FlxPoint::weak(6, 8);
  EXPECT_EQ(call("engine.math.FlxMath", "distanceToPoint", {a, Dynamic(weak)}).asInt(), 10);
  EXPECT_TRUE(weak->_inPool);
  EXPECT_TRUE(call("engine.math.FlxMath", "isDistanceToPointWithin", {a, Dynamic(FlxPoint::get(6, 8)), 10, true})
                  .asBool());
  EXPECT_THROW(call("engine.math.FlxMath", "distanceBetween", {a}), Error);
}

TEST_F(SpriteFormsByName, VelocityAimsSprites) {
  Ref<FlxSprite> source = at(0, 0);
  // The dynamic value refers to the same sprite, so the effects of each call can be read through
  // source.
  Dynamic s(source);
  call("engine.math.FlxVelocity", "moveTowardsObject", {s, Dynamic(at(0, 10))});
  // Compared with a tolerance because the cosine of a computed right angle is tiny but not exactly
  // zero.
  EXPECT_NEAR(source->velocity->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(source->velocity->get_y(), 60);  // default speed
  // With a maximum time the speed covers the distance in that time.
  call("engine.math.FlxVelocity", "moveTowardsPoint", {s, Dynamic(FlxPoint::get(100, 0)), 60, 500});
  EXPECT_DOUBLE_EQ(source->velocity->get_x(), 200);

  call("engine.math.FlxVelocity", "accelerateTowardsPoint", {s, Dynamic(FlxPoint::get(0, -10)), 30, 90});
  // The 200 left by the previous call is cleared, so the sprite starts from rest; this check
  // relies on that order of calls.
  EXPECT_EQ(source->velocity->get_x(), 0);
  EXPECT_NEAR(source->acceleration->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(source->acceleration->get_y(), -30);
  EXPECT_DOUBLE_EQ(source->maxVelocity->get_y(), 90);
  call("engine.math.FlxVelocity", "accelerateTowardsObject", {s, Dynamic(at(10, 0)), 20, 40});
  EXPECT_DOUBLE_EQ(source->acceleration->get_x(), 20);
  EXPECT_DOUBLE_EQ(source->maxVelocity->get_x(), 40);

  // Any object takes an acceleration from an angle; velocity kept on request.
  Ref<FlxObject> object = make<FlxObject>();
  // A velocity other than zero is needed to tell the two modes apart: false as the last argument
  // keeps the 7, and leaving it out resets the velocity to 0.
  object->velocity->set(7, 7);
  call("engine.math.FlxVelocity", "accelerateFromAngle", {Dynamic(object), 0, 10, 50, false});
  EXPECT_EQ(object->velocity->get_x(), 7);
  EXPECT_DOUBLE_EQ(object->acceleration->get_x(), 10);
  call("engine.math.FlxVelocity", "accelerateFromAngle", {Dynamic(object), 0, 10, 50});
  EXPECT_EQ(object->velocity->get_x(), 0);

  source->set_facing(FlxDirectionFlags::DOWN);
  Dynamic v = call("engine.math.FlxVelocity", "velocityFromFacing", {s, 5});
  // Stops here if the result is not a point, since the following lines dereference it.
  ASSERT_NE(v.objectAs<FlxPoint>(), nullptr);
  EXPECT_NEAR(v.objectAs<FlxPoint>()->get_x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(v.objectAs<FlxPoint>()->get_y(), 5);

  // A plain FlxObject is accepted by accelerateFromAngle above but refused here, where a sprite is
  // required.
  EXPECT_THROW(call("engine.math.FlxVelocity", "moveTowardsObject", {s, Dynamic(object)}), Error);
}

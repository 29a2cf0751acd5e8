/*
 * Exposes the velocity helpers to scripts. The template helpers are wrapped in lambdas that fix
 * the object type, check the required arguments and fill in omitted ones, while the plain
 * functions are registered directly.
 */
#include "engine/math/FlxVelocity.h"

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

namespace {
Ref<FlxSprite> sprite(Args a, size_t i, const char* op) { return requiredObjectArg<FlxSprite>(a, i, op); }
Ref<FlxPoint> point(Args a, size_t i, const char* op) { return requiredObjectArg<FlxPoint>(a, i, op); }
}  // namespace

BT_REFLECT(FlxVelocity, "engine.math.FlxVelocity") {
  c.scriptable();
  c.staticMethod("moveTowardsObject", [](Args a) {
    const char* op = "FlxVelocity.moveTowardsObject";
    // Without a time limit the speed is 60. A positive fourth argument replaces it with distance
    // over time: 100 pixels in 500 ms gives 200.
    FlxVelocity::moveTowardsObject(sprite(a, 0, op), sprite(a, 1, op), argOr(a, 2, 60.0), argOr(a, 3, 0));
  });
  c.staticMethod("accelerateTowardsObject", [](Args a) {
    const char* op = "FlxVelocity.accelerateTowardsObject";
    // An omitted speed limit becomes 0, which `computeVelocity` treats as no limit.
    FlxVelocity::accelerateTowardsObject(sprite(a, 0, op), sprite(a, 1, op), argOr(a, 2, 0.0), argOr(a, 3, 0.0));
  });
  c.staticMethod("moveTowardsPoint", [](Args a) {
    const char* op = "FlxVelocity.moveTowardsPoint";
    FlxVelocity::moveTowardsPoint(sprite(a, 0, op), point(a, 1, op), argOr(a, 2, 60.0), argOr(a, 3, 0));
  });
  c.staticMethod("accelerateTowardsPoint", [](Args a) {
    const char* op = "FlxVelocity.accelerateTowardsPoint";
    FlxVelocity::accelerateTowardsPoint(sprite(a, 0, op), point(a, 1, op), argOr(a, 2, 0.0), argOr(a, 3, 0.0));
  });
  c.staticMethod("velocityFromAngle", &FlxVelocity::velocityFromAngle);
  c.staticMethod("velocityFromFacing", [](Args a) -> Dynamic {
    // The point comes from the pool, so the receiver decides when to put it back.
    return Dynamic(FlxVelocity::velocityFromFacing(sprite(a, 0, "FlxVelocity.velocityFromFacing"), argOr(a, 1, 0.0)));
  });
  c.staticMethod("computeVelocity", &FlxVelocity::computeVelocity);
  // Writes only the motion points every object has.
  c.staticMethod("accelerateFromAngle", [](Args a) {
    // Omitting the last argument resets the velocity to zero before the acceleration is set.
    FlxVelocity::accelerateFromAngle(requiredObjectArg<FlxObject>(a, 0, "FlxVelocity.accelerateFromAngle"),
                                     argOr(a, 1, 0.0), argOr(a, 2, 0.0), argOr(a, 3, 0.0), argOr(a, 4, true));
  });
}

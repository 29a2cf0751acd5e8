/*
 * Converts between cartesian and polar form and makes the angle functions callable from scripts.
 * Both conversions write into the caller's point, or into a pooled one when none is given, and
 * return it, so a loop can reuse one point. The rest binds the header's functions by name. The
 * sprite and point forms are templates there, so lambdas pin them to sprites and check the object
 * arguments before the call.
 */
#include "engine/math/FlxAngle.h"

#include "engine/FlxSprite.h"
#include "runtime/Reflect.h"

// Takes the angle in degrees: radius 2 and angle 90 give about (0, 2), which is downward on
// screen. A point passed in is returned without being put back, even a weak one; a point taken
// from the pool is the caller's to put back.
Ref<FlxPoint> FlxAngle::getCartesianCoords(double radius, double angle, const Ref<FlxPoint>& point) {
  Ref<FlxPoint> p = point ? point : FlxPoint::get();
  const double radians = angle * M_PI / 180;
  p->set_x(std::cos(radians) * radius);
  p->set_y(std::sin(radians) * radius);
  return p;
}

// For (3, 4) the result holds 5 in x (the length) and about 53.13 in y (the degrees). For (0, 0)
// both are 0, since atan2(0, 0) is 0.
Ref<FlxPoint> FlxAngle::getPolarCoords(double x, double y, const Ref<FlxPoint>& point) {
  Ref<FlxPoint> p = point ? point : FlxPoint::get();
  p->set_x(std::sqrt(x * x + y * y));
  p->set_y(std::atan2(y, x) * 180 / M_PI);
  return p;
}

BT_REFLECT(FlxAngle, "engine.math.FlxAngle") {
  c.scriptable();
  c.staticProperty("TO_DEG", &FlxAngle::get_TO_DEG);
  c.staticProperty("TO_RAD", &FlxAngle::get_TO_RAD);
  c.staticMethod("radiansFromOrigin", &FlxAngle::radiansFromOrigin);
  c.staticMethod("degreesFromOrigin", &FlxAngle::degreesFromOrigin);
  c.staticMethod("angleFromOrigin", &FlxAngle::angleFromOrigin);
  c.staticMethod("wrapAngle", &FlxAngle::wrapAngle);
  c.staticMethod("asDegrees", &FlxAngle::asDegrees);
  c.staticMethod("asRadians", &FlxAngle::asRadians);
  c.staticMethod("angleFromFacing", &FlxAngle::angleFromFacing, defaults(false));
  // Between sprites' origin points, and from a sprite to a point.
  c.staticMethod("angleBetween", [](Args a) -> Dynamic {
    return FlxAngle::angleBetween(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.angleBetween"),
                                  requiredObjectArg<FlxSprite>(a, 1, "FlxAngle.angleBetween"), argOr(a, 2, false));
  });
  c.staticMethod("degreesBetween", [](Args a) -> Dynamic {
    return FlxAngle::degreesBetween(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.degreesBetween"),
                                    requiredObjectArg<FlxSprite>(a, 1, "FlxAngle.degreesBetween"));
  });
  c.staticMethod("radiansBetween", [](Args a) -> Dynamic {
    return FlxAngle::radiansBetween(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.radiansBetween"),
                                    requiredObjectArg<FlxSprite>(a, 1, "FlxAngle.radiansBetween"));
  });
  // A weak target goes back to the pool during the call, so the script must not use it afterwards.
  c.staticMethod("angleBetweenPoint", [](Args a) -> Dynamic {
    return FlxAngle::angleBetweenPoint(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.angleBetweenPoint"),
                                       requiredObjectArg<FlxPoint>(a, 1, "FlxAngle.angleBetweenPoint"),
                                       argOr(a, 2, false));
  });
  c.staticMethod("degreesBetweenPoint", [](Args a) -> Dynamic {
    return FlxAngle::degreesBetweenPoint(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.degreesBetweenPoint"),
                                         requiredObjectArg<FlxPoint>(a, 1, "FlxAngle.degreesBetweenPoint"));
  });
  c.staticMethod("radiansBetweenPoint", [](Args a) -> Dynamic {
    return FlxAngle::radiansBetweenPoint(requiredObjectArg<FlxSprite>(a, 0, "FlxAngle.radiansBetweenPoint"),
                                         requiredObjectArg<FlxPoint>(a, 1, "FlxAngle.radiansBetweenPoint"));
  });
  c.staticMethod("getCartesianCoords", &FlxAngle::getCartesianCoords);
  c.staticMethod("getPolarCoords", &FlxAngle::getPolarCoords);
}

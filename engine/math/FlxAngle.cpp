#include "engine/math/FlxAngle.h"

#include "runtime/Reflect.h"

Ref<FlxPoint> FlxAngle::getCartesianCoords(double radius, double angle, const Ref<FlxPoint>& point) {
  Ref<FlxPoint> p = point ? point : FlxPoint::get();
  const double radians = angle * M_PI / 180;
  p->set_x(std::cos(radians) * radius);
  p->set_y(std::sin(radians) * radius);
  return p;
}

Ref<FlxPoint> FlxAngle::getPolarCoords(double x, double y, const Ref<FlxPoint>& point) {
  Ref<FlxPoint> p = point ? point : FlxPoint::get();
  p->set_x(std::sqrt(x * x + y * y));
  p->set_y(std::atan2(y, x) * 180 / M_PI);
  return p;
}

BT_REFLECT(FlxAngle, "engine.math.FlxAngle") {
  c.staticProperty("TO_DEG", &FlxAngle::get_TO_DEG);
  c.staticProperty("TO_RAD", &FlxAngle::get_TO_RAD);
  c.staticMethod("radiansFromOrigin", &FlxAngle::radiansFromOrigin);
  c.staticMethod("degreesFromOrigin", &FlxAngle::degreesFromOrigin);
  c.staticMethod("angleFromOrigin", &FlxAngle::angleFromOrigin);
  c.staticMethod("wrapAngle", &FlxAngle::wrapAngle);
  c.staticMethod("asDegrees", &FlxAngle::asDegrees);
  c.staticMethod("asRadians", &FlxAngle::asRadians);
  c.staticMethod("angleFromFacing", [](Args a) -> Dynamic {
    return FlxAngle::angleFromFacing(FlxDirectionFlags(argOr(a, 0, 0)), argOr(a, 1, false));
  });
  c.staticMethod("getCartesianCoords", &FlxAngle::getCartesianCoords);
  c.staticMethod("getPolarCoords", &FlxAngle::getPolarCoords);
}

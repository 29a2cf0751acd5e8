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

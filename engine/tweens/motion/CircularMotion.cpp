/*
 * Turns the eased progress into an angle and the angle into a point on a circle. setMotion fixes
 * the circle, the start angle and the signed turn, then derives the duration and starts the run.
 * Each update lets Motion advance `scale` first and recomputes the position from it, so no error
 * builds up from step to step.
 */
#include "engine/tweens/motion/CircularMotion.h"

#include <cmath>
#include <numbers>

#include "runtime/Reflect.h"

namespace {
constexpr double kPi = std::numbers::pi;
}

CircularMotion::CircularMotion(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

CircularMotion* CircularMotion::setMotion(double centerX, double centerY, double radius, double angle,
                                          bool clockwise, double durationOrSpeed, bool useDuration) {
  _centerX = centerX;
  _centerY = centerY;
  _radius = radius;
  // The minus suits a y-down screen: 90 degrees becomes -π/2, whose sine of -1 puts the start
  // above the centre.
  this->angle = _angleStart = angle * kPi / -180;
  _angleFinish = (clockwise ? 1 : -1) * (kPi * 2);
  // The first update places the object where the last one left the motion:
  // at the start, on the circle.
  x = std::cos(_angleStart) * _radius + _centerX;
  y = std::sin(_angleStart) * _radius + _centerY;
  // Needs `_radius` set: at speed 100 a radius of 50 takes 314.16 / 100, about 3.14 seconds.
  duration = durationFor(get_circumference(), durationOrSpeed, useDuration);
  start();
  return this;
}

void CircularMotion::update(double elapsed) {
  Motion::update(elapsed);
  angle = _angleFinish * scale + _angleStart;
  x = std::cos(angle) * _radius + _centerX;
  y = std::sin(angle) * _radius + _centerY;
  // Without this the object would stay at the position before the last.
  if (finished) postUpdate();
}

double CircularMotion::get_circumference() const { return kPi * 2 * _radius; }

BT_REFLECT(CircularMotion, "engine.tweens.motion.CircularMotion") {
  c.scriptable();
  c.factory(&createByName<CircularMotion>);
  c.field("angle", &CircularMotion::angle);
  c.property("circumference", &CircularMotion::get_circumference);
  c.field("_centerX", &CircularMotion::_centerX);
  c.field("_centerY", &CircularMotion::_centerY);
  c.field("_radius", &CircularMotion::_radius);
  c.field("_angleStart", &CircularMotion::_angleStart);
  c.field("_angleFinish", &CircularMotion::_angleFinish);
  c.method("setMotion", &CircularMotion::setMotion, defaults(true));
  c.method("get_circumference", &CircularMotion::get_circumference);
}

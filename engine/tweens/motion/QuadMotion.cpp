/*
 * Moves along one quadratic Bézier curve, evaluated at the eased progress. setMotion stores the
 * three points, derives the duration from the curve's length if a speed is given, and starts the
 * run. The length comes from QuadPath::curveLength and is measured from the current x, y, so it
 * changes while the motion runs.
 */
#include "engine/tweens/motion/QuadMotion.h"

#include "engine/tweens/motion/QuadPath.h"
#include "runtime/Reflect.h"

QuadMotion::QuadMotion(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

QuadMotion* QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                  double toY, double durationOrSpeed, bool useDuration) {
  _distance = -1;
  _controlX = controlX;
  _controlY = controlY;
  _toX = toX;
  _toY = toY;
  x = _fromX = fromX;
  y = _fromY = fromY;
  // get_distance reads x and y, so they must already be at the start point here.
  duration = durationFor(useDuration ? 0 : get_distance(), durationOrSpeed, useDuration);
  start();
  return this;
}

void QuadMotion::update(double elapsed) {
  Motion::update(elapsed);
  const double t = scale, u = 1 - t;
  // The weights u², 2ut and t² add up to 1. From 0 by control 10 back to 0, t = 0.5 gives 5: the
  // curve gets halfway to its control.
  x = _controlX * 2 * u * t + u * _fromX * u + t * _toX * t;
  y = _controlY * 2 * u * t + u * _fromY * u + t * _toY * t;
  if (finished) postUpdate();
}

double QuadMotion::get_distance() {
  // A value of 0 or more set from outside is returned as it is until the next setMotion.
  if (_distance >= 0) return _distance;
  return QuadPath::curveLength(x, y, _controlX, _controlY, _toX, _toY);
}

BT_REFLECT(QuadMotion, "engine.tweens.motion.QuadMotion") {
  c.scriptable();
  c.factory(&createByName<QuadMotion>);
  c.field("_distance", &QuadMotion::_distance);
  c.field("_fromX", &QuadMotion::_fromX);
  c.field("_fromY", &QuadMotion::_fromY);
  c.field("_toX", &QuadMotion::_toX);
  c.field("_toY", &QuadMotion::_toY);
  c.field("_controlX", &QuadMotion::_controlX);
  c.field("_controlY", &QuadMotion::_controlY);
  c.property("distance", &QuadMotion::get_distance);
  c.method("setMotion", &QuadMotion::setMotion, defaults(true));
}

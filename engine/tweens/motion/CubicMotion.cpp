/*
 * Moves along one cubic Bézier curve by evaluating it at the eased progress, separately for x and
 * y. setMotion stores the four points and starts the run; update then reads only those and
 * `scale`. The curve parameter is the progress itself, so the speed along the curve varies with
 * its shape.
 */
#include "engine/tweens/motion/CubicMotion.h"

#include "runtime/Reflect.h"

CubicMotion::CubicMotion(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

CubicMotion* CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                                    double toX, double toY, double duration) {
  // The first Motion::update places the object at x, y before any curve point is computed, so they
  // must already hold the start.
  x = _fromX = fromX;
  y = _fromY = fromY;
  _aX = aX;
  _aY = aY;
  _bX = bX;
  _bY = bY;
  _toX = toX;
  _toY = toY;
  this->duration = durationFor(0, duration, true);
  start();
  return this;
}

namespace {
// The cubic Bézier through from, a, b, to in power form.
double cubic(double t, double from, double a, double b, double to) {
  // Gives `from` at t = 0 and `to` at t = 1; for 0, 0, 8, 8 at t = 0.5 it is -2 + 6 + 0 + 0 = 4.
  return ((a - b) * 3 + to - from) * t * t * t + (from - 2 * a + b) * 3 * t * t + (a - from) * 3 * t + from;
}
}  // namespace

void CubicMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = cubic(scale, _fromX, _aX, _bX, _toX);
  y = cubic(scale, _fromY, _aY, _bY, _toY);
  if (finished) postUpdate();
}

BT_REFLECT(CubicMotion, "engine.tweens.motion.CubicMotion") {
  c.scriptable();
  c.factory(&createByName<CubicMotion>);
  c.field("_fromX", &CubicMotion::_fromX);
  c.field("_fromY", &CubicMotion::_fromY);
  c.field("_toX", &CubicMotion::_toX);
  c.field("_toY", &CubicMotion::_toY);
  c.field("_aX", &CubicMotion::_aX);
  c.field("_aY", &CubicMotion::_aY);
  c.field("_bX", &CubicMotion::_bX);
  c.field("_bY", &CubicMotion::_bY);
  c.method("setMotion", &CubicMotion::setMotion);
}

/*
 * Moves along a straight line, stored as a start point plus an offset that update scales by the
 * eased progress. setMotion needs the offset before it can turn a speed into a duration, and the
 * length is worked out only when asked for.
 */
#include "engine/tweens/motion/LinearMotion.h"

#include <cmath>

#include "runtime/Reflect.h"

LinearMotion::LinearMotion(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

LinearMotion* LinearMotion::setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                      bool useDuration) {
  x = _fromX = fromX;
  y = _fromY = fromY;
  _moveX = toX - fromX;
  _moveY = toY - fromY;
  // Drops the length cached for an earlier line; otherwise a speed would be divided into the wrong
  // distance. From (0, 0) to (30, 40) at speed 100 takes 50 / 100 = 0.5 seconds.
  _distance = -1;
  duration = durationFor(useDuration ? 0 : get_distance(), durationOrSpeed, useDuration);
  start();
  return this;
}

void LinearMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = _fromX + _moveX * scale;
  y = _fromY + _moveY * scale;
  // The end is rebuilt with the same sum as above, so `scale` 1 matches exactly. The time test
  // keeps a line of no length, or an ease that touches the end early, from finishing too soon.
  if (x == _fromX + _moveX && y == _fromY + _moveY && get_active() && _secondsSinceStart >= duration) finished = true;
  if (finished) postUpdate();
}

double LinearMotion::get_distance() {
  if (_distance >= 0) return _distance;
  _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
  return _distance;
}

BT_REFLECT(LinearMotion, "engine.tweens.motion.LinearMotion") {
  c.scriptable();
  c.factory(&createByName<LinearMotion>);
  c.field("_fromX", &LinearMotion::_fromX);
  c.field("_fromY", &LinearMotion::_fromY);
  c.field("_moveX", &LinearMotion::_moveX);
  c.field("_moveY", &LinearMotion::_moveY);
  c.field("_distance", &LinearMotion::_distance);
  c.property("distance", &LinearMotion::get_distance);
  c.method("setMotion", &LinearMotion::setMotion, defaults(true));
}

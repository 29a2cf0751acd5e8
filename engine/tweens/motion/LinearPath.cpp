/*
 * Moves along a chain of straight segments, sharing the progress out by length. addPoint keeps a
 * running length per point, updatePath divides these by the total, and update looks up the segment
 * that holds `scale` and interpolates inside it. `_index` remembers that segment between updates,
 * so the search goes on from there in the direction of travel. Points have to be added before
 * setMotion, which builds the table and starts the run.
 */
#include "engine/tweens/motion/LinearPath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"

LinearPath::LinearPath(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

LinearPath* LinearPath::addPoint(double px, double py) {
  if (_last) {
    distance += std::sqrt((px - _last->get_x()) * (px - _last->get_x()) + (py - _last->get_y()) * (py - _last->get_y()));
    // The index the new point is about to get, so this must be read before the push. Points (0,
    // 0), (3, 4), (3, 10) give the lengths 0, 5, 11.
    const size_t n = points.size();
    if (_pointD.size() <= n) _pointD.resize(n + 1, 0);
    _pointD[n] = distance;
  }
  _last = FlxPoint::get(px, py);
  points.push_back(_last);
  return this;
}

Ref<FlxPoint> LinearPath::getPoint(int32_t index) { return pathPoint(points, index); }

void LinearPath::updatePath() {
  if (points.size() < 2) throw Error("A LinearPath must have at least 2 points to operate.");
  // The sizes act as the changed mark: addPoint lengthens only `_pointD`. A new point changes the
  // total, so every share is computed again, not just the last.
  if (_pointD.size() == _pointT.size()) return;
  _pointT.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = i < _pointD.size() ? _pointD[i] : 0;
    // Points that all coincide have no length to share out.
    _pointT[i] = distance == 0 ? 0 : d / distance;
  }
}

LinearPath* LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
  updatePath();
  _speed = setPathTiming(distance, durationOrSpeed, useDuration);
  start();
  return this;
}

FlxTween* LinearPath::start() {
  // Forward, `_index` is the point a segment starts from and the next one is `_index` + 1;
  // backward it is `_index` - 1. Hence the two ends, and the two clamp ranges in update.
  _index = backward ? static_cast<int32_t>(points.size()) - 1 : 0;
  return FlxTween::start();
}

double LinearPath::progressAt(int32_t i) const {
  // An index outside the table reads as 0, so update can run before the table is built.
  return i >= 0 && static_cast<size_t>(i) < _pointT.size() ? _pointT[static_cast<size_t>(i)] : 0;
}

void LinearPath::update(double elapsed) {
  Motion::update(elapsed);
  const int32_t last = static_cast<int32_t>(points.size()) - 1;
  // destroy leaves the list empty, and then there is no position to compute.
  if (last < 0) return;
  if (last == 0) {
    // One point: the path stands on it.
    _prevPoint = _nextPoint = points[0];
  } else if (!backward) {
    _index = std::clamp(_index, 0, last - 1);
    // With shares 0, 0.25, 1 and `scale` 0.5 the index moves to 1 and t becomes 0.25 / 0.75 = 1/3.
    // A `scale` above 1 stays on the last segment and runs on past its end.
    while (scale > progressAt(_index + 1)) {
      if (++_index == last) {
        --_index;
        break;
      }
    }
    _prevPoint = points[static_cast<size_t>(_index)];
    _nextPoint = points[static_cast<size_t>(_index) + 1];
  } else {
    _index = std::clamp(_index, 1, last);
    // The mirror case: with the same shares, `scale` 0.1 moves the index from 2 to 1, and t is
    // (0.1 - 0.25) / (0 - 0.25) = 0.6 of the way to point 0.
    while (scale < progressAt(_index - 1)) {
      if (--_index == 0) {
        _index = 1;
        break;
      }
    }
    _prevPoint = points[static_cast<size_t>(_index)];
    _nextPoint = points[static_cast<size_t>(_index) - 1];
  }
  if (_prevPoint && _nextPoint) {
    const double t = last == 0 ? 0 : fractionBetween(scale, progressAt(_index), progressAt(backward ? _index - 1 : _index + 1));
    x = (_nextPoint->get_x() - _prevPoint->get_x()) * t + _prevPoint->get_x();
    y = (_nextPoint->get_y() - _prevPoint->get_y()) * t + _prevPoint->get_y();
  }
  // Motion::update has already placed the object at the previous position; this replaces it within
  // the same update.
  postUpdate();
}

void LinearPath::destroy() {
  Motion::destroy();
  releasePoints(points);
  _last = FlxDestroyUtil::put(_last);
  _prevPoint = FlxDestroyUtil::put(_prevPoint);
  _nextPoint = FlxDestroyUtil::put(_nextPoint);
}

BT_REFLECT(LinearPath, "engine.tweens.motion.LinearPath") {
  c.scriptable();
  c.factory(&createByName<LinearPath>);
  c.field("distance", &LinearPath::distance);
  c.field("points", &LinearPath::points);
  c.field("_pointD", &LinearPath::_pointD);
  c.field("_pointT", &LinearPath::_pointT);
  c.field("_speed", &LinearPath::_speed);
  c.field("_index", &LinearPath::_index);
  c.field("_last", &LinearPath::_last);
  c.field("_prevPoint", &LinearPath::_prevPoint);
  c.field("_nextPoint", &LinearPath::_nextPoint);
  c.method("addPoint", &LinearPath::addPoint);
  c.method("getPoint", &LinearPath::getPoint);
  c.method("setMotion", &LinearPath::setMotion, defaults(true));
  c.method("updatePath", &LinearPath::updatePath);
}

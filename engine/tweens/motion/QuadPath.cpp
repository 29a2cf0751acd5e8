/*
 * Moves along a chain of quadratic Bézier curves, sharing the progress out by arc length. addPoint
 * only marks the table as outdated; updatePath measures the curves and builds the table, and
 * setMotion calls it before timing and starting the run. update finds the curve that holds
 * `scale`, loads its points into `_a`, `_b`, `_c` in the direction of travel and evaluates it.
 * `_index` counts curves, not points, and is kept between updates.
 */
#include "engine/tweens/motion/QuadPath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Reflect.h"

QuadPath::QuadPath(const TweenOptions& options, FlxTweenManager* manager) : Motion(options, manager) {}

QuadPath* QuadPath::addPoint(double px, double py) {
  _updateCurve = true;
  _points.push_back(FlxPoint::get(px, py));
  return this;
}

Ref<FlxPoint> QuadPath::getPoint(int32_t index) { return pathPoint(_points, index); }

void QuadPath::updatePath() {
  const size_t n = _points.size();
  // Checked before the changed mark is cleared, so a call that fails here leaves the table still
  // due. Five points make two curves, 0-1-2 and 2-3-4.
  if (n % 2 == 0 || n < 3)
    throw Error("A QuadPath must have at least 3 points to operate and number of points must be a odd.");
  if (!_updateCurve) return;
  _updateCurve = false;
  _distance = 0;
  _numSegs = static_cast<int32_t>((n - 1) / 2);
  const auto segs = static_cast<size_t>(_numSegs);
  _curveD.assign(segs, 0);
  for (size_t i = 0; i < segs; ++i) {
    _curveD[i] = getCurveLength(_points[2 * i], _points[2 * i + 1], _points[2 * i + 2]);
    _distance += _curveD[i];
  }
  _curveT.assign(segs, 0);
  double d = 0;
  for (size_t i = 0; i < segs; ++i) {
    d += _curveD[i];
    // Curves that all have no length share no progress out.
    _curveT[i] = _distance == 0 ? 0 : d / _distance;
  }
  // Rounding in the running sum could leave the last share just off 1, so it is set exactly.
  _curveT[segs - 1] = 1;
  // Entry i was the end of curve i; the leading 0 makes it the beginning, with the end at i + 1.
  // Lengths 100 and 300 give 0, 0.25, 1.
  _curveT.insert(_curveT.begin(), 0);
}

QuadPath* QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
  updatePath();
  _speed = setPathTiming(_distance, durationOrSpeed, useDuration);
  start();
  return this;
}

FlxTween* QuadPath::start() {
  // `_numSegs` comes from updatePath. Before that a backward start gives -1, which the clamp in
  // update corrects.
  _index = backward ? _numSegs - 1 : 0;
  return FlxTween::start();
}

void QuadPath::update(double elapsed) {
  Motion::update(elapsed);
  // Only curves that both the table and the points cover (a table not
  // built yet covers none).
  const int32_t segs = std::min({_numSegs, static_cast<int32_t>(_curveT.size()) - 1,
                                 static_cast<int32_t>((_points.size() - (_points.empty() ? 0 : 1)) / 2)});
  // Points added after the table was built are left out until updatePath runs again.
  if (segs < 1) {
    // No whole curve: stand on the first point, if any.
    if (!_points.empty() && _points[0]) {
      x = _points[0]->get_x();
      y = _points[0]->get_y();
    }
    postUpdate();
    return;
  }
  double t;
  _index = std::clamp(_index, 0, segs - 1);
  auto at = [&](int32_t i) { return _points[static_cast<size_t>(i)]; };
  if (!backward) {
    while (_index < segs - 1 && scale > _curveT[static_cast<size_t>(_index) + 1]) ++_index;
    const size_t i = static_cast<size_t>(_index);
    // With the table 0, 0.25, 1 and `scale` 0.7, curve 1 is chosen and t is 0.45 / 0.75 = 0.6.
    t = fractionBetween(scale, _curveT[i], _curveT[i + 1]);
    _a = at(2 * _index);
    _b = at(2 * _index + 1);
    _c = at(2 * _index + 2);
  } else {
    while (_index > 0 && scale < _curveT[static_cast<size_t>(_index)]) --_index;
    const size_t i = static_cast<size_t>(_index);
    // Both the range and the end points are swapped, so t still grows from 0 to 1 along the
    // travel. The same `scale` 0.7 gives -0.3 / -0.75 = 0.4 from the far end, which is the same
    // spot as 0.6 forward.
    t = fractionBetween(scale, _curveT[i + 1], _curveT[i]);
    _a = at(2 * _index + 2);
    _b = at(2 * _index + 1);
    _c = at(2 * _index);
  }
  if (_a && _b && _c) {
    const double u = 1 - t;
    x = _b->get_x() * 2 * u * t + u * _a->get_x() * u + t * _c->get_x() * t;
    y = _b->get_y() * 2 * u * t + u * _a->get_y() * u + t * _c->get_y() * t;
  }
  postUpdate();
}

void QuadPath::destroy() {
  Motion::destroy();
  // `_a`, `_b` and `_c` refer to entries of this list, not to points of their own.
  releasePoints(_points);
  _a = FlxDestroyUtil::put(_a);
  _b = FlxDestroyUtil::put(_b);
  _c = FlxDestroyUtil::put(_c);
}

double QuadPath::getCurveLength(const Ref<FlxPoint>& start, const Ref<FlxPoint>& control, const Ref<FlxPoint>& end) {
  if (!start || !control || !end) throw Error("getCurveLength needs three points");
  return curveLength(start->get_x(), start->get_y(), control->get_x(), control->get_y(), end->get_x(), end->get_y());
}

double QuadPath::curveLength(double sx, double sy, double cx, double cy, double ex, double ey) {
  // The curve is s + b·t + a·t²; its speed is √(A·t² + B·t + C).
  const double ax = sx - 2 * cx + ex, ay = sy - 2 * cy + ey;
  const double bx = 2 * cx - 2 * sx, by = 2 * cy - 2 * sy;
  // A, B and C are the coefficients of the squared speed |b + 2a·t|², so √C is the speed at t = 0
  // and √(A + B + C) the speed at t = 1.
  const double A = 4 * (ax * ax + ay * ay);
  const double B = 4 * (bx * ax + by * ay);
  const double C = bx * bx + by * by;
  // A straight curve (control halfway) runs its chord at an even speed.
  if (A == 0) return std::sqrt(C);
  const double Sabc = 2 * std::sqrt(B + A + C);
  const double A2 = std::sqrt(A);
  const double A32 = (A + A) * A2;
  const double C2 = 2 * std::sqrt(C);
  const double BA = B / A2;
  // For a curve that turns back on its line, BA + C2 can be 0; the logarithm is then infinite and
  // its factor 0, which makes the length NaN.
  const double L = std::log((A2 + A2 + BA + Sabc) / (BA + C2));
  double length = ((Sabc - C2) * (A2 * B) + A32 * Sabc + L * (4 * C * A - B * B)) / (4 * A32);
  if (!std::isfinite(length)) {
    // Only a curve along one line gets here (4·A·C = B²): its speed is
    // √A·|t − t0|, zero at t0, where it may turn back.
    const double t0 = -B / (2 * A);
    // The three cases are t0 before, after and inside the run. From 0 by control 10 back to 0, A
    // is 1600 and B -1600, so t0 = 0.5, the integral is 0.25 and the length 40 · 0.25 = 10: out to
    // 5 and back.
    const double integral = t0 <= 0 ? 0.5 - t0 : t0 >= 1 ? t0 - 0.5 : (t0 * t0 + (1 - t0) * (1 - t0)) / 2;
    length = A2 * integral;
  }
  const double chord = std::hypot(ex - sx, ey - sy);
  const double polygon = std::hypot(cx - sx, cy - sy) + std::hypot(ex - cx, ey - cy);
  // std::clamp needs its lower bound not above the upper one, and rounding may put the polygon
  // just below the chord on a straight curve; hence the max.
  return std::clamp(length, chord, std::max(chord, polygon));
}

BT_REFLECT(QuadPath, "engine.tweens.motion.QuadPath") {
  c.scriptable();
  c.factory(&createByName<QuadPath>);
  c.field("_points", &QuadPath::_points);
  c.field("_distance", &QuadPath::_distance);
  c.field("_speed", &QuadPath::_speed);
  c.field("_index", &QuadPath::_index);
  c.field("_numSegs", &QuadPath::_numSegs);
  c.field("_updateCurve", &QuadPath::_updateCurve);
  c.field("_curveT", &QuadPath::_curveT);
  c.field("_curveD", &QuadPath::_curveD);
  c.field("_a", &QuadPath::_a);
  c.field("_b", &QuadPath::_b);
  c.field("_c", &QuadPath::_c);
  c.method("addPoint", &QuadPath::addPoint);
  c.method("getPoint", &QuadPath::getPoint);
  // A member pointer carries no default arguments, so the header's `useDuration = true` has to be
  // given again here.
  c.method("setMotion", &QuadPath::setMotion, defaults(true));
  c.method("updatePath", &QuadPath::updatePath);
  c.staticMethod("getCurveLength", &QuadPath::getCurveLength);
}

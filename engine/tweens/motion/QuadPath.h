#pragma once
// A motion along a chain of quadratic Bézier curves: a start point, then a
// control point and an end point per curve (the end of one curve starts
// the next), so the number of points is odd and at least 3. Each curve gets
// the share of the progress its length has of the whole; within a curve
// the parameter runs evenly with the progress (not with the arc length).
// The object stands at the new position after every update.
//
// The path owns its points (taken from the point pool) and gives them back
// when destroyed, emptying its list. Curves of no length and a straight
// curve (its control point halfway) give finite lengths and positions.

#include <vector>

#include "engine/tweens/motion/Motion.h"

class QuadPath : public Motion {
  BT_CLASS(QuadPath, Motion)

 public:
  QuadPath(const TweenOptions& options, FlxTweenManager* manager);

  std::vector<Ref<FlxPoint>> _points;
  double _distance = 0;
  double _speed = 0;
  int32_t _index = 0;
  int32_t _numSegs = 0;
  bool _updateCurve = true;
  // Progress at which curve i begins: 0 first, 1 at `_numSegs`.
  std::vector<double> _curveT;
  std::vector<double> _curveD;
  Ref<FlxPoint> _a;
  Ref<FlxPoint> _b;
  Ref<FlxPoint> _c;

  QuadPath* addPoint(double x = 0, double y = 0);
  // Raises an Error when there are no points.
  Ref<FlxPoint> getPoint(int32_t index = 0);
  // Builds the curve table, then runs the whole path in `durationOrSpeed`
  // seconds, or at that many pixels per second when `useDuration` is false.
  // Raises an Error for fewer than 3 points or an even number of them.
  QuadPath* setMotion(double durationOrSpeed, bool useDuration = true);
  // Recomputes the curve lengths and the progress table when points were
  // added since.
  void updatePath();
  FlxTween* start() override;
  void update(double elapsed) override;
  void destroy() override;

  // Arc length of the quadratic Bézier curve from `start` by `control` to
  // `end` (raises an Error for a missing point).
  static double getCurveLength(const Ref<FlxPoint>& start, const Ref<FlxPoint>& control, const Ref<FlxPoint>& end);
  // The same from coordinates: the closed form of the integral of the
  // curve's speed, kept between the chord and the control polygon (where
  // rounding near a straight curve would leave it); a straight curve gives
  // its chord and a curve that runs out and back along a line its exact
  // length, where the closed form divides by zero.
  static double curveLength(double startX, double startY, double controlX, double controlY, double endX,
                            double endY);
};

#pragma once
// A motion along a polyline through the points added to it, at an even
// speed over the whole length: `_pointT[i]` is the progress at which point
// i is passed. The object stands at the new position after every update.
//
// The path owns its points (taken from the point pool) and gives them back
// when destroyed, emptying its list. Points of no length between them, a
// path whose points all coincide and a single point all give finite
// positions: a stretch of no length is stood on at its first point.

#include <vector>

#include "engine/tweens/motion/Motion.h"

class LinearPath : public Motion {
  BT_CLASS(LinearPath, Motion)

 public:
  LinearPath(const TweenOptions& options, FlxTweenManager* manager);

  double distance = 0;
  std::vector<Ref<FlxPoint>> points;
  // Length of the polyline from the first point to point i.
  std::vector<double> _pointD{0};
  // `_pointD[i]` / `distance`; current while as long as `_pointD`.
  std::vector<double> _pointT{0};
  double _speed = 0;
  int32_t _index = 0;
  Ref<FlxPoint> _last;
  Ref<FlxPoint> _prevPoint;
  Ref<FlxPoint> _nextPoint;

  LinearPath* addPoint(double x = 0, double y = 0);
  // Raises an Error when there are no points.
  Ref<FlxPoint> getPoint(int32_t index = 0);
  // Builds the progress table, then runs the whole path in
  // `durationOrSpeed` seconds, or at that many pixels per second when
  // `useDuration` is false. Raises an Error for fewer than 2 points.
  LinearPath* setMotion(double durationOrSpeed, bool useDuration = true);
  // Recomputes the progress table when points were added since.
  void updatePath();
  FlxTween* start() override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  double progressAt(int32_t i) const;
};

#pragma once
// A motion along a straight line from a start point to an end point, timed
// by a duration or by a speed along the line.

#include "engine/tweens/motion/Motion.h"

class LinearMotion : public Motion {
  BT_CLASS(LinearMotion, Motion)

 public:
  LinearMotion(const TweenOptions& options, FlxTweenManager* manager);

  double _fromX = 0;
  double _fromY = 0;
  double _moveX = 0;
  double _moveY = 0;
  // The line's length once computed; -1 until then.
  double _distance = -1;

  // From (fromX, fromY) to (toX, toY) in `durationOrSpeed` seconds, or at
  // that many pixels per second when `useDuration` is false; starts the run.
  LinearMotion* setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                          bool useDuration = true);
  void update(double elapsed) override;
  // The line's length (computed once, then cached).
  double get_distance();
};

#pragma once
// A motion along a quadratic Bézier curve through one control point, timed
// by a duration or by a speed along the curve.

#include "engine/tweens/motion/Motion.h"

class QuadMotion : public Motion {
  BT_CLASS(QuadMotion, Motion)

 public:
  QuadMotion(const TweenOptions& options, FlxTweenManager* manager);

  // Never stores a length: -1 from construction and every setMotion.
  double _distance = -1;
  double _fromX = 0;
  double _fromY = 0;
  double _toX = 0;
  double _toY = 0;
  double _controlX = 0;
  double _controlY = 0;

  // From (fromX, fromY) bent towards (controlX, controlY) to (toX, toY) in
  // `durationOrSpeed` seconds, or at that many pixels per second when
  // `useDuration` is false; starts the run.
  QuadMotion* setMotion(double fromX, double fromY, double controlX, double controlY, double toX, double toY,
                        double durationOrSpeed, bool useDuration = true);
  void update(double elapsed) override;
  // The length of the curve from the current position (`x`, `y`) through
  // the control point to the end point.
  double get_distance();
};

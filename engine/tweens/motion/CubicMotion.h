#pragma once
// A motion along a cubic Bézier curve through two control points, timed by
// a duration only.

#include "engine/tweens/motion/Motion.h"

class CubicMotion : public Motion {
  BT_CLASS(CubicMotion, Motion)

 public:
  CubicMotion(const TweenOptions& options, FlxTweenManager* manager);

  double _fromX = 0;
  double _fromY = 0;
  double _toX = 0;
  double _toY = 0;
  double _aX = 0;
  double _aY = 0;
  double _bX = 0;
  double _bY = 0;

  // From (fromX, fromY) by the controls (aX, aY) and (bX, bY) to (toX, toY)
  // in `duration` seconds; starts the run.
  CubicMotion* setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                         double toY, double duration);
  void update(double elapsed) override;
};

#pragma once
// A motion once round a circle. The start angle is given in degrees with
// the y axis pointing up (counter-clockwise on the screen) and kept in
// radians for the screen's y-down axes; the run turns a full circle,
// clockwise or not. During the run the object stands one update behind
// (`x`, `y`); the finishing update places it at once.

#include "engine/tweens/motion/Motion.h"

class CircularMotion : public Motion {
  BT_CLASS(CircularMotion, Motion)

 public:
  CircularMotion(const TweenOptions& options, FlxTweenManager* manager);

  double angle = 0;
  double _centerX = 0;
  double _centerY = 0;
  double _radius = 0;
  double _angleStart = 0;
  // The signed turn of a whole run: 2π or −2π.
  double _angleFinish = 0;

  // Round (centerX, centerY) at `radius` from `angle` degrees, in
  // `durationOrSpeed` seconds or at that many pixels per second along the
  // circle when `useDuration` is false; starts the run.
  CircularMotion* setMotion(double centerX, double centerY, double radius, double angle, bool clockwise,
                            double durationOrSpeed, bool useDuration = true);
  void update(double elapsed) override;
  double get_circumference() const;
};

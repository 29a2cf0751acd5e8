#pragma once
// Easing functions: each maps the elapsed fraction t of a tween (nominally
// 0 … 1) to the fraction of the way travelled. A tween's options carry one
// as `ease`. Reachable by name as "engine.tweens.FlxEase".
//
// Only the linear and quadratic curves are here so far.

#include "runtime/ReflectDecl.h"

class FlxEase : public Object {
  BT_CLASS(FlxEase, Object)

 public:
  static double linear(double t);
  static double quadIn(double t);
  static double quadOut(double t);
  // t ≤ 0.5 takes the first half (NaN takes the second).
  static double quadInOut(double t);
};

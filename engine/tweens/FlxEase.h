#pragma once
// Easing functions: each maps the elapsed fraction t of a tween (nominally
// 0 … 1) to the fraction of the way travelled. A tween's options carry one
// as `ease`. Reachable by name as "engine.tweens.FlxEase": every function as
// a function value, every constant below readable and writable.
//
// The functions read the constants on every call, so a changed constant
// takes effect at once. Arguments outside 0 … 1 go through the same
// formulas unclamped (the circular curves give NaN outside their domain);
// NaN takes the second branch of every in-out curve. Not every curve meets
// 0 and 1 exactly (expoIn(0) is 2^-10): a tween sets its end value itself.

#include "runtime/ReflectDecl.h"

class FlxEase : public Object {
  BT_CLASS(FlxEase, Object)

 public:
  // Quarter turn: the phase scale of sineIn and sineOut (not sineInOut).
  static double PI2;
  // Kept for scripts; no curve reads it.
  static double EL;
  // Bounce breakpoints and centres, in 2.75ths.
  static double B1, B2, B3, B4, B5, B6;
  // Amplitude of elasticIn and elasticOut (elasticInOut always uses 1).
  static double ELASTIC_AMPLITUDE;
  // Period of the three elastic curves.
  static double ELASTIC_PERIOD;
  // Puts `PI2`, `EL`, `B1`..`B6` and the elastic settings back to the values
  // the class starts with.
  static void restoreConstants();

  static double linear(double t);

  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);  // first half while t ≤ 0.5

  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);  // first half while t ≤ 0.5

  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);  // first half while t ≤ 0.5

  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);  // first half while 2t < 1

  static double smoothStepIn(double t);
  static double smoothStepOut(double t);
  static double smoothStepInOut(double t);

  static double smootherStepIn(double t);
  static double smootherStepOut(double t);
  static double smootherStepInOut(double t);

  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);

  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);  // first half while t < 0.5

  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);  // first half while t ≤ 0.5

  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);  // first half while t < 0.5

  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);  // first half while 2t < 1

  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);  // first half while t < 0.5
};

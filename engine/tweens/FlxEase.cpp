#include "engine/tweens/FlxEase.h"

#include "runtime/Reflect.h"

double FlxEase::linear(double t) { return t; }
double FlxEase::quadIn(double t) { return t * t; }
double FlxEase::quadOut(double t) { return (t - 2) * -t; }
double FlxEase::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }

BT_REFLECT(FlxEase, "engine.tweens.FlxEase") {
  c.staticMethod("linear", &FlxEase::linear);
  c.staticMethod("quadIn", &FlxEase::quadIn);
  c.staticMethod("quadOut", &FlxEase::quadOut);
  c.staticMethod("quadInOut", &FlxEase::quadInOut);
}

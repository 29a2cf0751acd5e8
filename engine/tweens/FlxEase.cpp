/*
 * Computes the easing curves from a set of shared, writable constants. The out curves mostly
 * mirror their in curves, and the in-out curves join two half-size pieces at t = 0.5, where both
 * pieces give 0.5. Fixed private copies of the constants supply both the starting values and the
 * reset, so the two cannot drift apart. The table at the end gives scripts the same functions and
 * the same variables, so a constant written there changes the curve for every tween that uses it.
 */
#include "engine/tweens/FlxEase.h"

#include <cmath>
#include <numbers>

#include "runtime/Reflect.h"

// Products are evaluated left to right as the curves are written and powers
// are repeated multiplications, so every result is one fixed double.

namespace {
constexpr double kPi = std::numbers::pi;
// This is 2.75 squared, so the first parabola reaches 1 at x = 1 / 2.75, which is B1.
constexpr double kBounce = 7.5625;
constexpr double kBack = 1.70158;
// Must stay exactly 1 above kBack, or backIn(1) and backOut(0) would miss 1 and 0.
constexpr double kBack1 = 2.70158;  // kBack + 1, as written by the curves

// The bounce curve: four parabolas, each test strict.
double bounce(double x) {
  if (x < FlxEase::B1) return kBounce * x * x;
  if (x < FlxEase::B2) {
    // For x = 0.5, u is about -0.04545 and the result 0.015625 + 0.75 = 0.765625. The added 0.75
    // is fixed while the breakpoints can be written, so moving a breakpoint alone makes the curve
    // jump between pieces.
    const double u = x - FlxEase::B3;
    return kBounce * u * u + 0.75;
  }
  if (x < FlxEase::B4) {
    const double u = x - FlxEase::B5;
    return kBounce * u * u + 0.9375;
  }
  // Also takes NaN and everything from B4 up. At x = 1 it gives 0.015625 + 0.984375 = 1.
  const double u = x - FlxEase::B6;
  return kBounce * u * u + 0.984375;
}

// Phase of elasticIn / elasticOut for the current amplitude and period.
double elasticPhase() {
  // With amplitude 1 the arcsine is a quarter turn, so a period of 0.4 gives a phase of 0.1. An
  // amplitude between -1 and 1 puts the argument outside the arcsine's domain and gives NaN, which
  // FlxTween::update answers by running unshaped.
  return std::asin(1 / FlxEase::ELASTIC_AMPLITUDE) * (FlxEase::ELASTIC_PERIOD / (kPi * 2));
}
}  // namespace

namespace {
constexpr double kPI2 = kPi * 0.5;
constexpr double kEL = kPi * 2 / 0.45;
// In the order B1 to B6: entries 0, 1 and 3 are the breakpoints, entries 2, 4 and 5 the centres of
// the second, third and fourth parabolas.
constexpr double kB[6] = {1 / 2.75, 2 / 2.75, 1.5 / 2.75, 2.5 / 2.75, 2.25 / 2.75, 2.625 / 2.75};
constexpr double kElasticAmplitude = 1;
constexpr double kElasticPeriod = 0.4;
}  // namespace

// Initialised from compile-time constants, so these hold their values before any start-up code in
// other files can call a curve.
double FlxEase::PI2 = kPI2;
double FlxEase::EL = kEL;
double FlxEase::B1 = kB[0];
double FlxEase::B2 = kB[1];
double FlxEase::B3 = kB[2];
double FlxEase::B4 = kB[3];
double FlxEase::B5 = kB[4];
double FlxEase::B6 = kB[5];

// A constant added to the class needs a line here as well as its definition. Running tweens follow
// the reset at their next update.
void FlxEase::restoreConstants() {
  PI2 = kPI2;
  EL = kEL;
  B1 = kB[0];
  B2 = kB[1];
  B3 = kB[2];
  B4 = kB[3];
  B5 = kB[4];
  B6 = kB[5];
  ELASTIC_AMPLITUDE = kElasticAmplitude;
  ELASTIC_PERIOD = kElasticPeriod;
}
double FlxEase::ELASTIC_AMPLITUDE = kElasticAmplitude;
double FlxEase::ELASTIC_PERIOD = kElasticPeriod;

double FlxEase::linear(double t) { return t; }

double FlxEase::quadIn(double t) { return t * t; }
// Equals 1 - (1 - t)², the mirror of quadIn: t = 0.5 gives 0.75 against 0.25.
double FlxEase::quadOut(double t) { return (t - 2) * -t; }
double FlxEase::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }

double FlxEase::cubeIn(double t) { return t * t * t; }
double FlxEase::cubeOut(double t) {
  // u runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it to 0 to 1.
  const double u = t - 1;
  return u * u * u + 1;
}
double FlxEase::cubeInOut(double t) {
  if (t <= 0.5) return t * t * t * 4;
  const double u = t - 1;
  return u * u * u * 4 + 1;
}

double FlxEase::quartIn(double t) { return t * t * t * t; }
double FlxEase::quartOut(double t) {
  const double u = t - 1;
  // An even power loses the sign of u, so it is subtracted from 1 here, where the odd powers are
  // added.
  return 1 - u * u * u * u;
}
double FlxEase::quartInOut(double t) {
  if (t <= 0.5) return t * t * t * t * 8;
  const double u = t * 2 - 2;
  return (1 - u * u * u * u) * 0.5 + 0.5;
}

double FlxEase::quintIn(double t) { return t * t * t * t * t; }
double FlxEase::quintOut(double t) {
  const double u = t - 1;
  return u * u * u * u * u + 1;
}
double FlxEase::quintInOut(double t) {
  const double v = t * 2;
  if (v < 1) return v * v * v * v * v * 0.5;
  const double u = v - 2;
  // At v = 1, u is -1 and this gives (-1 + 2) * 0.5 = 0.5, meeting the first half.
  return (u * u * u * u * u + 2) * 0.5;
}

double FlxEase::smoothStepInOut(double t) { return (3 - 2 * t) * t * t; }
// Stretches the lower half of the in-out curve over the whole range: t = 1 reads it at 0.5 and
// doubles the 0.5 found there. The out curve does the same with the upper half and subtracts 1.
double FlxEase::smoothStepIn(double t) { return 2 * smoothStepInOut(t * 0.5); }
double FlxEase::smoothStepOut(double t) { return 2 * smoothStepInOut(t * 0.5 + 0.5) - 1; }

double FlxEase::smootherStepInOut(double t) { return ((6 * t - 15) * t + 10) * t * t * t; }
double FlxEase::smootherStepIn(double t) { return 2 * smootherStepInOut(t * 0.5); }
double FlxEase::smootherStepOut(double t) { return 2 * smootherStepInOut(t * 0.5 + 0.5) - 1; }

double FlxEase::sineIn(double t) { return 1 - std::cos(t * PI2); }
double FlxEase::sineOut(double t) { return std::sin(t * PI2); }
double FlxEase::sineInOut(double t) { return 0.5 - std::cos(t * kPi) * 0.5; }

double FlxEase::bounceOut(double t) { return bounce(t); }
double FlxEase::bounceIn(double t) { return 1 - bounce(1 - t); }
double FlxEase::bounceInOut(double t) {
  // Each half plays a whole bounce at half height: t = 0.25 gives (1 - bounce(0.5)) * 0.5 =
  // 0.1171875.
  return t < 0.5 ? (1 - bounce(1 - t * 2)) * 0.5 : bounce(t * 2 - 1) * 0.5 + 0.5;
}

// Real only for t from -1 to 1, and circOut for 0 to 2. As an example, t = 0.6 gives 1 - 0.8 =
// 0.2.
double FlxEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double FlxEase::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double FlxEase::circInOut(double t) {
  if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) * -0.5;
  const double u = t * 2 - 2;
  return (std::sqrt(1 - u * u) + 1) * 0.5;
}

double FlxEase::expoIn(double t) { return std::pow(2, (t - 1) * 10); }
// Starts at exactly 0 but ends 2^-10 short of 1.
double FlxEase::expoOut(double t) { return 1 - std::pow(2, t * -10); }
double FlxEase::expoInOut(double t) {
  const double v = t * 2 - 1;
  return t < 0.5 ? std::pow(2, v * 10) * 0.5 : (2 - std::pow(2, v * -10)) * 0.5;
}

// Goes below 0 before it rises, to about -0.1 near t = 0.42, so targets move the wrong way first.
double FlxEase::backIn(double t) { return (t * kBack1 - kBack) * t * t; }
double FlxEase::backOut(double t) {
  const double u = t - 1;
  // The same as 1 - backIn(1 - t), so it overshoots to about 1.1 near t = 0.58.
  return 1 - (u * -kBack1 - kBack) * u * u;
}
double FlxEase::backInOut(double t) {
  const double v = t * 2;
  return v < 1 ? backIn(v) * 0.5 : backOut(v - 1) * 0.5 + 0.5;
}

double FlxEase::elasticIn(double t) {
  const double u = t - 1;
  const double s = elasticPhase();
  // A sine inside an envelope that doubles every tenth of t. The phase puts the sine at -1 /
  // amplitude when t = 1, so the curve ends on 1 for any amplitude that has a phase.
  return -(std::sin((u - s) * (kPi * 2) / ELASTIC_PERIOD) * (std::pow(2, u * 10) * ELASTIC_AMPLITUDE));
}
double FlxEase::elasticOut(double t) {
  const double s = elasticPhase();
  return std::sin((t - s) * (kPi * 2) / ELASTIC_PERIOD) * (std::pow(2, t * -10) * ELASTIC_AMPLITUDE) + 1;
}
double FlxEase::elasticInOut(double t) {
  const double u = t - 0.5;
  // A quarter period is the phase for amplitude 1, so elasticPhase() is not needed. At t = 0.5 the
  // sine is -1 and both halves give 0.5.
  const double w = (u - ELASTIC_PERIOD * 0.25) * (kPi * 2) / ELASTIC_PERIOD;
  if (t < 0.5) return std::sin(w) * std::pow(2, u * 10) * -0.5;
  return std::sin(w) * std::pow(2, u * -10) * 0.5 + 1;
}

// Fields are registered by address, so a write by name reaches the variables the curves read.
BT_REFLECT(FlxEase, "engine.tweens.FlxEase") {
  c.scriptable();
  c.staticField("PI2", &FlxEase::PI2);
  c.staticField("EL", &FlxEase::EL);
  c.staticField("B1", &FlxEase::B1);
  c.staticField("B2", &FlxEase::B2);
  c.staticField("B3", &FlxEase::B3);
  c.staticField("B4", &FlxEase::B4);
  c.staticField("B5", &FlxEase::B5);
  c.staticField("B6", &FlxEase::B6);
  c.staticField("ELASTIC_AMPLITUDE", &FlxEase::ELASTIC_AMPLITUDE);
  c.staticField("ELASTIC_PERIOD", &FlxEase::ELASTIC_PERIOD);
  c.staticMethod("linear", &FlxEase::linear);
  c.staticMethod("quadIn", &FlxEase::quadIn);
  c.staticMethod("quadOut", &FlxEase::quadOut);
  c.staticMethod("quadInOut", &FlxEase::quadInOut);
  c.staticMethod("cubeIn", &FlxEase::cubeIn);
  c.staticMethod("cubeOut", &FlxEase::cubeOut);
  c.staticMethod("cubeInOut", &FlxEase::cubeInOut);
  c.staticMethod("quartIn", &FlxEase::quartIn);
  c.staticMethod("quartOut", &FlxEase::quartOut);
  c.staticMethod("quartInOut", &FlxEase::quartInOut);
  c.staticMethod("quintIn", &FlxEase::quintIn);
  c.staticMethod("quintOut", &FlxEase::quintOut);
  c.staticMethod("quintInOut", &FlxEase::quintInOut);
  c.staticMethod("smoothStepIn", &FlxEase::smoothStepIn);
  c.staticMethod("smoothStepOut", &FlxEase::smoothStepOut);
  c.staticMethod("smoothStepInOut", &FlxEase::smoothStepInOut);
  c.staticMethod("smootherStepIn", &FlxEase::smootherStepIn);
  c.staticMethod("smootherStepOut", &FlxEase::smootherStepOut);
  c.staticMethod("smootherStepInOut", &FlxEase::smootherStepInOut);
  c.staticMethod("sineIn", &FlxEase::sineIn);
  c.staticMethod("sineOut", &FlxEase::sineOut);
  c.staticMethod("sineInOut", &FlxEase::sineInOut);
  c.staticMethod("bounceIn", &FlxEase::bounceIn);
  c.staticMethod("bounceOut", &FlxEase::bounceOut);
  c.staticMethod("bounceInOut", &FlxEase::bounceInOut);
  c.staticMethod("circIn", &FlxEase::circIn);
  c.staticMethod("circOut", &FlxEase::circOut);
  c.staticMethod("circInOut", &FlxEase::circInOut);
  c.staticMethod("expoIn", &FlxEase::expoIn);
  c.staticMethod("expoOut", &FlxEase::expoOut);
  c.staticMethod("expoInOut", &FlxEase::expoInOut);
  c.staticMethod("backIn", &FlxEase::backIn);
  c.staticMethod("backOut", &FlxEase::backOut);
  c.staticMethod("backInOut", &FlxEase::backInOut);
  c.staticMethod("elasticIn", &FlxEase::elasticIn);
  c.staticMethod("elasticOut", &FlxEase::elasticOut);
  c.staticMethod("elasticInOut", &FlxEase::elasticInOut);
}

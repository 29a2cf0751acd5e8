// Easing curves against reference curves written here from the usual
// published definitions of each family (powers, sine, circle, exponential,
// overshoot, bounce, smoothstep, damped sine), at the ends and along a table
// of fractions; the constants by name and the curves as function values.
#include "engine/tweens/FlxEase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/Reflect.h"

namespace {

constexpr double kPi = std::numbers::pi;

// ---- reference curves (written independently of the engine's formulas)

double bounceOutRef(double t) {
  // Since n is d squared, the first arc reaches exactly 1 at t = 1/d. The later arcs are the same
  // parabola centred on 1.5/d, 2.25/d and 2.625/d, raised so that both their ends touch 1, for
  // example 0.25 + 0.75. Neighbouring arcs therefore agree at each breakpoint, and rounding to
  // either side of one does no harm.
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * std::pow(t - 1.5 / d, 2) + 0.75;
  if (t < 2.5 / d) return n * std::pow(t - 2.25 / d, 2) + 0.9375;
  return n * std::pow(t - 2.625 / d, 2) + 0.984375;
}
double backInRef(double t) {
  // c3 must stay c1 + 1, because the curve ends on c3 - c1 = 1. The squared term wins early on and
  // gives the dip below zero: at 0.5 it is 0.3376975 - 0.425395 = -0.0876975.
  const double c1 = 1.70158, c3 = c1 + 1;
  return c3 * std::pow(t, 3) - c1 * std::pow(t, 2);
}
// Equal to 1 - backInRef(1 - t), multiplied out around t - 1, so the dip below 0 becomes an
// overshoot above 1.
double backOutRef(double t) {
  const double c1 = 1.70158, c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
// Hermite smoothstep and Perlin's smootherstep over 0 … 1.
double smoothRef(double x) { return 3 * std::pow(x, 2) - 2 * std::pow(x, 3); }
double smootherRef(double x) { return 6 * std::pow(x, 5) - 15 * std::pow(x, 4) + 10 * std::pow(x, 3); }
// Damped sine of amplitude 1 and period p; its phase puts the wave's zero
// at the end it settles on.
double elasticOutRef(double t, double p = 0.4) {
  // At t = 0 the sine is at -1, so the curve starts on 0. At t = 1 with p = 0.4 the angle is 2.25
  // turns, the sine is 1, and the curve stops at 1 + 2^-10 rather than on 1.
  return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
// The same as 1 - elasticOutRef(1 - t): it ends on 1 and starts 2^-10 below 0.
double elasticInRef(double t, double p = 0.4) {
  return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}
// The in-out curves built from the in curve on the first half and the out
// curve on the second, each squeezed into half the time and half the way.
double inOutRef(const std::function<double(double)>& in, const std::function<double(double)>& out, double t) {
  // The midpoint itself belongs to the out half, giving 0.5 + out(0) / 2. With squares, t = 0.25
  // gives in(0.5) / 2 = 0.125.
  return t < 0.5 ? in(2 * t) / 2 : 0.5 + out(2 * t - 1) / 2;
}

// One row of the comparison table. The name does more than label failures: tests look the engine's
// function up by it and pick out groups of curves by its spelling.
struct Curve {
  const char* name;
  double (*ease)(double);
  // A std::function rather than a plain pointer, because several references are lambdas that
  // capture a power or other curves.
  std::function<double(double)> ref;
};

// Builds a fresh table on each call. The row order matters to the constants test, which expects
// changed curves in this order.
std::vector<Curve> curves() {
  auto powIn = [](int n) { return [n](double t) { return std::pow(t, n); }; };
  auto powOut = [](int n) { return [n](double t) { return 1 - std::pow(1 - t, n); }; };
  // Captures by value, since the returned lambdas outlive both this helper and the call to
  // curves().
  auto powInOut = [=](int n) { return [=](double t) { return inOutRef(powIn(n), powOut(n), t); }; };
  auto sineIn = [](double t) { return 1 - std::cos(t * kPi / 2); };
  auto sineOut = [](double t) { return std::sin(t * kPi / 2); };
  auto circIn = [](double t) { return 1 - std::sqrt(1 - t * t); };
  auto circOut = [](double t) { return std::sqrt(1 - std::pow(t - 1, 2)); };
  auto expoIn = [](double t) { return std::pow(2, 10 * t - 10); };
  auto expoOut = [](double t) { return 1 - std::pow(2, -10 * t); };
  auto bounceIn = [](double t) { return 1 - bounceOutRef(1 - t); };
  // The smoothstep in and out references each stretch one half of the S-curve over the full run:
  // smoothStepIn at 0.5 is 2 * smoothRef(0.25) = 0.3125. The elastic references are wrapped in
  // lambdas because a default argument is lost when a function is called through a pointer.
  return {
      {"linear", &FlxEase::linear, [](double t) { return t; }},
      {"quadIn", &FlxEase::quadIn, powIn(2)},
      {"quadOut", &FlxEase::quadOut, powOut(2)},
      {"quadInOut", &FlxEase::quadInOut, powInOut(2)},
      {"cubeIn", &FlxEase::cubeIn, powIn(3)},
      {"cubeOut", &FlxEase::cubeOut, powOut(3)},
      {"cubeInOut", &FlxEase::cubeInOut, powInOut(3)},
      {"quartIn", &FlxEase::quartIn, powIn(4)},
      {"quartOut", &FlxEase::quartOut, powOut(4)},
      {"quartInOut", &FlxEase::quartInOut, powInOut(4)},
      {"quintIn", &FlxEase::quintIn, powIn(5)},
      {"quintOut", &FlxEase::quintOut, powOut(5)},
      {"quintInOut", &FlxEase::quintInOut, powInOut(5)},
      {"smoothStepIn", &FlxEase::smoothStepIn, [](double t) { return 2 * smoothRef(t / 2); }},
      {"smoothStepOut", &FlxEase::smoothStepOut, [](double t) { return 2 * smoothRef((t + 1) / 2) - 1; }},
      {"smoothStepInOut", &FlxEase::smoothStepInOut, smoothRef},
      {"smootherStepIn", &FlxEase::smootherStepIn, [](double t) { return 2 * smootherRef(t / 2); }},
      {"smootherStepOut", &FlxEase::smootherStepOut, [](double t) { return 2 * smootherRef((t + 1) / 2) - 1; }},
      {"smootherStepInOut", &FlxEase::smootherStepInOut, smootherRef},
      {"sineIn", &FlxEase::sineIn, sineIn},
      {"sineOut", &FlxEase::sineOut, sineOut},
      {"sineInOut", &FlxEase::sineInOut, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
      {"bounceIn", &FlxEase::bounceIn, bounceIn},
      {"bounceOut", &FlxEase::bounceOut, bounceOutRef},
      {"bounceInOut", &FlxEase::bounceInOut, [=](double t) { return inOutRef(bounceIn, bounceOutRef, t); }},
      {"circIn", &FlxEase::circIn, circIn},
      {"circOut", &FlxEase::circOut, circOut},
      {"circInOut", &FlxEase::circInOut, [=](double t) { return inOutRef(circIn, circOut, t); }},
      {"expoIn", &FlxEase::expoIn, expoIn},
      {"expoOut", &FlxEase::expoOut, expoOut},
      {"expoInOut", &FlxEase::expoInOut, [=](double t) { return inOutRef(expoIn, expoOut, t); }},
      {"backIn", &FlxEase::backIn, backInRef},
      {"backOut", &FlxEase::backOut, backOutRef},
      {"backInOut", &FlxEase::backInOut, [](double t) { return inOutRef(backInRef, backOutRef, t); }},
      {"elasticIn", &FlxEase::elasticIn, [](double t) { return elasticInRef(t); }},
      {"elasticOut", &FlxEase::elasticOut, [](double t) { return elasticOutRef(t); }},
      // The in-out elastic wave runs on the half-time scale t − 0.5, not
      // squeezed from the in and out waves.
      {"elasticInOut", &FlxEase::elasticInOut,
       [](double t) {
         // At u = 0 the wave is at -1, so both branches give 0.5 and join. At u = -0.5 and u = 0.5
         // it crosses zero, so this curve meets 0 and 1, unlike elasticIn and elasticOut.
         const double u = t - 0.5, wave = std::sin((u - 0.1) * 2 * kPi / 0.4);
         return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
       }},
  };
}

const Dynamic& easeClass() {
  static const Dynamic cls(&FlxEase::staticClass());
  return cls;
}

TEST(FlxEaseTest, EveryCurveFollowsItsReferenceAcrossTheRun) {
  // The bounce breakpoints (1/2.75 … 2.5/2.75) and both sides of one half.
  const double fractions[] = {0,   0.05, 0.1, 0.2,  0.25,       1 / 2.75, 1.0 / 3, 0.4, 0.45,
                              0.5, 0.55, 0.6, 0.65, 2.0 / 2.75, 0.75,     0.8,     0.9, 2.5 / 2.75, 0.95, 1};
  const auto table = curves();
  // Catches a row dropped from or added to the table, which the loop below would not notice.
  ASSERT_EQ(table.size(), 37u);
  for (const Curve& c : table)
    for (double t : fractions) EXPECT_NEAR(c.ease(t), c.ref(t), 1e-12) << c.name << " at " << t;
}

TEST(FlxEaseTest, EndsMeetZeroAndOneExceptTheExponentialAndElasticCurves) {
  // elasticInOut is left out on purpose, as its wave is zero at both ends. elasticIn and
  // elasticOut each miss at one end only.
  const std::vector<std::string> offEnds = {"expoIn", "expoOut", "expoInOut", "elasticIn", "elasticOut"};
  for (const Curve& c : curves()) {
    if (std::find(offEnds.begin(), offEnds.end(), c.name) != offEnds.end()) continue;
    EXPECT_NEAR(c.ease(0), 0, 1e-15) << c.name;
    EXPECT_NEAR(c.ease(1), 1, 1e-15) << c.name;
  }
  // 2^-10 short of (or past) the end, as an exponential decay of ten halvings leaves it.
  EXPECT_EQ(FlxEase::expoIn(0), 0.0009765625);
  EXPECT_EQ(FlxEase::expoOut(1), 0.9990234375);
  // Half of expoIn's gap, because the first half of the run is squeezed to half the height.
  EXPECT_EQ(FlxEase::expoInOut(0), 0.00048828125);
  EXPECT_NEAR(FlxEase::elasticIn(0), -0.0009765625, 1e-15);
  EXPECT_NEAR(FlxEase::elasticOut(1), 1.0009765625, 1e-15);
  EXPECT_EQ(FlxEase::elasticOut(0), 0);
  EXPECT_EQ(FlxEase::elasticIn(1), 1);
}

TEST(FlxEaseTest, KnownValuesOvershootAndHalfway) {
  // Fixed numbers that do not pass through the reference functions, so an error shared by engine
  // and reference still shows. For example, bounceOut at 0.5 lies on the second arc: 0.015625 +
  // 0.75.
  struct Case {
    double (*ease)(double);
    double t, expected;
  } known[] = {
      {&FlxEase::bounceOut, 0.5, 0.765625},      {&FlxEase::bounceIn, 0.5, 0.234375},
      {&FlxEase::backIn, 0.5, -0.0876975},       {&FlxEase::backOut, 0.5, 1.0876975},
      {&FlxEase::smoothStepIn, 0.5, 0.3125},     {&FlxEase::smoothStepOut, 0.5, 0.6875},
      {&FlxEase::smootherStepIn, 0.5, 0.20703125}, {&FlxEase::quintIn, 0.5, 0.03125},
      {&FlxEase::expoIn, 0.5, 0.03125},          {&FlxEase::elasticOut, 0.25, 1.125},
      {&FlxEase::elasticInOut, 0.25, -0.0625},   {&FlxEase::bounceOut, 0.25, 0.47265625},
      {&FlxEase::quadOut, 0.25, 0.4375},         {&FlxEase::cubeOut, 0.25, 0.578125},
  };
  for (const Case& c : known) EXPECT_NEAR(c.ease(c.t), c.expected, 1e-12) << c.t;
  for (const Curve& c : curves()) {
    if (!std::string(c.name).ends_with("InOut")) continue;
    EXPECT_NEAR(c.ease(0.5), 0.5, 1e-15) << c.name;
  }
  // Overshoot: below 0 early, above 1 late, out of range on both sides.
  EXPECT_LT(FlxEase::backIn(0.2), 0);
  // The in half at 0.1 is backIn(0.2) / 2, about -0.023.
  EXPECT_LT(FlxEase::backInOut(0.1), 0);
  EXPECT_GT(FlxEase::backOut(0.8), 1);
  EXPECT_GT(FlxEase::elasticOut(0.25), 1);
  EXPECT_LT(FlxEase::elasticInOut(0.25), 0);
  EXPECT_GT(FlxEase::elasticInOut(0.75), 1);
  // Outside 0 … 1 the formulas run unclamped; the circle has no value there.
  EXPECT_EQ(FlxEase::quadIn(2), 4);
  EXPECT_EQ(FlxEase::linear(-0.5), -0.5);
  EXPECT_TRUE(std::isnan(FlxEase::circIn(1.5)));
  EXPECT_TRUE(std::isnan(FlxEase::circOut(-0.5)));
  // The in half doubles t, so -0.6 becomes -1.2 and the root is of 1 - 1.44. At -0.5 the root
  // would be of zero, which still has a value.
  EXPECT_TRUE(std::isnan(FlxEase::circInOut(-0.6)));
}

TEST(FlxEaseTest, CurvesAreFunctionValuesByNameAndNullCountsAsZero) {
  for (const Curve& c : curves()) {
    const Dynamic fn = Reflect::field(easeClass(), c.name);
    ASSERT_TRUE(fn.isFunction()) << c.name;
    // The second list holds one null argument; it is not an empty argument list.
    const std::vector<Dynamic> some{0.3}, none{Dynamic()};
    // Exact equality is right here, as both sides run the same engine function.
    EXPECT_EQ(fn.call(some).asNumber(), c.ease(0.3)) << c.name;
    EXPECT_EQ(fn.call(none).asNumber(), c.ease(0)) << c.name;
  }
}

TEST(FlxEaseTest, ConstantsByNameChangeOnlyTheCurvesThatReadThem) {
  const Dynamic& cls = easeClass();
  EXPECT_DOUBLE_EQ(Reflect::field(cls, "PI2").asNumber(), kPi / 2);
  EXPECT_DOUBLE_EQ(Reflect::field(cls, "EL").asNumber(), 2 * kPi / 0.45);
  EXPECT_DOUBLE_EQ(Reflect::field(cls, "B4").asNumber(), 2.5 / 2.75);
  EXPECT_EQ(Reflect::field(cls, "ELASTIC_AMPLITUDE").asNumber(), 1);
  EXPECT_EQ(Reflect::field(cls, "ELASTIC_PERIOD").asNumber(), 0.4);

  const auto table = curves();
  // Puts three samples per curve in one flat list, so curve i fills places 3i to 3i + 2. A changed
  // constant shows only if it moves a curve at one of these fractions.
  auto snapshot = [&] {
    std::vector<double> v;
    for (const Curve& c : table)
      for (double t : {0.2, 0.5, 0.8}) v.push_back(c.ease(t));
    return v;
  };
  // Returns the names of the curves that a new constant value moves. The old value is put back
  // before comparing, so each call starts from the same constants. These are shared by the whole
  // class, and a value left behind would reach later tests.
  auto changedBy = [&](const char* name, double value) {
    const double saved = Reflect::field(cls, name).asNumber();
    const auto before = snapshot();
    Reflect::setField(cls, name, value);
    const auto after = snapshot();
    Reflect::setField(cls, name, saved);
    std::vector<std::string> changed;
    for (size_t i = 0; i < table.size(); ++i)
      if (!std::equal(before.begin() + 3 * i, before.begin() + 3 * i + 3, after.begin() + 3 * i))
        changed.push_back(table[i].name);
    return changed;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(changedBy("PI2", 1.0), (Names{"sineIn", "sineOut"}));
  EXPECT_EQ(changedBy("EL", 3.0), Names{});
  EXPECT_EQ(changedBy("ELASTIC_AMPLITUDE", 2.0), (Names{"elasticIn", "elasticOut"}));
  EXPECT_EQ(changedBy("ELASTIC_PERIOD", 0.3), (Names{"elasticIn", "elasticOut", "elasticInOut"}));
  EXPECT_EQ(changedBy("B1", 0.65), (Names{"bounceIn", "bounceOut", "bounceInOut"}));

  // A wider amplitude swings further: the damped wave of amplitude 2 at t = 0.3.
  Reflect::setField(cls, "ELASTIC_AMPLITUDE", 2.0);
  // The phase that keeps the start at 0 for amplitude 2: 2 * sin(-asin(0.5)) + 1 = 0. At t = 0.3
  // the angle is two thirds of a turn, giving about 0.78, where amplitude 1 gives 1.
  const double s = std::asin(0.5) * 0.4 / (2 * kPi);
  EXPECT_NEAR(FlxEase::elasticOut(0.3), 2 * std::pow(2, -3) * std::sin((0.3 - s) * 2 * kPi / 0.4) + 1, 1e-12);
  // Has to run before the test ends, or elasticIn and elasticOut keep the wider swing; the next
  // check confirms the default curve is back.
  Reflect::setField(cls, "ELASTIC_AMPLITUDE", 1.0);
  EXPECT_NEAR(FlxEase::elasticOut(0.3), elasticOutRef(0.3), 1e-12);
}

}  // namespace

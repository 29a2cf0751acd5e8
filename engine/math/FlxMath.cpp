/*
 * Implements the numeric helpers that are not inline in the header and binds the class for
 * scripts. The integer helpers add and subtract as unsigned values, because signed overflow is
 * undefined in C++ while unsigned arithmetic wraps. An absent optional bound means no limit on
 * that side. The distance functions are header templates, so the bindings pin them to sprites
 * through lambdas that check the object arguments first.
 */
#include "engine/math/FlxMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/FlxSprite.h"
#include "engine/math/FlxAngle.h"
#include "engine/math/FlxRect.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

double FlxMath::roundDecimal(double value, int32_t precision) {
  double mult = 1;
  for (int32_t i = 0; i < precision; ++i) mult *= 10;
  // Adding 0.5 before the floor sends halves upward, also below zero: with precision 0, 2.5
  // becomes 3 and -2.5 becomes -2. A negative precision skips the loop and acts like 0.
  return std::floor(value * mult + 0.5) / mult;
}

// The upper limit is applied last, so it wins if the limits cross: value 5 with min 10 and max 3
// gives 3.
double FlxMath::bound(double value, std::optional<double> min, std::optional<double> max) {
  double lower = (min && value < *min) ? *min : value;
  return (max && lower > *max) ? *max : lower;
}

bool FlxMath::inBounds(double value, std::optional<double> min, std::optional<double> max) {
  return (!min || value >= *min) && (!max || value <= *max);
}

// Testing the low bit works for negative numbers too, where `%` would give -1 for an odd value. A
// fraction is dropped first, so 3.7 counts as odd.
bool FlxMath::isOdd(double n) { return (toInt32(n) & 1) != 0; }
bool FlxMath::isEven(double n) { return (toInt32(n) & 1) == 0; }

// Returns 0 also when either number is NaN, since both comparisons are then false.
int32_t FlxMath::numericComparison(double num1, double num2) {
  if (num1 < num2) return -1;
  if (num1 > num2) return 1;
  return 0;
}

// Clamps the sum into min..max, testing max first: 5 + 7 with max 10 gives 10, and 5 - 7 with min
// 0 gives 0.
int32_t FlxMath::maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min) {
  int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
  if (sum > max) return max;
  if (sum <= min) return min;
  return sum;
}

// Both ends belong to the cycle, so 0..3 has a range of 4: 5 becomes 1 and -1 becomes 3.
int32_t FlxMath::wrap(int32_t value, int32_t min, int32_t max) {
  // 32-bit integer arithmetic that wraps instead of overflowing.
  auto add = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };
  auto sub = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  };
  int32_t range = add(sub(max, min), 1);
  // `%` keeps the sign of its left operand, so a value below min is first lifted by whole ranges.
  // For -5 in 0..3, k is toInt32(5 / 4 + 1) = 2 and the value becomes 3.
  if (value < min && range != 0) {
    int32_t k = toInt32(static_cast<double>(sub(min, value)) / range + 1);
    value = add(value, static_cast<int32_t>(static_cast<uint32_t>(range) * static_cast<uint32_t>(k)));
  }
  if (range == 0) throw Error("Mod by 0 Error.");
  // The 64-bit remainder avoids the overflow that the lowest 32-bit value % -1 would cause.
  int64_t rem = static_cast<int64_t>(sub(value, min)) % static_cast<int64_t>(range);
  return add(min, static_cast<int32_t>(rem));
}

double FlxMath::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Counts the characters after the point in the number's text form, so 3.25 gives 2 and text
// without a point gives 0.
int32_t FlxMath::getDecimals(double n) {
  std::string text = floatToText(n);
  size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int32_t>(text.size() - dot - 1);
}

bool FlxMath::equal(double a, double b, double diff) { return std::fabs(a - b) <= diff; }

// Approximates the sine with a polynomial. `t` measures the angle in half turns, so one full
// period is 2 and the polynomial needs `t` within -1..1.
double FlxMath::fastSin(double n) {
  double t = n * 0.3183098862;
  if (t > 1) {
    // `& -2` clears the low bit, leaving an even number, so whole periods are removed and the sign
    // of the sine is kept: 1.5 becomes -0.5, and 2.5 becomes 0.5.
    t -= toInt32(std::ceil(t)) & -2;
  } else if (t < -1) {
    t += toInt32(std::ceil(-t)) & -2;
  }
  // At t = 0.5 this gives exactly the peak of 1 on paper, and at t = 1 it gives 0. The line below
  // mirrors it for negative `t`.
  if (t > 0) return t * (3.1 + t * (0.5 + t * (-7.2 + t * 3.6)));
  return t * (3.1 - t * (0.5 + t * (7.2 + t * 3.6)));
}

double FlxMath::sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }

// The lowest 32-bit value has no positive counterpart and comes back unchanged.
int32_t FlxMath::absInt(int32_t n) {
  return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n;
}

// Reads `rect` without a null test, so callers must pass a rectangle; the script binding raises an
// error before getting here.
bool FlxMath::pointInFlxRect(double pointX, double pointY, FlxRect* rect) {
  return pointInCoordinates(pointX, pointY, rect->x, rect->y, rect->width, rect->height);
}

BT_REFLECT(FlxMath, "engine.math.FlxMath") {
  c.scriptable();
  c.staticMethod("roundDecimal", &FlxMath::roundDecimal);
  c.staticMethod("bound", &FlxMath::bound);
  c.staticMethod("lerp", &FlxMath::lerp);
  c.staticMethod("inBounds", &FlxMath::inBounds);
  c.staticMethod("isOdd", &FlxMath::isOdd);
  c.staticMethod("isEven", &FlxMath::isEven);
  c.staticMethod("numericComparison", &FlxMath::numericComparison);
  c.staticMethod("maxAdd", &FlxMath::maxAdd);
  c.staticMethod("wrap", &FlxMath::wrap);
  c.staticMethod("remapToRange", &FlxMath::remapToRange);
  c.staticMethod("dotProduct", &FlxMath::dotProduct);
  c.staticMethod("vectorLength", &FlxMath::vectorLength);
  c.staticMethod("pointInCoordinates", &FlxMath::pointInCoordinates);
  c.staticMethod("getDecimals", &FlxMath::getDecimals);
  c.staticMethod("equal", &FlxMath::equal, defaults(FlxMath::EPSILON));
  c.staticMethod("signOf", &FlxMath::signOf);
  c.staticMethod("sameSign", &FlxMath::sameSign);
  c.staticMethod("fastSin", &FlxMath::fastSin);
  c.staticMethod("fastCos", &FlxMath::fastCos);
  c.staticMethod("sinh", &FlxMath::sinh);
  c.staticMethod("maxInt", &FlxMath::maxInt);
  c.staticMethod("minInt", &FlxMath::minInt);
  c.staticMethod("absInt", &FlxMath::absInt);
  // Distances between sprites' origin points, and from a sprite to a point.
  c.staticMethod("distanceBetween", [](Args a) -> Dynamic {
    return FlxMath::distanceBetween(requiredObjectArg<FlxSprite>(a, 0, "FlxMath.distanceBetween"),
                                    requiredObjectArg<FlxSprite>(a, 1, "FlxMath.distanceBetween"));
  });
  // A missing distance reads as 0, which no squared distance is below, so the result is then false
  // unless includeEqual is set and the origins coincide.
  c.staticMethod("isDistanceWithin", [](Args a) -> Dynamic {
    return FlxMath::isDistanceWithin(requiredObjectArg<FlxSprite>(a, 0, "FlxMath.isDistanceWithin"),
                                     requiredObjectArg<FlxSprite>(a, 1, "FlxMath.isDistanceWithin"),
                                     argOr(a, 2, 0.0), argOr(a, 3, false));
  });
  c.staticMethod("distanceToPoint", [](Args a) -> Dynamic {
    return FlxMath::distanceToPoint(requiredObjectArg<FlxSprite>(a, 0, "FlxMath.distanceToPoint"),
                                    requiredObjectArg<FlxPoint>(a, 1, "FlxMath.distanceToPoint"));
  });
  c.staticMethod("isDistanceToPointWithin", [](Args a) -> Dynamic {
    return FlxMath::isDistanceToPointWithin(requiredObjectArg<FlxSprite>(a, 0, "FlxMath.isDistanceToPointWithin"),
                                            requiredObjectArg<FlxPoint>(a, 1, "FlxMath.isDistanceToPointWithin"),
                                            argOr(a, 2, 0.0), argOr(a, 3, false));
  });
  c.staticMethod("pointInFlxRect", [](Args a) -> Dynamic {
    Ref<FlxRect> rect = argOr(a, 2, Ref<FlxRect>());
    if (!rect) throw Error("FlxMath.pointInFlxRect: a rectangle is expected");
    return FlxMath::pointInFlxRect(argOr(a, 0, 0.0), argOr(a, 1, 0.0), rect);
  });
}

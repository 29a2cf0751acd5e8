#pragma once
// Numeric helpers and limits: rounding to decimals, clamping, interpolation,
// integer wrapping, range mapping, point-in-rectangle tests, a fast sine and
// sign helpers; plus the tests and distances that take engine objects.

#include <cstdint>
#include <optional>

#include "runtime/Object.h"

class FlxRect;
class FlxSprite;
class FlxPoint;

class FlxMath {
 public:
  FlxMath() = delete;

  static constexpr double MIN_VALUE_FLOAT = 5e-324;
  static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
  static constexpr int32_t MIN_VALUE_INT = -2147483647;
  static constexpr int32_t MAX_VALUE_INT = 2147483647;
  static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
  static constexpr double EPSILON = 1e-07;

  // Rounding, clamping and mapping.
  static double roundDecimal(double value, int32_t precision);
  static double bound(double value, std::optional<double> min = std::nullopt,
                      std::optional<double> max = std::nullopt);
  static double lerp(double a, double b, double ratio) { return (b - a) * ratio + a; }
  static bool inBounds(double value, std::optional<double> min = std::nullopt,
                       std::optional<double> max = std::nullopt);
  static bool isOdd(double n);
  static bool isEven(double n);
  static int32_t numericComparison(double num1, double num2);
  static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0);
  // Raises "Mod by 0 Error." when max == min - 1.
  static int32_t wrap(int32_t value, int32_t min, int32_t max);
  static double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
    return (stop2 - start2) / (stop1 - start1) * (value - start1) + start2;
  }
  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  static double vectorLength(double dx, double dy);

  // Containment on plain numbers; edges are inside.
  static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                 double rectWidth, double rectHeight) {
    return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
           pointY <= rectY + rectHeight;
  }

  // Others.
  static int32_t getDecimals(double n);
  static bool equal(double a, double b, double diff = EPSILON);
  static int32_t signOf(double n) { return n < 0 ? -1 : 1; }
  static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }
  static double fastSin(double n);
  static double fastCos(double n) { return fastSin(n + 1.570796327); }
  static double sinh(double n);
  static int32_t maxInt(int32_t a, int32_t b) { return a < b ? b : a; }
  static int32_t minInt(int32_t a, int32_t b) { return a > b ? b : a; }
  static int32_t absInt(int32_t n);

  // Tests against engine rectangles. A weak rect is not given back.
  static bool pointInFlxRect(double pointX, double pointY, FlxRect* rect);
  static bool pointInFlxRect(double pointX, double pointY, const Ref<FlxRect>& rect) {
    return pointInFlxRect(pointX, pointY, rect.get());
  }
};

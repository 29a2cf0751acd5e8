#pragma once
// Numeric helpers and limits: rounding to decimals, clamping, interpolation,
// integer wrapping, range mapping, point-in-rectangle tests, a fast sine and
// sign helpers; plus the tests and distances that take engine objects.

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/math/FlxPoint.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxRect;

class FlxMath {
  BT_INTERFACE(FlxMath)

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

  static bool pointInRectangle(double pointX, double pointY, const platform::Rectangle& rect) {
    return pointX >= rect.x && pointX <= rect.right() && pointY >= rect.y && pointY <= rect.bottom();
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

  // Distances between origin points, (x + origin.x, y + origin.y); the plain
  // forms truncate to an integer, the "within" forms compare squares
  // (`<`, or `<=` with includeEqual). Templates over anything with x, y and
  // an origin point (sprites, sprite groups); pointers give `screenX`/`screenY`.
  template <class S>
  static int32_t distanceBetween(const S& spriteA, const S& spriteB) {
    return toInt32(std::sqrt(squaredBetween(spriteA, originX(spriteB), originY(spriteB))));
  }
  template <class S>
  static bool isDistanceWithin(const S& spriteA, const S& spriteB, double distance, bool includeEqual = false) {
    return within(squaredBetween(spriteA, originX(spriteB), originY(spriteB)), distance, includeEqual);
  }
  // A weak target is given back.
  template <class S>
  static int32_t distanceToPoint(const S& sprite, const Ref<FlxPoint>& target) {
    double d2 = squaredBetween(sprite, target->get_x(), target->get_y());
    target->putWeak();
    return toInt32(std::sqrt(d2));
  }
  template <class S>
  static bool isDistanceToPointWithin(const S& sprite, const Ref<FlxPoint>& target, double distance,
                                      bool includeEqual = false) {
    double d2 = squaredBetween(sprite, target->get_x(), target->get_y());
    target->putWeak();
    return within(d2, distance, includeEqual);
  }
  template <class S, class T>
  static int32_t distanceToTouch(const S& sprite, const T& touch) {
    return toInt32(std::sqrt(squaredBetween(sprite, touch->screenX, touch->screenY)));
  }
  template <class S, class T>
  static bool isDistanceToTouchWithin(const S& sprite, const T& touch, double distance, bool includeEqual = false) {
    return within(squaredBetween(sprite, touch->screenX, touch->screenY), distance, includeEqual);
  }

 private:
  template <class S>
  static double originX(const S& s) {
    return s->get_x() + s->origin->get_x();
  }
  template <class S>
  static double originY(const S& s) {
    return s->get_y() + s->origin->get_y();
  }
  template <class S>
  static double squaredBetween(const S& s, double x, double y) {
    const double dx = originX(s) - x, dy = originY(s) - y;
    return dx * dx + dy * dy;
  }
  static bool within(double squared, double distance, bool includeEqual) {
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
  }
};

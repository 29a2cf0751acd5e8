#pragma once
// Angle conversions and directions between sprites, points and pointers.
// Radians unless a name says degrees; 0 points along +x and positive angles
// turn towards +y (clockwise on screen). The sprite forms measure between
// origin points in world space, (x + origin.x, y + origin.y); the pointer
// forms from an object's screen position (its top-left corner on the
// default camera) to the pointer's screen position.
//
// The sprite, object and pointer forms are templates over any type with the
// members they read, so they serve sprites, sprite groups and every pointer.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDirectionFlags.h"
#include "runtime/ReflectDecl.h"

class FlxAngle {
  BT_INTERFACE(FlxAngle)

 public:
  FlxAngle() = delete;

  static double get_TO_DEG() { return 180 / M_PI; }
  static double get_TO_RAD() { return M_PI / 180; }

  static double radiansFromOrigin(double x, double y) { return std::atan2(y, x); }
  static double degreesFromOrigin(double x, double y) { return asDegrees(radiansFromOrigin(x, y)); }
  static double angleFromOrigin(double x, double y, bool asDegrees = false) {
    return choose(radiansFromOrigin(x, y), asDegrees);
  }
  // Brings an angle in degrees into -180..180 (both ends possible).
  static double wrapAngle(double angle) {
    while (angle > 180 || angle < -180) angle += angle > 180 ? -360 : 360;
    return angle;
  }
  static double asDegrees(double radians) { return radians * (180 / M_PI); }
  static double asRadians(double degrees) { return degrees * (M_PI / 180); }

  template <class S>
  static double radiansBetween(const S& spriteA, const S& spriteB) {
    return std::atan2((spriteB->get_y() + spriteB->origin->get_y()) - (spriteA->get_y() + spriteA->origin->get_y()),
                      (spriteB->get_x() + spriteB->origin->get_x()) - (spriteA->get_x() + spriteA->origin->get_x()));
  }
  template <class S>
  static double degreesBetween(const S& spriteA, const S& spriteB) {
    return asDegrees(radiansBetween(spriteA, spriteB));
  }
  template <class S>
  static double angleBetween(const S& spriteA, const S& spriteB, bool asDegrees = false) {
    return choose(radiansBetween(spriteA, spriteB), asDegrees);
  }

  // A weak target is given back.
  template <class S>
  static double radiansBetweenPoint(const S& sprite, const Ref<FlxPoint>& target) {
    double r = std::atan2(target->get_y() - (sprite->get_y() + sprite->origin->get_y()), target->get_x() - (sprite->get_x() + sprite->origin->get_x()));
    target->putWeak();
    return r;
  }
  template <class S>
  static double degreesBetweenPoint(const S& sprite, const Ref<FlxPoint>& target) {
    return asDegrees(radiansBetweenPoint(sprite, target));
  }
  template <class S>
  static double angleBetweenPoint(const S& sprite, const Ref<FlxPoint>& target, bool asDegrees = false) {
    return choose(radiansBetweenPoint(sprite, target), asDegrees);
  }

  // From the object's screen position to a pointer's (`screenX`, `screenY`).
  template <class O, class T>
  static double radiansBetweenTouch(const O& object, const T& touch) {
    Ref<FlxPoint> p = object->getScreenPosition();
    const double px = p->get_x(), py = p->get_y();
    const double sx = touch->screenX, sy = touch->screenY;
    p->put();
    return std::atan2(sy - py, sx - px);
  }
  template <class O, class T>
  static double degreesBetweenTouch(const O& object, const T& touch) {
    return asDegrees(radiansBetweenTouch(object, touch));
  }
  template <class O, class T>
  static double angleBetweenTouch(const O& object, const T& touch, bool asDegrees = false) {
    return choose(radiansBetweenTouch(object, touch), asDegrees);
  }

  static double angleFromFacing(FlxDirectionFlags facing, bool asDegrees = false) {
    double degrees = facing.get_degrees();
    return asDegrees ? degrees : FlxAngle::asRadians(degrees);
  }

  // The point at `radius` and `angle` (degrees) from (0, 0), written into
  // `point` (x first) or into a new pooled point.
  static Ref<FlxPoint> getCartesianCoords(double radius, double angle, const Ref<FlxPoint>& point = nullptr);
  // (radius, angle in degrees) of (x, y), packed into a point.
  static Ref<FlxPoint> getPolarCoords(double x, double y, const Ref<FlxPoint>& point = nullptr);

 private:
  static double choose(double radians, bool asDegrees) { return asDegrees ? FlxAngle::asDegrees(radians) : radians; }
};

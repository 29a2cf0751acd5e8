#pragma once
// Motion: the one-axis velocity rule every moving object applies each
// update step, and helpers that aim an object at a sprite, a point, a
// pointer or an angle by setting its velocity, or its acceleration and
// speed limit. The object forms are templates over any type with the points
// they write (`velocity`, `acceleration`, `maxVelocity`) and the position
// and origin they read.

#include <cmath>
#include <cstdint>

#include "engine/math/FlxAngle.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxDirectionFlags.h"
#include "runtime/Convert.h"
#include "runtime/ReflectDecl.h"

class FlxVelocity {
  BT_INTERFACE(FlxVelocity)

 public:
  FlxVelocity() = delete;

  // Acceleration first; drag only without acceleration (never reversing the
  // velocity); then the limit (0: none), which holds only a moving velocity.
  // Every moving object runs this twice per update: a velocity within its
  // limit costs one comparison with the limit and nothing more.
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
      velocity += acceleration * elapsed;
    } else if (drag != 0) {
      const double d = drag * elapsed;
      if (velocity - d > 0)
        velocity -= d;
      else if (velocity + d < 0)
        velocity += d;
      else
        velocity = 0;
    }
    if (!(std::fabs(velocity) <= max) && velocity != 0 && max != 0) {
      if (velocity > max)
        velocity = max;
      else if (velocity < -max)
        velocity = -max;
    }
    return velocity;
  }

  template <class S>
  static void moveTowardsObject(const S& source, const S& dest, double speed = 60, int32_t maxTime = 0) {
    const double a = FlxAngle::radiansBetween(source, dest);
    move(source, a, speed, maxTime, dest->get_x() + dest->origin->get_x(), dest->get_y() + dest->origin->get_y());
  }
  template <class S>
  static void moveTowardsPoint(const S& source, const Ref<FlxPoint>& target, double speed = 60, int32_t maxTime = 0) {
    const double tx = target->get_x(), ty = target->get_y();
    const double a = std::atan2(ty - (source->get_y() + source->origin->get_y()), tx - (source->get_x() + source->origin->get_x()));
    move(source, a, speed, maxTime, tx, ty);
    target->putWeak();
  }
  template <class S, class T>
  static void moveTowardsTouch(const S& source, const T& touch, double speed = 60, int32_t maxTime = 0) {
    const double a = FlxAngle::radiansBetweenTouch(source, touch);
    move(source, a, speed, maxTime, touch->screenX, touch->screenY);
  }

  template <class S>
  static void accelerateTowardsObject(const S& source, const S& dest, double acceleration, double maxSpeed) {
    accelerateFromAngle(source, FlxAngle::radiansBetween(source, dest), acceleration, maxSpeed);
  }
  template <class S>
  static void accelerateTowardsPoint(const S& source, const Ref<FlxPoint>& target, double acceleration,
                                     double maxSpeed) {
    const double a =
        std::atan2(target->get_y() - (source->get_y() + source->origin->get_y()), target->get_x() - (source->get_x() + source->origin->get_x()));
    accelerateFromAngle(source, a, acceleration, maxSpeed);
    target->putWeak();
  }
  template <class S, class T>
  static void accelerateTowardsTouch(const S& source, const T& touch, double acceleration, double maxSpeed) {
    accelerateFromAngle(source, FlxAngle::radiansBetweenTouch(source, touch), acceleration, maxSpeed);
  }
  template <class S>
  static void accelerateFromAngle(const S& source, double radians, double acceleration, double maxSpeed,
                                  bool resetVelocity = true) {
    const double sinA = std::sin(radians), cosA = std::cos(radians);
    if (resetVelocity) source->velocity->set(0, 0);
    source->acceleration->set(cosA * acceleration, sinA * acceleration);
    source->maxVelocity->set(std::fabs(cosA * maxSpeed), std::fabs(sinA * maxSpeed));
  }

  // New pooled points.
  static Ref<FlxPoint> velocityFromAngle(double angle, double speed) {
    const double a = angle * M_PI / 180;
    return FlxPoint::get(std::cos(a) * speed, std::sin(a) * speed);
  }
  template <class S>
  static Ref<FlxPoint> velocityFromFacing(const S& parent, double speed) {
    const double a = M_PI / 180 * FlxDirectionFlags(parent->get_facing()).get_degrees();
    Ref<FlxPoint> p = FlxPoint::get();
    p->setPolarRadians(speed, a);
    return p;
  }

 private:
  template <class S>
  static void move(const S& source, double radians, double speed, int32_t maxTime, double targetX, double targetY) {
    if (maxTime > 0) {
      const double dx = targetX - (source->get_x() + source->origin->get_x());
      const double dy = targetY - (source->get_y() + source->origin->get_y());
      const int32_t distance = toInt32(std::sqrt(dx * dx + dy * dy));
      speed = toInt32(distance / (maxTime / 1000.0));
    }
    source->velocity->set_x(std::cos(radians) * speed);
    source->velocity->set_y(std::sin(radians) * speed);
  }
};

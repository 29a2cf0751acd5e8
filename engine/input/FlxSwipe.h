#pragma once
// One press and release of a pointer (a mouse button or a touch): where it
// went down and came up and how long it was held, with the distance, angle
// and duration computed on every read. Made by the pointer in the update
// step in which it is seen just released and listed in `FlxG.swipes` for the
// rest of that step only; the game loop empties the list (without destroying
// anything) at the end of the step.
//
// The swipe keeps points of its own, outside the pool, holding the values of
// the points it was made with: a later press of the same pointer, or the
// pool handing the pointer's points out again, never moves a swipe already
// made.

#include <cstdint>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;

class FlxSwipe : public Object {
  BT_CLASS(FlxSwipe, Object)

 public:
  // Copies both points ((0, 0) for a null one); the end time is the game's
  // tick count now.
  FlxSwipe(int32_t ID, const Ref<FlxPoint>& startPosition, const Ref<FlxPoint>& endPosition,
           int32_t startTimeInTicks);

  // Not changed after construction (read only by name).
  int32_t ID;
  Ref<FlxPoint> startPosition;
  Ref<FlxPoint> endPosition;

  // In screen pixels.
  double get_distance() const;
  // atan2 from start to end: 0 rightwards, pi/2 downwards (screen y grows
  // down), from -pi to pi.
  double get_radians() const;
  double get_degrees() const;
  double get_angle() const { return get_degrees(); }
  // Seconds between the press and the release.
  double get_duration() const;

  int32_t _startTimeInTicks() const { return startTimeInTicks_; }
  int32_t _endTimeInTicks() const { return endTimeInTicks_; }

  std::string toString() const override;

 private:
  int32_t startTimeInTicks_;
  int32_t endTimeInTicks_;
};

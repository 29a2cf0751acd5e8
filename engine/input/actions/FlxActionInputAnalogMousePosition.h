#pragma once
// The mouse's position as an analog input: the values are the absolute
// mouse coordinates, and an axis counts as moving in an update where its
// coordinate changed.

#include "engine/input/actions/FlxActionInputAnalog.h"

class FlxActionInputAnalogMousePosition : public FlxActionInputAnalog {
 public:
  FlxActionInputAnalogMousePosition(int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER)
      : FlxActionInputAnalog(FlxInputDevice::MOUSE, -1, trigger, axis) {}

  // Feeds the mouse position (no mouse: the stored one, so no motion).
  void update() override;
  // Moving: the coordinate differs from the stored one (a NaN always does).
  void updateValues(double x, double y) override;
};

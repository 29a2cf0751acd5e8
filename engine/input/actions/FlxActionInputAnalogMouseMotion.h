#pragma once
// The mouse's motion as an analog input: each update feeds the mouse
// position; the values are the movement since the previous update in units
// of `pixelsPerUnit` pixels, 0 where smaller than `deadZone`. The first
// update measures from (0, 0).

#include "engine/input/actions/FlxActionInputAnalog.h"

class FlxActionInputAnalogMouseMotion : public FlxActionInputAnalog {
 public:
  double lastX = 0;
  double lastY = 0;
  // At least 1.
  int32_t pixelsPerUnit;
  double deadZone;
  bool invertX;
  bool invertY;

  // Note the order: `invertY` before `invertX`.
  FlxActionInputAnalogMouseMotion(int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER,
                                  int32_t pixelsPerUnit = 10, double deadZone = 0.1, bool invertY = false,
                                  bool invertX = false);

  // Feeds the mouse position (no mouse: the last position, so no motion).
  void update() override;
  // Feeds one new position: the motion from the last one becomes the values.
  void updateXYPosition(double x, double y);
};

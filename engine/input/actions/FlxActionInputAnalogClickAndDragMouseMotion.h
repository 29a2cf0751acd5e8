#pragma once
// The mouse's motion counted only while a mouse button is held. The
// position is followed also while the button is up, so pressing it reports
// no jump.

#include "engine/input/actions/FlxActionInputAnalogMouseMotion.h"

class FlxActionInputAnalogClickAndDragMouseMotion : public FlxActionInputAnalogMouseMotion {
 public:
  // -1 left, -2 middle, -3 right; any other value never drags.
  int32_t button;

  FlxActionInputAnalogClickAndDragMouseMotion(int32_t button, int32_t trigger,
                                              int32_t axis = FlxInputAxis::AXIS_EITHER, int32_t pixelsPerUnit = 10,
                                              double deadZone = 0.1, bool invertY = false, bool invertX = false)
      : FlxActionInputAnalogMouseMotion(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX), button(button) {}

  // The values while the button is down, else (0, 0).
  void updateValues(double x, double y) override;
};

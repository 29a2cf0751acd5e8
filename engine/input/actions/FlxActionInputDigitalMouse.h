#pragma once
// A mouse button as an action input: reads the mouse's button (`FlxG.mouse`)
// when checked. `inputID` is the button id: -1 left, -2 middle, -3 right;
// any other id, or no mouse, is never triggered.

#include "engine/input/actions/FlxActionInputDigital.h"

class FlxMouseButton;

class FlxActionInputDigitalMouse : public FlxActionInputDigital {
 public:
  FlxActionInputDigitalMouse(int32_t button, int32_t trigger)
      : FlxActionInputDigital(FlxInputDevice::MOUSE, button, trigger) {}

  bool check(FlxAction* action) override;

  // The mouse's button for a button id (-1 left, -2 middle, -3 right); null
  // for any other id or without a mouse.
  static FlxMouseButton* buttonById(int32_t button);
};

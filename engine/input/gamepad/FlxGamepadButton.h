#pragma once
// The state of one raw input of a gamepad (button or axis alike): the
// four-state input machine, whose ID is the raw id, plus the latest reading
// of the device control with that raw id.

#include "engine/input/FlxInput.h"

class FlxGamepadButton : public FlxInput {
  BT_CLASS(FlxGamepadButton, FlxInput)

 public:
  explicit FlxGamepadButton(int32_t ID = 0) : FlxInput(ID) {}

  // 0 until the gamepad's update first writes it; kept by `reset`.
  double value = 0;
};

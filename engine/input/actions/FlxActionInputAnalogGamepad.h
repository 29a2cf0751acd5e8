#pragma once
// A gamepad stick, trigger, pointer axis or directional pad as an analog
// input. Each update reads the chosen gamepad (`deviceID`: a gamepad id or
// `FIRST_ACTIVE`; no gamepad reads (0, 0)); `ALL`, and input ids other than
// the triggers, sticks, pointer axes and `DPAD`, leave the input as it is.
// Dead zones are the gamepad's.

#include "engine/input/actions/FlxActionInputAnalog.h"

class FlxActionInputAnalogGamepad : public FlxActionInputAnalog {
 public:
  FlxActionInputAnalogGamepad(int32_t inputID, int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER,
                              int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE)
      : FlxActionInputAnalog(FlxInputDevice::GAMEPAD, inputID, trigger, axis, deviceID) {}

  void update() override;
};

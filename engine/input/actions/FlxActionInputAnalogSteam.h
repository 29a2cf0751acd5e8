#pragma once
// An analog action of the controller service as an action input. Nothing
// feeds it values (the service reports no analog data), so it keeps its
// start values and states.

#include "engine/input/actions/FlxActionInputAnalog.h"

class FlxActionInputAnalogSteam : public FlxActionInputAnalog {
 public:
  // `deviceID`: a controller handle, or `ALL`.
  FlxActionInputAnalogSteam(int32_t actionHandle, int32_t trigger, int32_t axis = FlxInputAxis::AXIS_EITHER,
                            int32_t deviceID = FlxInputDeviceID::ALL)
      : FlxActionInputAnalog(FlxInputDevice::STEAM_CONTROLLER, actionHandle, trigger, axis, deviceID) {}
};

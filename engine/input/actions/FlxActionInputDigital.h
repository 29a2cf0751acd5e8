#pragma once
// The base of the digital action inputs: on/off states only. Its own
// `check` is false; the inputs per device override it.

#include "engine/input/actions/FlxActionInput.h"

class FlxActionInputDigital : public FlxActionInput {
 public:
  FlxActionInputDigital(FlxInputDevice device, int32_t inputID, int32_t trigger,
                        int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE)
      : FlxActionInput(FlxInputType::DIGITAL, device, inputID, trigger, deviceID) {}
};

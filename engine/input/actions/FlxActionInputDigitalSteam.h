#pragma once
// A digital action of the controller service (`FlxSteamController`) as an
// action input: each update presses its own input while the service reports
// the action available and on for the controller. Without a service it is
// never on.

#include "engine/input/actions/FlxActionInputDigital.h"
#include "runtime/Object.h"

class FlxInput;

class FlxActionInputDigitalSteam : public FlxActionInputDigital {
 public:
  // The action's state as the service reported it, id = the action handle.
  Ref<FlxInput> steamInput;

  // `deviceID`: a controller handle, or `FIRST_ACTIVE` for the service's
  // first active controller.
  FlxActionInputDigitalSteam(int32_t actionHandle, int32_t trigger,
                             int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE);
  ~FlxActionInputDigitalSteam() override;

  void update() override;
  // `RELEASED` counts while the action is off, including the update in
  // which it went off, as for every other digital input.
  bool check(FlxAction* action) override;
  // Whether the action is available and on for that controller
  // (`FIRST_ACTIVE`: the first active one).
  bool getSteamControllerData(int32_t controllerHandle) const;
};

/*
 * Polls a digital action of the controller service in `update` and mirrors it into `steamInput`,
 * which supplies the just states that `check` compares.
 */
#include "engine/input/actions/FlxActionInputDigitalSteam.h"

#include "engine/input/FlxInput.h"
#include "engine/input/actions/FlxSteamController.h"

FlxActionInputDigitalSteam::FlxActionInputDigitalSteam(int32_t actionHandle, int32_t trigger, int32_t deviceID)
    : FlxActionInputDigital(FlxInputDevice::STEAM_CONTROLLER, actionHandle, trigger, deviceID),
      steamInput(make<FlxInput>(actionHandle)) {}

FlxActionInputDigitalSteam::~FlxActionInputDigitalSteam() = default;

bool FlxActionInputDigitalSteam::getSteamControllerData(int32_t controllerHandle) const {
  // Resolved anew on each poll, so the input follows whichever controller is first active at that
  // time.
  if (controllerHandle == FlxInputDeviceID::FIRST_ACTIVE) controllerHandle = FlxSteamController::getFirstActiveHandle();
  Ref<DigitalActionData> data = FlxSteamController::getDigitalActionData(controllerHandle, inputID);
  // Missing data, an inactive action and an action that is off all read as up, so losing the
  // controller releases the input.
  return data && data->bActive && data->bState;
}

void FlxActionInputDigitalSteam::update() {
  if (getSteamControllerData(deviceID))
    steamInput->press();
  else
    steamInput->release();
}

bool FlxActionInputDigitalSteam::check(FlxAction*) { return compareState(trigger, steamInput->current); }

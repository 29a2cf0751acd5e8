#include "engine/input/actions/FlxActionInputDigitalGamepad.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInput.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"

FlxActionInputDigitalGamepad::FlxActionInputDigitalGamepad(int32_t inputID, int32_t trigger, int32_t deviceID)
    : FlxActionInputDigital(FlxInputDevice::GAMEPAD, inputID, trigger, deviceID), input(make<FlxInput>(inputID)) {}

FlxActionInputDigitalGamepad::~FlxActionInputDigitalGamepad() = default;

FlxGamepad* FlxActionInputDigitalGamepad::chooseGamepad(int32_t deviceID) {
  FlxGamepadManager* gamepads = FlxG::gamepads.get();
  if (!gamepads) return nullptr;
  if (deviceID == FlxInputDeviceID::FIRST_ACTIVE) return gamepads->getFirstActiveGamepad();
  return deviceID >= 0 ? gamepads->getByID(deviceID) : nullptr;
}

void FlxActionInputDigitalGamepad::update() {
  if (deviceID == FlxInputDeviceID::ALL) {
    FlxGamepadManager* gamepads = FlxG::gamepads.get();
    if (gamepads && (gamepads->anyHasState(inputID, FlxInputState::PRESSED) ||
                     gamepads->anyHasState(inputID, FlxInputState::JUST_PRESSED)))
      input->press();
    else
      input->release();
    return;
  }
  // Held while the gamepad is examined: nothing below may free it.
  Ref<FlxGamepad> gamepad(chooseGamepad(deviceID));
  if (!gamepad) {
    // No gamepad holds anything: a pad pulled out while a button was held
    // reads released from here on, whichever way it was chosen.
    input->release();
    return;
  }
  if (inputID == FlxGamepadInputID::ANY && trigger == FlxInputState::RELEASED) {
    if (gamepad->released && gamepad->released->get_ANY())
      input->release();
    else
      input->press();
    return;
  }
  // `ANY`: any button; `NONE`: no button; else the model's button for the id.
  if (gamepad->checkStatus(inputID, FlxInputState::PRESSED) ||
      gamepad->checkStatus(inputID, FlxInputState::JUST_PRESSED))
    input->press();
  else
    input->release();
}

bool FlxActionInputDigitalGamepad::check(FlxAction*) { return compareState(trigger, input->current); }

std::string FlxActionInputDigitalGamepad::toString() const {
  return "FlxActionInputDigitalGamepad{inputID:" + std::to_string(inputID) + ",trigger:" + std::to_string(trigger) +
         ",deviceID:" + std::to_string(deviceID) + ",device:" + ::toString(device) + ",type:" + ::toString(type) +
         "}";
}

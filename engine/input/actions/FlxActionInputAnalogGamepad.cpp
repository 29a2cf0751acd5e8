/*
 * Reads one gamepad source per update and feeds it to the analog base as an x and y pair. The
 * gamepad is picked by the same `chooseGamepad` the digital gamepad input uses, and `inputID`
 * decides how the pair is formed: one axis, a stick, or four buttons.
 */
#include "engine/input/actions/FlxActionInputAnalogGamepad.h"

#include "engine/input/FlxInputState.h"
#include "engine/input/actions/FlxActionInputDigitalGamepad.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

namespace {
// A directional-pad button the model maps is down.
bool dpadDown(const FlxGamepad& gamepad, int32_t inputID) {
  return gamepad.checkStatus(inputID, FlxInputState::PRESSED);
}
}  // namespace

void FlxActionInputAnalogGamepad::update() {
  // Returning before `updateValues` keeps the old values and states; unlike a missing gamepad,
  // this does not release them.
  if (deviceID == FlxInputDeviceID::ALL) return;
  Ref<FlxGamepad> gamepad(FlxActionInputDigitalGamepad::chooseGamepad(deviceID));
  if (!gamepad) {
    // Zeros release both axes, so a stick that was tilted when its gamepad went away reads as
    // stopped.
    updateValues(0, 0);
    return;
  }
  switch (inputID) {
    case FlxGamepadInputID::LEFT_TRIGGER:
    case FlxGamepadInputID::RIGHT_TRIGGER:
    case FlxGamepadInputID::POINTER_X:
    case FlxGamepadInputID::POINTER_Y:
      // A single-axis source travels in x with y at 0, so watching `AXIS_Y` or `AXIS_BOTH` for a
      // press gets no result from it.
      updateValues(gamepad->getAxis(inputID), 0);
      break;
    case FlxGamepadInputID::LEFT_ANALOG_STICK:
    case FlxGamepadInputID::RIGHT_ANALOG_STICK: {
      const FlxGamepadAnalogStick* stick = gamepad->mapping ? gamepad->mapping->getAnalogStick(inputID) : nullptr;
      updateValues(stick ? gamepad->getAnalogXAxisValue(stick) : 0, stick ? gamepad->getAnalogYAxisValue(stick) : 0);
      break;
    }
    case FlxGamepadInputID::DPAD: {
      // Left wins over right and up over down when both are held.
      const double dx = dpadDown(*gamepad, FlxGamepadInputID::DPAD_LEFT)    ? -1
                        : dpadDown(*gamepad, FlxGamepadInputID::DPAD_RIGHT) ? 1
                                                                            : 0;
      // Up is negative. Holding left, right and down together gives (-1, 1).
      const double dy = dpadDown(*gamepad, FlxGamepadInputID::DPAD_UP)     ? -1
                        : dpadDown(*gamepad, FlxGamepadInputID::DPAD_DOWN) ? 1
                                                                           : 0;
      updateValues(dx, dy);
      break;
    }
    default:
      break;
  }
}

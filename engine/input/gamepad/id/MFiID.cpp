/*
 * Builds the MFi sticks, whose digital ids 21 to 28 follow directly after DPAD_RIGHT at 20, and
 * registers the table.
 */
#include "engine/input/gamepad/id/MFiID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& MFiID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 21);
  return s;
}

Ref<FlxGamepadAnalogStick>& MFiID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 25);
  return s;
}

BT_REFLECT(MFiID, "engine.input.gamepad.id.MFiID") { c.scriptable(); bindPadID(c); }

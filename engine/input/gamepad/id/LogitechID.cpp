/*
 * Builds the Logitech sticks, with digital ids 24 to 27 and 28 to 31, and registers the shared
 * rows by name.
 */
#include "engine/input/gamepad/id/LogitechID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& LogitechID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 24);
  return s;
}

Ref<FlxGamepadAnalogStick>& LogitechID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 28);
  return s;
}

BT_REFLECT(LogitechID, "engine.input.gamepad.id.LogitechID") { c.scriptable(); bindPadID(c); }

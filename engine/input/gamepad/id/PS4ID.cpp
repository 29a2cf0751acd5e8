/*
 * Builds the PS4 sticks, with digital ids 22 to 25 and 26 to 29, and registers the standard rows
 * by name.
 */
#include "engine/input/gamepad/id/PS4ID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& PS4ID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 22);
  return s;
}

Ref<FlxGamepadAnalogStick>& PS4ID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 26);
  return s;
}

BT_REFLECT(PS4ID, "engine.input.gamepad.id.PS4ID") { c.scriptable(); bindPadID(c); }

/*
 * Builds the OUYA sticks, digital ids 23 to 30, and registers the table, from which BACK and START
 * are left out.
 */
#include "engine/input/gamepad/id/OUYAID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& OUYAID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 23);
  return s;
}

Ref<FlxGamepadAnalogStick>& OUYAID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 27);
  return s;
}

BT_REFLECT(OUYAID, "engine.input.gamepad.id.OUYAID") { c.scriptable(); bindPadID(c); }

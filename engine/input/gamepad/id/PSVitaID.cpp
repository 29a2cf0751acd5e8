/*
 * Builds the Vita sticks, digital ids 21 to 28, and registers the table without stick clicks,
 * guide or triggers.
 */
#include "engine/input/gamepad/id/PSVitaID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& PSVitaID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 21);
  return s;
}

Ref<FlxGamepadAnalogStick>& PSVitaID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 25);
  return s;
}

BT_REFLECT(PSVitaID, "engine.input.gamepad.id.PSVitaID") { c.scriptable(); bindPadID(c); }

#include "engine/input/gamepad/id/XInputID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& XInputID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 21);
  return s;
}

Ref<FlxGamepadAnalogStick>& XInputID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 25);
  return s;
}

BT_REFLECT(XInputID, "engine.input.gamepad.id.XInputID") { c.scriptable(); bindPadID(c); }

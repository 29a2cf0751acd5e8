#include "engine/input/gamepad/id/SwitchProID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& SwitchProID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 22);
  return s;
}

Ref<FlxGamepadAnalogStick>& SwitchProID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(2, 3, 26);
  return s;
}

BT_REFLECT(SwitchProID, "engine.input.gamepad.id.SwitchProID") { c.scriptable(); bindPadID(c); }

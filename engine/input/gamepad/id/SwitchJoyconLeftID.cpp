#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& SwitchJoyconLeftID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 22);
  return s;
}

BT_REFLECT(SwitchJoyconLeftID, "engine.input.gamepad.id.SwitchJoyconLeftID") { c.scriptable(); bindPadID(c); }

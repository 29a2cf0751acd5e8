#include "engine/input/gamepad/id/SwitchJoyconRightID.h"

#include "engine/input/gamepad/id/PadIDTable.h"

Ref<FlxGamepadAnalogStick>& SwitchJoyconRightID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> s = stick(0, 1, 22);
  return s;
}

BT_REFLECT(SwitchJoyconRightID, "engine.input.gamepad.id.SwitchJoyconRightID") { c.scriptable(); bindPadID(c); }

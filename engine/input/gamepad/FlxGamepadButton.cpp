/*
 * Exposes the button to reflection, constructed from one integer raw id.
 */
#include "engine/input/gamepad/FlxGamepadButton.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxGamepadButton, "engine.input.gamepad.FlxGamepadButton") {
  c.scriptable();
  c.ctor<int32_t>();
  c.field("value", &FlxGamepadButton::value);
}

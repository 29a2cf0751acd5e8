/*
 * Registers the three mode names for reflection, in the enumerators' order.
 */
#include "engine/input/gamepad/FlxAnalogToDigitalMode.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxAnalogToDigitalMode, "engine.input.gamepad.FlxAnalogToDigitalMode") {
  e.values({"BOTH", "ONLY_DIGITAL", "ONLY_ANALOG"});
}

/*
 * Registers the names in enumerator order, so CIRCULAR is 1.
 */
#include "engine/input/gamepad/FlxGamepadDeadZoneMode.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxGamepadDeadZoneMode, "engine.input.gamepad.FlxGamepadDeadZoneMode") {
  e.values({"INDEPENDENT_AXES", "CIRCULAR"});
}

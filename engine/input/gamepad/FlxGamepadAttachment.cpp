/*
 * Registers the names in enumerator order, so index 2 is NONE.
 */
#include "engine/input/gamepad/FlxGamepadAttachment.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxGamepadAttachment, "engine.input.gamepad.FlxGamepadAttachment") {
  e.values({"WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER", "NONE"});
}

/*
 * Registers the model names for reflection; they must keep the enum's order, because a value is
 * its index.
 */
#include "engine/input/gamepad/FlxGamepadModel.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxGamepadModel, "engine.input.gamepad.FlxGamepadModel") {
  e.values({"LOGITECH", "OUYA", "PS4", "PSVITA", "XINPUT", "MAYFLASH_WII_REMOTE", "WII_REMOTE", "MFI", "SWITCH_PRO",
            "SWITCH_JOYCON_LEFT", "SWITCH_JOYCON_RIGHT", "UNKNOWN"});
}

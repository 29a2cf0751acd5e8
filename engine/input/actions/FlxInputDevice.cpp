/*
 * Registers the device names for reflection and reads them back by index to give a value's text.
 */
#include "engine/input/actions/FlxInputDevice.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxInputDevice, "engine.input.actions.FlxInputDevice") {
  // The order must match the enumerators, because `toString` looks a name up by the value's
  // number.
  e.values({"UNKNOWN", "MOUSE", "MOUSE_WHEEL", "KEYBOARD", "GAMEPAD", "STEAM_CONTROLLER", "IFLXINPUT_OBJECT", "OTHER",
            "ANDROID", "ALL", "NONE"});
}

std::string toString(FlxInputDevice device) {
  // The null pointer carries only the enum's type; no object is read through it.
  return btEnumOf(static_cast<FlxInputDevice*>(nullptr)).valueName(static_cast<int32_t>(device));
}

#pragma once
// The extension plugged into a controller; only the Wii remote mappings
// read it (NONE is every mapping's default).
// Values are shared singletons compared by identity; the C++ value is the
// index, and the text form is "FlxGamepadAttachment." and the value's name.

#include "runtime/ReflectDecl.h"

enum class FlxGamepadAttachment { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };
BT_ENUM(FlxGamepadAttachment);

#pragma once
// How a gamepad cuts stick readings against its dead zone: each axis on its
// own, or by the length of the stick's (x, y) vector.
// Values are shared singletons compared by identity; the C++ value is the
// index, and the text form is "FlxGamepadDeadZoneMode." and the value's name.

#include "runtime/ReflectDecl.h"

enum class FlxGamepadDeadZoneMode { INDEPENDENT_AXES, CIRCULAR };
BT_ENUM(FlxGamepadDeadZoneMode);

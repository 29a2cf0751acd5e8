#pragma once
// Whether an analog stick also presses its four digital direction buttons
// (BOTH, the default, and ONLY_DIGITAL) or only reports values.
// Values are shared singletons compared by identity; the C++ value is the
// index, and the text form is "FlxAnalogToDigitalMode." and the value's name.

#include "runtime/ReflectDecl.h"

enum class FlxAnalogToDigitalMode { BOTH, ONLY_DIGITAL, ONLY_ANALOG };
BT_ENUM(FlxAnalogToDigitalMode);

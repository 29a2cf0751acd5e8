#pragma once
// Whether an action or action input reports on/off states only (`DIGITAL`)
// or also two axis values (`ANALOG`); the value is its index.

#include <string>

#include "runtime/ReflectDecl.h"

enum class FlxInputType { DIGITAL, ANALOG };
BT_ENUM(FlxInputType);

// The value's bare name ("DIGITAL").
std::string toString(FlxInputType type);

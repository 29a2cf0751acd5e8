#pragma once
// Vertical alignment; the value is its index.

#include "runtime/ReflectDecl.h"

enum class FlxVerticalAlign { TOP, CENTER, BOTTOM };
BT_ENUM(FlxVerticalAlign);

#pragma once
// Horizontal alignment; the value is its index.

#include "runtime/ReflectDecl.h"

enum class FlxHorizontalAlign { LEFT, CENTER, RIGHT };
BT_ENUM(FlxHorizontalAlign);

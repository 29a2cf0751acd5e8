#pragma once
// How a tile map turns its non-empty tiles into shapes when it loads:
// not at all, 16 shapes from the four sides, the same with interior
// corners, or 47 shapes from the four sides and the four corners.

#include <cstdint>

#include "runtime/ReflectDecl.h"

enum class FlxTilemapAutoTiling : int32_t { OFF, AUTO, ALT, FULL };
BT_ENUM(FlxTilemapAutoTiling);

#pragma once
// Colours and sizes for drawing a path: its line, its nodes and the markers
// of its first and last node. Nothing draws paths; the record keeps the
// engine's defaults for code that reads them.

#include <cstdint>

#include "engine/util/FlxColor.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPathDrawData : public Object {
  BT_CLASS(FlxPathDrawData, Object)

 public:
  FlxColor lineColor = FlxColor::WHITE;
  FlxColor nodeColor = FlxColor::WHITE;
  FlxColor startColor = FlxColor::GREEN;
  FlxColor endColor = FlxColor::RED;
  int32_t lineSize = 1;
  int32_t nodeSize = 3;
  int32_t startSize = 5;
  int32_t endSize = 5;

  FlxPathDrawData(FlxColor lineColor = FlxColor::WHITE, FlxColor nodeColor = FlxColor::WHITE,
                  FlxColor startColor = FlxColor::GREEN, FlxColor endColor = FlxColor::RED, int32_t lineSize = 1,
                  int32_t nodeSize = 3, int32_t startSize = 5, int32_t endSize = 5);
};

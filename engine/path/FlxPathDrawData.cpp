/*
 * Builds the record of path colours and sizes and publishes it by name, so that reflective callers
 * can construct one and reach its fields.
 */
#include "engine/path/FlxPathDrawData.h"

#include "runtime/Reflect.h"

FlxPathDrawData::FlxPathDrawData(FlxColor line, FlxColor node, FlxColor start, FlxColor end, int32_t lineSz,
                                 int32_t nodeSz, int32_t startSz, int32_t endSz)
    : lineColor(line),
      nodeColor(node),
      startColor(start),
      endColor(end),
      lineSize(lineSz),
      nodeSize(nodeSz),
      startSize(startSz),
      endSize(endSz) {}

BT_REFLECT(FlxPathDrawData, "engine.path.FlxPathDrawData") {
  // Repeats the defaults of the header's constructor, which apply to C++ calls alone; a default
  // changed in one place must be changed in the other, or records made by name and in C++ would
  // differ.
  c.ctor<FlxColor, FlxColor, FlxColor, FlxColor, int32_t, int32_t, int32_t, int32_t>(
      defaults(FlxColor(FlxColor::WHITE), FlxColor(FlxColor::WHITE), FlxColor(FlxColor::GREEN),
               FlxColor(FlxColor::RED), int32_t{1}, int32_t{3}, int32_t{5}, int32_t{5}));
  c.field("lineColor", &FlxPathDrawData::lineColor);
  c.field("nodeColor", &FlxPathDrawData::nodeColor);
  c.field("startColor", &FlxPathDrawData::startColor);
  c.field("endColor", &FlxPathDrawData::endColor);
  c.field("lineSize", &FlxPathDrawData::lineSize);
  c.field("nodeSize", &FlxPathDrawData::nodeSize);
  c.field("startSize", &FlxPathDrawData::startSize);
  c.field("endSize", &FlxPathDrawData::endSize);
}

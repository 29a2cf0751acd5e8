/*
 * Registers the auto-tiling modes by name, in the enum's order.
 */
#include "engine/tile/FlxTilemapAutoTiling.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxTilemapAutoTiling, "engine.tile.FlxTilemapAutoTiling") {
  e.values({"OFF", "AUTO", "ALT", "FULL"});
}

/*
 * Registers the sprite group by name with its three-argument constructor.
 */
#include "engine/group/FlxSpriteGroup.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxSpriteGroup, "engine.group.FlxSpriteGroup") {
  c.scriptable();
  c.ctor<double, double, int32_t>();
}

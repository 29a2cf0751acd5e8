#include "engine/group/FlxSpriteGroup.h"

BT_REFLECT(FlxSpriteGroup, "engine.group.FlxSpriteGroup") {
  c.ctor<double, double, int32_t>();
}

#pragma once
// The sprite group whose members are any sprites.

#include "engine/group/FlxTypedSpriteGroup.h"

class FlxSpriteGroup : public FlxTypedSpriteGroup<FlxSprite> {
  BT_CLASS(FlxSpriteGroup, FlxTypedSpriteGroupBase)

 public:
  explicit FlxSpriteGroup(double x = 0, double y = 0, int32_t maxSize = 0)
      : FlxTypedSpriteGroup<FlxSprite>(x, y, maxSize) {}
};

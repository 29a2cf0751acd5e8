#pragma once
// Shows a bitmap the sprite painted itself (a trail area, an effect chain's
// output) as the sprite's graphic. Such graphics are the sprite's alone and
// are replaced often: they are never persistent and leave the graphic cache
// with their last user, so repainting never fills the cache.

#include "engine/FlxSprite.h"
#include "platform/BitmapData.h"

namespace effect_pixels {

inline void show(FlxSprite& sprite, const Ref<platform::BitmapData>& bitmap) {
  sprite.set_pixels(bitmap);
  if (!sprite.get_graphic() || sprite.get_graphic()->get_bitmap() != bitmap) return;
  sprite.get_graphic()->persist = false;
  sprite.get_graphic()->set_destroyOnNoUse(true);
}

}  // namespace effect_pixels

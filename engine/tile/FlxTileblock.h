#pragma once
// A sprite of a fixed size for solid, static scenery: made inactive,
// immovable and without motion, with its own transparent graphic that tiles
// are stamped into when they are loaded. The camera walls are tile blocks
// that never load tiles, so they stay transparent.

#include <cstdint>

#include "engine/FlxSprite.h"

class FlxTileblock : public FlxSprite {
  BT_CLASS(FlxTileblock, FlxSprite)

 public:
  // At (x, y) with a new unique width x height graphic of colour 0 (a
  // negative size counts as 0).
  FlxTileblock(int32_t x, int32_t y, int32_t width, int32_t height);
  ~FlxTileblock() override;

  // The sprite holding the tile frames; none until tiles are loaded.
  Ref<FlxSprite> tileSprite;

  void destroy() override;
};

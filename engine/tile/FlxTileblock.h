#pragma once
// A sprite of a fixed size for solid, static scenery, filled once with
// tiles cut from one graphic: each tile position gets a randomly chosen
// tile, or stays empty with the weight `empties` against the number of
// tiles. The tiles are stamped into the block's own bitmap when they are
// loaded, so the block draws as one sprite however many tiles it holds.
// It is made inactive, immovable and without motion, with a transparent
// graphic of its own; the camera walls are tile blocks that never load
// tiles, so they stay transparent.

#include <cstdint>

#include "engine/FlxSprite.h"

class FlxFramesCollection;

class FlxTileblock : public FlxSprite {
  BT_CLASS(FlxTileblock, FlxSprite)

 public:
  // At (x, y) with a new unique width x height graphic of colour 0 (a
  // negative size counts as 0).
  FlxTileblock(int32_t x, int32_t y, int32_t width, int32_t height);
  ~FlxTileblock() override;

  // The sprite holding the tile frames; none until tiles are loaded. Its
  // current frame is what is stamped.
  Ref<FlxSprite> tileSprite;

  // Cuts the graphic into tiles (a size of 0: the smaller of the graphic's
  // sides for the width, the smaller of that and the graphic's height for
  // the height) and loads them; nothing without a graphic.
  FlxTileblock* loadTiles(const FlxGraphicSource& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                          int32_t empties = 0);
  // Grows the block to whole tiles (or clears it), then fills every tile
  // position at random; nothing without frames.
  FlxTileblock* loadFrames(const Ref<FlxFramesCollection>& tileFrames, int32_t empties = 0);
  // Stamps tile `index` (taken modulo the number of tiles) at tile position
  // (x, y); nothing before tiles are loaded.
  void setTile(int32_t x, int32_t y, int32_t index);

  void destroy() override;
};

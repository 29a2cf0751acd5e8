#pragma once
// A checkerboard sprite: a grid of square tiles in two alternating colours.
// The graphic holds one pixel per tile and the sprite's scale is the tile
// size, so each pixel is drawn as one square tile. The top-left tile (and
// every tile whose column + row is even) has `_color2`; the others
// `_color1`.
//
// The picture is cached under a key made from its size and both colours,
// so equal boards share one bitmap and no board ever paints over another's
// (a plain size-and-colour key would hand the same bitmap to a board with
// another second colour). It is not persistent: it goes with its last
// board.
//
// Tile counts below 1 give an empty board (tile size 0, nothing drawn); a
// tile size that comes out negative counts as 0; a board whose bitmap
// would pass the texture limit is refused with a diagnostic and the sprite
// keeps the picture it had.

#include <cstdint>

#include "engine/addons/ui/FlxUISprite.h"

class FlxUITileTest : public FlxUISprite {
  BT_CLASS(FlxUITileTest, FlxUISprite)

 public:
  // The default colours are opaque greys, as those of `makeTiles`.
  FlxUITileTest(double x, double y, int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
                uint32_t color1 = 0xFF808080, uint32_t color2 = 0xFFC4C4C4, bool floorToEven = false);

  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  int32_t _tilesWide = 2;
  int32_t _tilesTall = 2;
  uint32_t _color1 = 0;
  uint32_t _color2 = 0;
  bool floorToEven = false;
  int32_t baseTileSize = -1;

  int32_t get_widthInTiles() const { return _tilesWide; }
  int32_t get_heightInTiles() const { return _tilesTall; }

  // Builds the picture; the arguments are not stored.
  void makeTiles(int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
                 uint32_t color1 = 0xFF808080, uint32_t color2 = 0xFFC4C4C4);
  // A new point (not pooled) holding the tile size, on both axes, of a
  // board of that total width and height with the stored tile counts.
  Ref<FlxPoint> constrain(double width, double height) const;
  // Rebuilds the picture from the fields; the board keeps its size.
  void resize(double width, double height) override;

 private:
  // The tile size of `constrain`, as a whole number of at least 0.
  int32_t tileSize(double width, double height) const;
};

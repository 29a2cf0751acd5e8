#pragma once
// The engine's concrete tile map: tiles cut from one graphic (a sheet of
// equal tiles, row by row) and drawn through each camera, one frame per
// visible tile; one `FlxMapTile` per tile value for collisions.
//
// Values and frames: a value v is drawn with frame v - _startingIndex of
// the sheet when v >= _drawIndex (with auto-tiling on, shapes 1 to 16 or 1
// to 47 are frames 0 onwards); it collides when v >= _collideIndex, until
// `setTileProperties` says otherwise. Every value from 0 up to the number of
// frames plus the starting index, or the map's largest value (at most
// MAX_TILE_OBJECTS), has a tile object; a value without one draws and
// collides nothing. A map without a graphic still collides (with the tile
// size it is given) and draws nothing.
//
// Drawing visits only the tiles inside each camera's view, so its cost does
// not grow with the map; it allocates nothing once the camera's batches are
// warm. The per-tile overlap test visits only the tiles under the object's
// box swept from its last position, and the rays only the tiles the segment
// crosses inside the map.

#include <cstdint>

#include "engine/tile/FlxBaseTilemap.h"
#include "runtime/ReflectDecl.h"

class FlxGraphic;
class FlxTileFrames;

class FlxSheetTilemap : public FlxBaseTilemap {
  BT_CLASS(FlxSheetTilemap, FlxBaseTilemap)

 public:
  // Most tile objects (tile values) a map keeps: a map from content that
  // names a huge value does not make an object for every value below it.
  static constexpr int32_t MAX_TILE_OBJECTS = int32_t{1} << 14;

  FlxSheetTilemap();
  ~FlxSheetTilemap() override;

  // Smoothing of the drawn tiles.
  bool antialiasing = false;

  int32_t get_tileWidth() const { return tileWidth_; }
  int32_t get_tileHeight() const { return tileHeight_; }
  const Ref<FlxGraphic>& get_graphic() const { return graphic_; }
  const Ref<FlxTileFrames>& get_frames() const { return frames_; }
  bool get_dirty() const { return dirty_; }

  void destroy() override;
  void draw() override;

  void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const FlxGraphicSource& tileGraphic) override;
  void initTileObjects() override;
  void computeDimensions() override;
  void updateMap() override;
  void updateTile(int32_t index) override;
  void setDirty(bool dirty = true) override;
  int32_t getTileIndexByCoords(const Ref<FlxPoint>& coord) override;
  // The tile's top-left corner or centre in the world; null for a position
  // outside the map.
  Ref<FlxPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true) override;
  bool overlapsWithCallback(FlxObject* object, const TileCallback& callback = nullptr, bool flipCallbackParams = false,
                            const Ref<FlxPoint>& position = nullptr) override;
  // True when the segment crosses no colliding tile; otherwise false, with
  // `result` (when given) where the segment enters the first such tile.
  bool ray(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result = nullptr) override;
  // The same tested at points `resolution` to a tile apart (resolution
  // taken within 1/16 to 64; `result` is the first point in a colliding
  // tile).
  bool rayStep(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result = nullptr,
               double resolution = 1) override;
  void postGraphicLoad() override;

  // Whether the tile at the position collides (false outside the map).
  bool solidAt(int32_t column, int32_t row) const;

 private:
  int32_t tileWidth_ = 0;
  int32_t tileHeight_ = 0;
  Ref<FlxGraphic> graphic_;
  Ref<FlxTileFrames> frames_;
  bool dirty_ = true;

  void setGraphic(Ref<FlxGraphic> graphic);
  void dropTileObjects();
};

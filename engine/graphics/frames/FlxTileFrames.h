#pragma once
// Equally sized tiles in rows and columns: cut from a region of a graphic,
// from one atlas frame, taken from a list of frames, or packed from several
// collections into a new bitmap. Cuts are cached per graphic (`TILES`):
// asking again for the same whole-pixel tiles returns the first collection.
//
// Arguments are refused, with a diagnostic and a null result, when they
// would cut no tile or an unbounded number of tiles: a tile size of 0 or
// less, a tile (plus spacing) larger than what is cut, a spacing that leaves
// no room, or more than `MAX_TILES` tiles. Sizes are checked before anything
// is allocated.
//
// Ownership: `fromGraphic` and `fromFrame` keep the tile size, spacing (and
// region) objects they are given when they cut a new collection, flooring
// them in place; callers pass objects they give up.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/frames/FlxFramesCollection.h"

namespace platform {
class BitmapData;
}

class FlxTileFrames : public FlxFramesCollection {
  BT_CLASS(FlxTileFrames, FlxFramesCollection)

 public:
  // Most tiles one cut may make.
  static constexpr int64_t MAX_TILES = int64_t(1) << 18;

  explicit FlxTileFrames(Ref<FlxGraphic> parent, Ref<FlxPoint> border = nullptr);

  Ref<FlxFrame> atlasFrame;  // the atlas frame cut, or none
  Ref<FlxRect> region;       // the area cut (none for frame lists)
  Ref<FlxPoint> tileSize;
  Ref<FlxPoint> tileSpacing;
  int32_t numRows = 0;
  int32_t numCols = 0;

  // The tiles of `region` (default the whole graphic; a width or height of
  // 0 reaches the graphic's edge) of `tileSize`, `tileSpacing` apart.
  static Ref<FlxTileFrames> fromGraphic(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& tileSize,
                                        const Ref<FlxRect>& region = nullptr,
                                        const Ref<FlxPoint>& tileSpacing = nullptr);
  // The same for a source the graphic cache accepts; none when it adds none.
  static Ref<FlxTileFrames> fromRectangle(const Ref<FlxGraphic>& source, const Ref<FlxPoint>& tileSize,
                                          const Ref<FlxRect>& region = nullptr,
                                          const Ref<FlxPoint>& tileSpacing = nullptr);
  static Ref<FlxTileFrames> fromRectangle(const Ref<platform::BitmapData>& source, const Ref<FlxPoint>& tileSize,
                                          const Ref<FlxRect>& region = nullptr,
                                          const Ref<FlxPoint>& tileSpacing = nullptr);
  static Ref<FlxTileFrames> fromRectangle(const std::string& source, const Ref<FlxPoint>& tileSize,
                                          const Ref<FlxRect>& region = nullptr,
                                          const Ref<FlxPoint>& tileSpacing = nullptr);
  // The tiles of an atlas frame's upright image.
  static Ref<FlxTileFrames> fromFrame(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& tileSize,
                                      const Ref<FlxPoint>& tileSpacing = nullptr);
  // One row of the frames themselves (shared, not copied); none unless they
  // all have the first one's graphic and source size.
  static Ref<FlxTileFrames> fromFrames(const std::vector<Ref<FlxFrame>>& frames);
  // The frames whose names start with `prefix`, in name-number order.
  static Ref<FlxTileFrames> fromAtlasByPrefix(const Ref<FlxFramesCollection>& atlas, const std::string& prefix);
  // Tiles over a copy of the source with spaces and borders added.
  static Ref<FlxTileFrames> fromBitmapAddSpacesAndBorders(const Ref<FlxGraphic>& source,
                                                          const Ref<FlxPoint>& tileSize,
                                                          const Ref<FlxPoint>& tileSpacing,
                                                          const Ref<FlxPoint>& tileBorder = nullptr,
                                                          const Ref<FlxRect>& region = nullptr);
  static Ref<FlxTileFrames> fromBitmapAddSpacesAndBorders(const Ref<platform::BitmapData>& source,
                                                          const Ref<FlxPoint>& tileSize,
                                                          const Ref<FlxPoint>& tileSpacing,
                                                          const Ref<FlxPoint>& tileBorder = nullptr,
                                                          const Ref<FlxRect>& region = nullptr);
  static Ref<FlxTileFrames> fromFrameAddSpacesAndBorders(const Ref<FlxFrame>& frame, const Ref<FlxPoint>& tileSize,
                                                         const Ref<FlxPoint>& tileSpacing,
                                                         const Ref<FlxPoint>& tileBorder = nullptr);
  // One collection packing the tiles of every source (cut at `tileSize`).
  static Ref<FlxTileFrames> combineTileSets(const std::vector<Ref<FlxGraphic>>& sources, const Ref<FlxPoint>& tileSize,
                                            const Ref<FlxPoint>& spacing = nullptr,
                                            const Ref<FlxPoint>& border = nullptr);
  // One collection over a new bitmap holding the tiles of all collections.
  static Ref<FlxTileFrames> combineTileFrames(const std::vector<Ref<FlxTileFrames>>& tileFrames,
                                              const Ref<FlxPoint>& spacing = nullptr,
                                              const Ref<FlxPoint>& border = nullptr);
  // The first `TILES` collection of the graphic equal to these values.
  static Ref<FlxTileFrames> findFrame(const Ref<FlxGraphic>& graphic, const Ref<FlxPoint>& tileSize,
                                      const Ref<FlxRect>& region = nullptr, const Ref<FlxFrame>& atlasFrame = nullptr,
                                      const Ref<FlxPoint>& tileSpacing = nullptr,
                                      const Ref<FlxPoint>& border = nullptr);

  // The tile at column + row × numCols; none outside the collection.
  Ref<FlxFrame> getByTilePosition(int32_t column, int32_t row) const;
  bool equals(const Ref<FlxPoint>& tileSize, const Ref<FlxRect>& region = nullptr,
              const Ref<FlxFrame>& atlasFrame = nullptr, const Ref<FlxPoint>& tileSpacing = nullptr,
              const Ref<FlxPoint>& border = nullptr) const;
  Ref<FlxFramesCollection> addBorder(const Ref<FlxPoint>& border) override;
  void destroy() override;
};

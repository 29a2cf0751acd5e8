#pragma once
// The abstract tile map: a grid of tile values laid over the world as one
// immovable object of kind TILEMAP. This class owns the map data and what
// works on values alone: loading from comma-separated text (or a text
// asset), from flat and two-dimensional arrays and from a bitmap; the value
// pipeline run at load (auto-tiling, remapping, random variation; see
// FlxBaseTilemapAutoTile.cpp); reading and writing tiles; per-tile collision
// properties; bounds and ray entry and exit; and the dispatch of overlap
// tests. What needs pixels or the tile size (the graphic, the tile objects,
// the map's size, drawing, world coordinates, the per-tile overlap test,
// rays) is a concrete map's: here each of those operations raises an Error
// whose text is its name followed by " must be implemented".
//
// Invariants: `_data` holds `totalTiles` values, row by row (position (x, y)
// is y * widthInTiles + x), each 0 or more after a load, 0 the empty tile.
// Maps come from content and scripts: a map is at most MAX_TILES tiles,
// checked before anything is allocated; a load that fails to parse, or
// whose auto-tiling cannot run, changes nothing; positions outside the map
// (negative ones included) are neither read nor written; every read of the
// data is checked against its length.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/path/FlxPathSimplifier.h"
#include "engine/tile/FlxTilemapAutoTiling.h"
#include "engine/util/FlxColor.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class FlxCamera;
class FlxDiagonalPathfinder;
class FlxPoint;
class FlxRect;
class FlxTypedPathfinder;
class FlxTypedPathfinderData;

class FlxBaseTilemap : public FlxObject {
  BT_CLASS(FlxBaseTilemap, FlxObject)

 public:
  // A per-tile test handed to `overlapsWithCallback` (the object separation
  // passes its axis steps): (tile object, object), or the other way round
  // when flipped.
  using TileCallback = std::function<bool(FlxObject*, FlxObject*)>;
  using RandomSource = std::function<double()>;

  // The largest map: 4 194 304 tiles (2048 x 2048, or 1000 x 4000).
  static constexpr int64_t MAX_TILES = int64_t{1} << 22;

  // The full auto-tiling mode's table: tile = mask - offsetAutoTile[mask] + 1.
  static const std::array<int32_t, 256> offsetAutoTile;

  FlxBaseTilemap();
  ~FlxBaseTilemap() override;

  FlxTilemapAutoTiling auto_ = FlxTilemapAutoTiling::OFF;
  int32_t widthInTiles = 0;
  int32_t heightInTiles = 0;
  int32_t totalTiles = 0;
  std::optional<std::vector<int32_t>> customTileRemap;
  std::optional<std::vector<int32_t>> _randomIndices;
  std::optional<std::vector<std::vector<int32_t>>> _randomChoices;
  RandomSource _randomLambda;
  // One tile object per tile value, filled by the concrete map. Each takes
  // the fields "callbackFunction" and "filter", which are set by name.
  std::vector<Ref<FlxObject>> _tileObjects;
  int32_t _startingIndex = 0;
  int32_t _drawIndex = 0;
  int32_t _collideIndex = 0;
  std::vector<int32_t> _data;

  void destroy() override;

  // ---- loading (each returns the map)
  // `mapData` is the map text, or the id of an asset whose text it is (read
  // through the asset libraries, never as a file path).
  FlxBaseTilemap* loadMapFromCSV(const std::string& mapData, const FlxGraphicSource& tileGraphic,
                                 int32_t tileWidth = 0, int32_t tileHeight = 0,
                                 FlxTilemapAutoTiling autoTile = FlxTilemapAutoTiling::OFF,
                                 int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  // Takes the two sizes as they are and a copy of the values.
  FlxBaseTilemap* loadMapFromArray(const std::vector<int32_t>& mapData, int32_t widthInTiles,
                                   int32_t heightInTiles, const FlxGraphicSource& tileGraphic,
                                   int32_t tileWidth = 0, int32_t tileHeight = 0,
                                   FlxTilemapAutoTiling autoTile = FlxTilemapAutoTiling::OFF,
                                   int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  // Width from the first row, height from the number of rows.
  FlxBaseTilemap* loadMapFrom2DArray(const std::vector<std::vector<int32_t>>& mapData,
                                     const FlxGraphicSource& tileGraphic, int32_t tileWidth = 0,
                                     int32_t tileHeight = 0,
                                     FlxTilemapAutoTiling autoTile = FlxTilemapAutoTiling::OFF,
                                     int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  // One tile per pixel (scaled), through `FlxStringUtil::bitmapToCSV`.
  FlxBaseTilemap* loadMapFromGraphic(const Dynamic& mapGraphic, bool invert = false, int32_t scale = 1,
                                     const std::vector<FlxColor>* colorMap = nullptr,
                                     const FlxGraphicSource& tileGraphic = {}, int32_t tileWidth = 0,
                                     int32_t tileHeight = 0,
                                     FlxTilemapAutoTiling autoTile = FlxTilemapAutoTiling::OFF,
                                     int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);

  // ---- reading and writing tiles (0 and false outside the map)
  int32_t getTile(int32_t x, int32_t y) const;
  int32_t getTileByIndex(int32_t index) const;
  bool setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics = true);
  bool setTileByIndex(int32_t index, int32_t tile, bool updateGraphics = true);
  // The positions holding the tile, in order; none when there is none.
  std::optional<std::vector<int32_t>> getTileInstances(int32_t tile) const;
  // The data itself (changing it changes the map).
  std::vector<int32_t>& getData() { return _data; }
  // With `simple`, 1 where the tile's object collides and 0 elsewhere; else
  // a copy of the data.
  std::vector<int32_t> getData(bool simple) const;
  // The collision sides of a tile value's object; NONE for a value without one.
  int32_t getTileCollisions(int32_t tile) const;
  // Sets collision sides, callback and callback filter (a class whose
  // instances alone trigger it) of the tile objects tile .. tile + range - 1.
  void setTileProperties(int32_t tile, int32_t allowCollisions = FlxObject::ANY, const Dynamic& callback = {},
                         const Dynamic& callbackFilter = {}, int32_t range = 1);

  // ---- geometry
  Ref<FlxRect> getBounds(Ref<FlxRect> bounds = nullptr);
  Ref<FlxPoint> calcRayEntry(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, Ref<FlxPoint> result = nullptr);
  Ref<FlxPoint> calcRayExit(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, Ref<FlxPoint> result = nullptr);

  // ---- overlap tests
  bool overlaps(FlxBasic* objectOrGroup, bool inScreenSpace = false, FlxCamera* camera = nullptr) override;
  bool overlapsAt(double x, double y, FlxBasic* objectOrGroup, bool inScreenSpace = false,
                  FlxCamera* camera = nullptr) override;
  // In screen space the point is moved into world space in place.
  bool overlapsPoint(const Ref<FlxPoint>& point, bool inScreenSpace = false, FlxCamera* camera = nullptr) override;
  bool tilemapOverlapsCallback(FlxBasic* member, double x, double y, bool inScreenSpace, FlxCamera* camera);
  bool tilemapOverlapsAtCallback(FlxBasic* member, double x, double y, bool inScreenSpace, FlxCamera* camera);
  // Whether the tile under the point collides (a weak point is given back).
  virtual bool tileAtPointAllowsCollisions(const Ref<FlxPoint>& point);

  // ---- the value pipeline (FlxBaseTilemapAutoTile.cpp)
  void applyAutoTile();
  void autoTile(int32_t index);
  void autoTileFull(int32_t index);
  // Takes effect at the next load; random indices need choices.
  void setCustomTileMappings(const std::vector<int32_t>* mappings,
                             const std::vector<int32_t>* randomIndices = nullptr,
                             const std::vector<std::vector<int32_t>>* randomChoices = nullptr,
                             RandomSource randomLambda = nullptr);
  void applyCustomRemap();
  void randomizeIndices();

  // ---- what a concrete map supplies (the base raises)
  virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const FlxGraphicSource& tileGraphic);
  virtual void initTileObjects();
  virtual void computeDimensions();
  virtual void updateMap();
  virtual void updateTile(int32_t index);
  virtual void setDirty(bool dirty = true);
  // The position index of the tile holding the point, -1 outside the map
  // (a weak point is given back).
  virtual int32_t getTileIndexByCoords(const Ref<FlxPoint>& coord);
  virtual Ref<FlxPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true);
  virtual bool overlapsWithCallback(FlxObject* object, const TileCallback& callback = nullptr,
                                    bool flipCallbackParams = false, const Ref<FlxPoint>& position = nullptr);
  virtual bool ray(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result = nullptr);
  virtual bool rayStep(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end, const Ref<FlxPoint>& result = nullptr,
                       double resolution = 1);
  // Starts with `initTileObjects`.
  virtual void postGraphicLoad();

  // ---- routes (FlxBaseTilemapPaths.cpp)
  // The one pathfinder every map's route queries use; each query sets its
  // diagonal policy first (class set-up makes it, tear-down drops it).
  static Ref<FlxDiagonalPathfinder> diagonalPathfinder;
  static void initClass();
  static void shutdownClass();
  FlxDiagonalPathfinder* getDiagonalPathfinder(int32_t diagonalPolicy);
  // Points from `start` to `end` (tile centres between them), shortened;
  // none without a route.
  std::optional<std::vector<Ref<FlxPoint>>> findPath(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end,
                                                     const FlxPathSimplifier& simplifier = FlxPathSimplifier::LINE(),
                                                     int32_t diagonalPolicy = 2);
  std::optional<std::vector<Ref<FlxPoint>>> findPathCustom(FlxTypedPathfinder* pathfinder, const Ref<FlxPoint>& start,
                                                           const Ref<FlxPoint>& end,
                                                           const FlxPathSimplifier& simplifier = FlxPathSimplifier::LINE());
  // The searched record of a route between two positions; none when either
  // is not a free tile of the map.
  Ref<FlxTypedPathfinderData> computePathData(int32_t startIndex, int32_t endIndex, int32_t diagonalPolicy = 2,
                                              bool stopOnEnd = true);
  // Its costs from the start.
  std::optional<std::vector<int32_t>> computePathDistance(int32_t startIndex, int32_t endIndex,
                                                          int32_t diagonalPolicy = 2, bool stopOnEnd = true);

  // The integer column and row of a position (the map's width must not be
  // 0: "Mod by 0 Error.").
  int32_t columnOf(int32_t index) const;
  int32_t rowOf(int32_t index) const;

 protected:
  // The value of a position, 0 outside the data.
  int32_t entry(int64_t index) const {
    return index >= 0 && index < static_cast<int64_t>(_data.size()) ? _data[static_cast<size_t>(index)] : 0;
  }

 private:
  struct LoadSettings {
    const FlxGraphicSource* tileGraphic;
    int32_t tileWidth, tileHeight;
    FlxTilemapAutoTiling autoTile;
    int32_t startingIndex, drawIndex, collideIndex;
  };
  // Checks a new map, then makes it the map and runs the rest of the load.
  void commitAndLoad(std::vector<int32_t>&& data, int32_t width, int32_t height, const LoadSettings& settings);
  void loadMapHelper(const LoadSettings& settings);
};

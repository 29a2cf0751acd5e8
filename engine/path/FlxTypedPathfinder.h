#pragma once
// Route search on a tile map, wave by wave from the start: every tile
// reached gets the cost of the cheapest route found so far and the tile it
// came from; the route to the goal is read back as position indices, turned
// into tile centres and shortened by a simplifier. Which tiles are
// neighbours and what a step costs are a subclass's (the base raises).
//
// The search reads the map only through its operations (sizes, values,
// collision sides; coordinates and rays for points and simplifying) and
// keeps no state of its own between calls: each search has its own data
// record. Every array read and write is checked against the record's
// arrays, whatever a subclass offers, and a search stops after as many
// waves as the map has tiles.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/path/FlxPathSimplifier.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxBaseTilemap;
class FlxPoint;
class FlxTypedPathfinderData;

class FlxTypedPathfinder : public Object {
  BT_CLASS(FlxTypedPathfinder, Object)

 public:
  using Points = std::vector<Ref<FlxPoint>>;
  using Indices = std::vector<int32_t>;
  using CreateData = std::function<Ref<FlxTypedPathfinderData>(FlxBaseTilemap*, int32_t, int32_t)>;

  explicit FlxTypedPathfinder(CreateData createData = nullptr);
  ~FlxTypedPathfinder() override;

  // Makes the data record of a search.
  CreateData createData;

  // Tile centres from the tile holding `start` to the one holding `end`,
  // the first and last being the given points themselves, shortened by the
  // simplifier; none when there is no route or either end is not a free
  // tile of the map.
  std::optional<Points> findPath(FlxBaseTilemap* map, const Ref<FlxPoint>& start, const Ref<FlxPoint>& end,
                                 const FlxPathSimplifier& simplifier = FlxPathSimplifier::LINE());
  std::optional<Indices> findPathIndices(FlxBaseTilemap* map, int32_t startIndex, int32_t endIndex);
  std::optional<Indices> findPathIndicesHelper(FlxTypedPathfinderData* data);
  // The searched record; none when the start or goal is not a free tile.
  Ref<FlxTypedPathfinderData> computePathData(FlxBaseTilemap* map, int32_t startIndex, int32_t endIndex,
                                              bool stopOnEnd = true);
  Ref<FlxTypedPathfinderData> compute(FlxTypedPathfinderData* data, bool stopOnEnd = true);
  Points getPathPointsFromIndices(FlxTypedPathfinderData* data, const Indices& indices);
  Points simplifyPath(FlxTypedPathfinderData* data, Points points, const FlxPathSimplifier& simplifier);
  // Each changes the points in place.
  void simplifyLine(FlxTypedPathfinderData* data, Points& points);
  void simplifyRay(FlxTypedPathfinderData* data, Points& points);
  void simplifyRayStep(FlxTypedPathfinderData* data, Points& points, double resolution);
  void simplifyRayBox(FlxTypedPathfinderData* data, Points& points, double width, double height);
  bool hasValidInitialData(FlxTypedPathfinderData* data);
  bool isComplete(FlxTypedPathfinderData* data);
  bool isTileSolved(FlxTypedPathfinderData* data, int32_t index);

  // What a subclass supplies: the tiles to try from a tile, and a step's cost.
  virtual Indices getNeighbors(FlxTypedPathfinderData* data, int32_t from);
  virtual int32_t getDistance(FlxTypedPathfinderData* data, int32_t from, int32_t to);

 protected:
  // The tiles to try from a tile, into `out` (emptied first): the search
  // asks with one list for all its tiles. By default `getNeighbors`'s
  // answer; a subclass that can fill the list in place overrides this.
  virtual void collectNeighbors(FlxTypedPathfinderData* data, int32_t from, Indices& out);
};

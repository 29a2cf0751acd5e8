#pragma once
// The working record of one route search on a tile map: for every tile the
// cost of the cheapest route found from the start so far (-1: none yet)
// and the tile that route came from (-1: none), the tiles the search no
// longer offers, and whether the goal has been reached. It belongs to one
// search; `destroy` lets go of the map and the arrays.
//
// A start outside the map is kept as given (the search refuses it) and
// writes no cost. The tiles the search no longer offers are the `excluded`
// list (in order, duplicates kept) and a flag per tile, so that asking
// about one costs the same on a map of a million tiles as on a small one.

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxBaseTilemap;

class FlxTypedPathfinderData : public Object {
  BT_CLASS(FlxTypedPathfinderData, Object)

 public:
  FlxTypedPathfinderData(FlxBaseTilemap* map, int32_t startIndex, int32_t endIndex);
  ~FlxTypedPathfinderData() override;

  int32_t startIndex = 0;
  int32_t endIndex = 0;
  Ref<FlxBaseTilemap> map;
  std::vector<int32_t> distances;
  std::vector<int32_t> moves;
  std::vector<int32_t> excluded;
  bool foundEnd = false;

  // The route from the start to the goal; see getPathIndicesTo.
  std::optional<std::vector<int32_t>> getPathIndices() const;
  // From the start to `index`, both included ([start, start] for the start
  // itself); none for a tile the search did not reach.
  std::optional<std::vector<int32_t>> getPathIndicesTo(int32_t index) const;
  // The collision sides of the tile at the position (NONE outside the map).
  int32_t getTileCollisionsByIndex(int32_t index) const;
  // Column and row of a position ("Mod by 0 Error." on a map 0 wide).
  int32_t getX(int32_t index) const;
  int32_t getY(int32_t index) const;
  bool hasValidStartEnd() const;
  bool isExcluded(int32_t index) const;
  // Adds a tile to the excluded list.
  void exclude(int32_t index);
  void destroy();

 private:
  std::vector<bool> excludedFlags_;
};

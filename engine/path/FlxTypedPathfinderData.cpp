/*
 * Keeps the per-tile arrays of one route search and turns a filled `moves` chain into a route. The
 * constructor gives all the arrays one size, taken from the map, so one tile index is good for
 * each of them, and rules out the start tile. Nothing here records a move, so apart from the
 * start's own pair a route exists only once the code that runs the search has filled `moves`.
 */
#include "engine/path/FlxTypedPathfinderData.h"

#include <algorithm>

#include "engine/tile/FlxBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {
// The number of tiles of a map's search arrays.
size_t tileCount(const FlxBaseTilemap* map) {
  // A negative total would turn into a huge size in the cast, so it counts as 0, like no map.
  return map ? static_cast<size_t>(std::max(map->totalTiles, 0)) : 0;
}
}  // namespace

FlxTypedPathfinderData::FlxTypedPathfinderData(FlxBaseTilemap* tilemap, int32_t start, int32_t end)
    : startIndex(start), endIndex(end), map(tilemap) {
  const size_t n = tileCount(tilemap);
  distances.assign(n, -1);
  moves.assign(n, -1);
  excludedFlags_.assign(n, false);
  // Only the cost is set: `moves` stays -1 at the start, which is what ends the walk back in
  // getPathIndicesTo.
  if (start >= 0 && static_cast<size_t>(start) < n) distances[static_cast<size_t>(start)] = 0;
  exclude(start);
}

FlxTypedPathfinderData::~FlxTypedPathfinderData() = default;

// List and flag must change together: for a tile on the map isExcluded reads only the flag, so an
// index pushed straight onto `excluded` would go unnoticed.
void FlxTypedPathfinderData::exclude(int32_t index) {
  excluded.push_back(index);
  if (index >= 0 && static_cast<size_t>(index) < excludedFlags_.size()) excludedFlags_[static_cast<size_t>(index)] = true;
}

bool FlxTypedPathfinderData::isExcluded(int32_t index) const {
  // On a map of 10 tiles, 3 is answered by its flag, while 12 has none and is looked up in the
  // list.
  if (index >= 0 && static_cast<size_t>(index) < excludedFlags_.size()) return excludedFlags_[static_cast<size_t>(index)];
  return std::find(excluded.begin(), excluded.end(), index) != excluded.end();
}

std::optional<std::vector<int32_t>> FlxTypedPathfinderData::getPathIndices() const {
  return getPathIndicesTo(endIndex);
}

std::optional<std::vector<int32_t>> FlxTypedPathfinderData::getPathIndicesTo(int32_t index) const {
  // The start has no move of its own and would read as unreached below, so it is answered first.
  if (index == startIndex) return std::vector<int32_t>{startIndex, startIndex};
  if (index < 0 || static_cast<size_t>(index) >= moves.size() || moves[static_cast<size_t>(index)] == -1)
    return std::nullopt;
  // With start 2, moves[3] = 2 and moves[4] = 3, a call for 4 collects 4, 3, 2 and returns 2, 3,
  // 4.
  std::vector<int32_t> route;
  // Walks back to the start; a chain longer than the map would be a loop.
  for (int32_t at = index; at != -1; at = moves[static_cast<size_t>(at)]) {
    if (at < 0 || static_cast<size_t>(at) >= moves.size() || route.size() > moves.size()) return std::nullopt;
    route.push_back(at);
  }
  std::reverse(route.begin(), route.end());
  return route;
}

int32_t FlxTypedPathfinderData::getTileCollisionsByIndex(int32_t index) const {
  return map ? map->getTileCollisions(map->getTileByIndex(index)) : 0;
}

int32_t FlxTypedPathfinderData::getX(int32_t index) const {
  if (!map || map->widthInTiles == 0) throw Error("Mod by 0 Error.");
  return map->columnOf(index);
}

int32_t FlxTypedPathfinderData::getY(int32_t index) const {
  if (!map || map->widthInTiles == 0) throw Error("Mod by 0 Error.");
  return map->rowOf(index);
}

bool FlxTypedPathfinderData::hasValidStartEnd() const {
  // Without a map the count is 0, so no index passes.
  const int64_t n = map ? map->totalTiles : 0;
  return startIndex >= 0 && startIndex < n && endIndex >= 0 && endIndex < n;
}

// The getters can still be called afterwards, but getX and getY throw and no route is left except
// the start's own pair.
void FlxTypedPathfinderData::destroy() {
  map = nullptr;
  distances.clear();
  moves.clear();
  excluded.clear();
  excludedFlags_.clear();
}

BT_REFLECT(FlxTypedPathfinderData, "engine.path.FlxTypedPathfinderData") {
  c.ctor<FlxBaseTilemap*, int32_t, int32_t>();
  c.field("startIndex", &FlxTypedPathfinderData::startIndex);
  c.field("endIndex", &FlxTypedPathfinderData::endIndex);
  c.field("map", &FlxTypedPathfinderData::map).readOnly();
  c.field("distances", &FlxTypedPathfinderData::distances).readOnly();
  c.field("moves", &FlxTypedPathfinderData::moves).readOnly();
  c.field("excluded", &FlxTypedPathfinderData::excluded).readOnly();
  c.field("foundEnd", &FlxTypedPathfinderData::foundEnd);
  c.method("getPathIndices", &FlxTypedPathfinderData::getPathIndices);
  c.method("getPathIndicesTo", &FlxTypedPathfinderData::getPathIndicesTo);
  c.method("getTileCollisionsByIndex", &FlxTypedPathfinderData::getTileCollisionsByIndex);
  c.method("getX", &FlxTypedPathfinderData::getX);
  c.method("getY", &FlxTypedPathfinderData::getY);
  c.method("hasValidStartEnd", &FlxTypedPathfinderData::hasValidStartEnd);
  c.method("isExcluded", &FlxTypedPathfinderData::isExcluded);
  c.method("destroy", &FlxTypedPathfinderData::destroy);
}

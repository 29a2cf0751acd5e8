/*
 * Supplies the neighbour and step-cost rules for a tile route search. Straight neighbours are
 * tested first, and their results decide which diagonals may be tried. The policy field is read on
 * each call, so changing it affects the next lookup.
 */
#include "engine/path/FlxDiagonalPathfinder.h"

#include <cmath>

#include "engine/path/FlxTypedPathfinderData.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "engine/util/FlxDirectionFlags.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

FlxDiagonalPathfinder::FlxDiagonalPathfinder(int32_t policy)
    : FlxTypedPathfinder([](FlxBaseTilemap* map, int32_t start, int32_t end) {
        return make<FlxTypedPathfinderData>(map, start, end);
      }),
      diagonalPolicy(policy) {}

FlxDiagonalPathfinder::~FlxDiagonalPathfinder() = default;

// Missing data counts as blocked.
bool FlxDiagonalPathfinder::canGo(FlxTypedPathfinderData* data, int32_t index, int32_t) {
  return data && data->getTileCollisionsByIndex(index) == FlxDirectionFlags::NONE;
}

int32_t FlxDiagonalPathfinder::getInBoundDirections(FlxTypedPathfinderData* data, int32_t index) {
  if (!data || !data->map) return FlxDirectionFlags::NONE;
  const int32_t x = data->getX(index), y = data->getY(index);
  // In a map 10 tiles wide, column 0 gets no left flag and column 9 no right flag; a map one tile
  // wide gets neither.
  return FlxDirectionFlags::fromBools(x > 0, x < data->map->widthInTiles - 1, y > 0,
                                      y < data->map->heightInTiles - 1);
}

FlxTypedPathfinder::Indices FlxDiagonalPathfinder::getNeighbors(FlxTypedPathfinderData* data, int32_t from) {
  Indices neighbors;
  collectNeighbors(data, from, neighbors);
  return neighbors;
}

void FlxDiagonalPathfinder::collectNeighbors(FlxTypedPathfinderData* data, int32_t from, Indices& neighbors) {
  // Cleared first, so the caller can reuse one buffer between tiles.
  neighbors.clear();
  if (!data || !data->map) return;
  const int32_t w = data->map->widthInTiles;
  const FlxDirectionFlags inBounds = getInBoundDirections(data, from);
  auto offer = [&](int64_t index, bool condition) {
    // The condition comes first because an index alone does not reveal a row change: one less than
    // the first tile of a row is the last tile of the row above.
    if (!condition || index < INT32_MIN || index > INT32_MAX) return false;
    const auto i = static_cast<int32_t>(index);
    // An excluded tile also returns false, which rules out the diagonals beside it.
    if (data->isExcluded(i) || !canGo(data, i)) return false;
    neighbors.push_back(i);
    return true;
  };
  // Widened to 64 bits so that adding or subtracting the width cannot overflow before the range
  // test.
  const int64_t f = from;
  const bool up = offer(f - w, inBounds.has(FlxDirectionFlags::UP));
  const bool down = offer(f + w, inBounds.has(FlxDirectionFlags::DOWN));
  const bool left = offer(f - 1, inBounds.has(FlxDirectionFlags::LEFT));
  const bool right = offer(f + 1, inBounds.has(FlxDirectionFlags::RIGHT));
  if (diagonalPolicy == FlxDiagonalPolicy::ORTHOGONAL_ONLY) return;
  // Past a corner only when both straight moves beside it are offered.
  offer(f - w - 1, up && left);
  offer(f - w + 1, up && right);
  offer(f + w - 1, down && left);
  offer(f + w + 1, down && right);
}

int32_t FlxDiagonalPathfinder::getDistance(FlxTypedPathfinderData* data, int32_t from, int32_t to) {
  // Answered before the data is looked at, as every orthogonal step costs 1.
  if (diagonalPolicy == FlxDiagonalPolicy::ORTHOGONAL_ONLY) return 1;
  // Raises an error for missing data or a zero width before any column or row is computed.
  if (!data || !data->map || data->map->widthInTiles == 0) throw Error("Mod by 0 Error.");
  const FlxBaseTilemap& map = *data->map;
  // Sharing a row or column makes the step straight. On a map 10 wide, 11 to 12 costs 1, while 11
  // to 22 changes both and costs 2 under the double-cost policy.
  if (map.columnOf(to) == map.columnOf(from) || map.rowOf(from) == map.rowOf(to)) return 1;
  return diagonalPolicy == FlxDiagonalPolicy::DIAGONAL_DOUBLE_COST ? 2 : 1;
}

BT_REFLECT(FlxDiagonalPolicy, "engine.path.FlxDiagonalPolicy") {
  c.staticField("ORTHOGONAL_ONLY", &FlxDiagonalPolicy::ORTHOGONAL_ONLY);
  c.staticField("DIAGONAL_SAME_COST", &FlxDiagonalPolicy::DIAGONAL_SAME_COST);
  c.staticField("DIAGONAL_DOUBLE_COST", &FlxDiagonalPolicy::DIAGONAL_DOUBLE_COST);
}

BT_REFLECT(FlxDiagonalPathfinder, "engine.path.FlxDiagonalPathfinder") {
  c.ctor<int32_t>();
  c.field("diagonalPolicy", &FlxDiagonalPathfinder::diagonalPolicy);
  c.method("canGo", &FlxDiagonalPathfinder::canGo, defaults(0));
  c.method("getInBoundDirections", &FlxDiagonalPathfinder::getInBoundDirections);
}

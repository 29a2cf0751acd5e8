// The tile map's route queries: each runs the shared diagonal pathfinder
// (or one the caller gives) over this map, after setting its policy.

#include "engine/math/FlxPoint.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/path/FlxTypedPathfinderData.h"
#include "engine/tile/FlxBaseTilemap.h"

// One instance serves all maps. Its diagonalPolicy is overwritten by each request, so a policy
// holds only until the next call of getDiagonalPathfinder.
Ref<FlxDiagonalPathfinder> FlxBaseTilemap::diagonalPathfinder;

void FlxBaseTilemap::initClass() { diagonalPathfinder = make<FlxDiagonalPathfinder>(); }

// Drops only this reference: a query still running holds its own and keeps the pathfinder alive
// until it returns.
void FlxBaseTilemap::shutdownClass() { diagonalPathfinder = nullptr; }

// Creates the pathfinder on demand, so queries also work before initClass or after shutdownClass.
// The pointer returned carries no ownership; callers wrap it in a Ref before running a search.
FlxDiagonalPathfinder* FlxBaseTilemap::getDiagonalPathfinder(int32_t diagonalPolicy) {
  if (!diagonalPathfinder) diagonalPathfinder = make<FlxDiagonalPathfinder>();
  diagonalPathfinder->diagonalPolicy = diagonalPolicy;
  return diagonalPathfinder.get();
}

std::optional<std::vector<Ref<FlxPoint>>> FlxBaseTilemap::findPath(const Ref<FlxPoint>& start, const Ref<FlxPoint>& end,
                                                                   const FlxPathSimplifier& simplifier,
                                                                   int32_t diagonalPolicy) {
  // Held: the pathfinder is shared, and a custom simplifier may start
  // another query.
  Ref<FlxDiagonalPathfinder> pathfinder(getDiagonalPathfinder(diagonalPolicy));
  return pathfinder->findPath(this, start, end, simplifier);
}

std::optional<std::vector<Ref<FlxPoint>>> FlxBaseTilemap::findPathCustom(FlxTypedPathfinder* pathfinder,
                                                                         const Ref<FlxPoint>& start,
                                                                         const Ref<FlxPoint>& end,
                                                                         const FlxPathSimplifier& simplifier) {
  // Without a pathfinder the answer is empty; there is no fall back to the shared one. No policy
  // is set here either, so the given pathfinder runs with its own settings.
  if (!pathfinder) return std::nullopt;
  return pathfinder->findPath(this, start, end, simplifier);
}

Ref<FlxTypedPathfinderData> FlxBaseTilemap::computePathData(int32_t startIndex, int32_t endIndex,
                                                            int32_t diagonalPolicy, bool stopOnEnd) {
  Ref<FlxDiagonalPathfinder> pathfinder(getDiagonalPathfinder(diagonalPolicy));
  return pathfinder->computePathData(this, startIndex, endIndex, stopOnEnd);
}

std::optional<std::vector<int32_t>> FlxBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex,
                                                                        int32_t diagonalPolicy, bool stopOnEnd) {
  // Runs the full computePathData search, then keeps only its distances.
  Ref<FlxTypedPathfinderData> data = computePathData(startIndex, endIndex, diagonalPolicy, stopOnEnd);
  if (!data) return std::nullopt;
  // Copied out, because the search data may be released when this function returns.
  return data->distances;
}

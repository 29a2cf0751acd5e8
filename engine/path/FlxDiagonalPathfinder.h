#pragma once
// The route search the tile maps use: four-way moves, or eight-way moves
// at the same or at double cost for the diagonals. A diagonal is offered
// only when both straight moves beside it are, so no route cuts past a
// solid corner; tiles the search already settled are never offered again.

#include <cstdint>

#include "engine/path/FlxTypedPathfinder.h"
#include "runtime/ReflectDecl.h"

// The diagonal policies; any other value moves as DIAGONAL_SAME_COST.
class FlxDiagonalPolicy {
  BT_INTERFACE(FlxDiagonalPolicy)

 public:
  static constexpr int32_t ORTHOGONAL_ONLY = 0;
  static constexpr int32_t DIAGONAL_SAME_COST = 1;
  static constexpr int32_t DIAGONAL_DOUBLE_COST = 2;
};

class FlxDiagonalPathfinder : public FlxTypedPathfinder {
  BT_CLASS(FlxDiagonalPathfinder, FlxTypedPathfinder)

 public:
  explicit FlxDiagonalPathfinder(int32_t diagonalPolicy = FlxDiagonalPolicy::ORTHOGONAL_ONLY);
  ~FlxDiagonalPathfinder() override;

  int32_t diagonalPolicy = FlxDiagonalPolicy::ORTHOGONAL_ONLY;

  // Final: a subclass that offers other neighbours overrides
  // `collectNeighbors`, which the search calls.
  Indices getNeighbors(FlxTypedPathfinderData* data, int32_t from) final;
  int32_t getDistance(FlxTypedPathfinderData* data, int32_t from, int32_t to) override;
  // Whether the tile has no collision sides (the direction is not used).
  bool canGo(FlxTypedPathfinderData* data, int32_t index, int32_t direction = 0);
  // The straight neighbours that lie inside the map, as direction flags.
  int32_t getInBoundDirections(FlxTypedPathfinderData* data, int32_t index);

 protected:
  void collectNeighbors(FlxTypedPathfinderData* data, int32_t from, Indices& out) override;
};

/*
 * Finds routes on a tile map by spreading from the start tile in waves, then turns the result into
 * points. `findPath` asks `createData` for a record, `compute` writes costs and came-from tiles
 * into it using the subclass's neighbours and step costs, and the record reads the route back for
 * the map to convert and a simplifier to shorten. These steps share the record, so it must stay
 * alive until simplifying is over, as the ray tests reach the map through it.
 */
#include "engine/path/FlxTypedPathfinder.h"

#include <utility>

#include "engine/math/FlxPoint.h"
#include "engine/path/FlxTypedPathfinderData.h"
#include "engine/tile/FlxBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// A record's cost of a tile; 0 outside its arrays.
int32_t costOf(const FlxTypedPathfinderData& data, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < data.distances.size() ? data.distances[static_cast<size_t>(index)]
                                                                          : 0;
}

bool insideRecord(const FlxTypedPathfinderData& data, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < data.distances.size() && static_cast<size_t>(index) < data.moves.size();
}

// Shortens a route by testing, for each inner point, whether `skips(a, b)`
// lets the route go straight from the point before it to the point after
// it; a point that can be skipped goes, and the next is tested against the
// same neighbour before it.
template <class Skips>
void dropSkippablePoints(FlxTypedPathfinder::Points& points, Skips&& skips) {
  // The first and last points are never tested, so they survive. With A B C D where A reaches C
  // but not D, B goes, `i` stays 1, C is then tested between A and D and stays, leaving A C D.
  size_t i = 1;
  while (i + 1 < points.size()) {
    if (skips(points[i - 1], points[i + 1]))
      points.erase(points.begin() + static_cast<ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace

FlxTypedPathfinder::FlxTypedPathfinder(CreateData create) : createData(std::move(create)) {}

FlxTypedPathfinder::~FlxTypedPathfinder() = default;

std::optional<FlxTypedPathfinder::Points> FlxTypedPathfinder::findPath(FlxBaseTilemap* map, const Ref<FlxPoint>& start,
                                                                       const Ref<FlxPoint>& end,
                                                                       const FlxPathSimplifier& simplifier) {
  if (!map || !start || !end || !createData) return std::nullopt;
  // Read before the map's conversions give weak points back to the pool.
  const double sx = start->get_x(), sy = start->get_y(), ex = end->get_x(), ey = end->get_y();
  const int32_t startIndex = map->getTileIndexByCoords(start);
  const int32_t endIndex = map->getTileIndexByCoords(end);
  Ref<FlxTypedPathfinderData> data = createData(map, startIndex, endIndex);
  if (!data) return std::nullopt;
  std::optional<Indices> indices = findPathIndicesHelper(data.get());
  if (!indices) {
    data->destroy();
    return std::nullopt;
  }
  Points points = getPathPointsFromIndices(data.get(), *indices);
  // Done before simplifying, so that rays start from the real positions and not from tile centres.
  // If the route has a single point, front and back are the same object and the end's coordinates
  // win.
  if (!points.empty()) {
    points.front()->set(sx, sy);
    points.back()->set(ex, ey);
  }
  points = simplifyPath(data.get(), std::move(points), simplifier);
  data->destroy();
  return points;
}

std::optional<FlxTypedPathfinder::Indices> FlxTypedPathfinder::findPathIndices(FlxBaseTilemap* map, int32_t startIndex,
                                                                              int32_t endIndex) {
  if (!createData) return std::nullopt;
  Ref<FlxTypedPathfinderData> data = createData(map, startIndex, endIndex);
  if (!data) return std::nullopt;
  std::optional<Indices> indices = findPathIndicesHelper(data.get());
  data->destroy();
  return indices;
}

std::optional<FlxTypedPathfinder::Indices> FlxTypedPathfinder::findPathIndicesHelper(FlxTypedPathfinderData* data) {
  if (!data) return std::nullopt;
  compute(data, true);
  if (!data->foundEnd) return std::nullopt;
  return data->getPathIndicesTo(data->endIndex);
}

// Hands over the record undestroyed, for the caller to read and then destroy. A record does not
// mean a route: when the goal cannot be reached it still comes back, with `foundEnd` false.
Ref<FlxTypedPathfinderData> FlxTypedPathfinder::computePathData(FlxBaseTilemap* map, int32_t startIndex,
                                                                int32_t endIndex, bool stopOnEnd) {
  if (!createData) return nullptr;
  Ref<FlxTypedPathfinderData> data = createData(map, startIndex, endIndex);
  if (!data) return nullptr;
  return compute(data.get(), stopOnEnd);
}

Ref<FlxTypedPathfinderData> FlxTypedPathfinder::compute(FlxTypedPathfinderData* data, bool stopOnEnd) {
  if (!data || !hasValidInitialData(data)) return nullptr;
  Ref<FlxTypedPathfinderData> held(data);
  Indices toCheck{data->startIndex};
  Indices next, neighbors;
  // With no negative cost each wave settles new tiles only, so a search
  // has at most as many waves as the map has tiles.
  for (size_t wave = 0; wave <= data->distances.size(); ++wave) {
    next.clear();
    for (int32_t c : toCheck) {
      collectNeighbors(data, c, neighbors);
      const int32_t dc = costOf(*data, c);
      for (int32_t n : neighbors) {
        const int32_t dn = costOf(*data, n);
        if (!insideRecord(*data, n)) continue;
        // -1 marks a tile not reached yet. With step costs of zero or more, a tile that already
        // costs no more than `dc` cannot improve, so `getDistance` is not asked. With `dc` 10, a
        // step of 10 and `dn` 25, the tile drops to 20 and now comes from `c`.
        if (dn == -1 || dc < dn) {
          const int32_t d = getDistance(data, c, n) + dc;
          if (dn == -1 || d < dn) {
            data->distances[static_cast<size_t>(n)] = d;
            data->moves[static_cast<size_t>(n)] = c;
            // A tile improved twice in one wave is listed twice; its second turn repeats work but
            // does no harm to the costs.
            next.push_back(n);
          }
        }
      }
    }
    // Tiles are excluded after the wave, not as they are reached, so a tile reached from one
    // neighbour can still get a lower cost from another in the same wave.
    for (int32_t n : next) data->exclude(n);
    // A goal on the start tile is found where the search begins.
    data->foundEnd = data->endIndex == data->startIndex ||
                     (insideRecord(*data, data->endIndex) && data->moves[static_cast<size_t>(data->endIndex)] != -1);
    // `foundEnd` is set before this test so that the last wave counts too. With `stopOnEnd` false
    // the search goes on past the goal until a wave reaches or improves no tile.
    if ((stopOnEnd && data->foundEnd) || next.empty()) break;
    std::swap(toCheck, next);
  }
  return held;
}

FlxTypedPathfinder::Points FlxTypedPathfinder::getPathPointsFromIndices(FlxTypedPathfinderData* data,
                                                                        const Indices& indices) {
  Points points;
  if (!data || !data->map) return points;
  points.reserve(indices.size());
  // An index the map gives no point for is left out, so the points can be fewer than the indices.
  for (int32_t index : indices)
    if (Ref<FlxPoint> p = data->map->getTileCoordsByIndex(index, true)) points.push_back(std::move(p));
  return points;
}

FlxTypedPathfinder::Points FlxTypedPathfinder::simplifyPath(FlxTypedPathfinderData* data, Points points,
                                                            const FlxPathSimplifier& simplifier) {
  using K = FlxPathSimplifier::Kind;
  switch (simplifier.kind) {
    case K::NONE: break;
    case K::LINE: simplifyLine(data, points); break;
    case K::RAY: simplifyRay(data, points); break;
    case K::RAY_STEP: simplifyRayStep(data, points, simplifier.resolution); break;
    case K::RAY_BOX: simplifyRayBox(data, points, simplifier.width, simplifier.height); break;
    case K::CUSTOM:
      if (simplifier.custom) points = simplifier.custom(data, std::move(points));
      break;
  }
  return points;
}

void FlxTypedPathfinder::simplifyLine(FlxTypedPathfinderData*, Points& points) {
  // From the end, so that the indices still to visit stay valid.
  for (ptrdiff_t i = static_cast<ptrdiff_t>(points.size()) - 2; i >= 1; --i) {
    const FlxPoint& last = *points[static_cast<size_t>(i - 1)];
    const FlxPoint& node = *points[static_cast<size_t>(i)];
    const FlxPoint& next = *points[static_cast<size_t>(i + 1)];
    // Equal slopes on both sides mean a straight run: (8,8), (24,24), (40,40) gives 16/16 and
    // -16/-16, so the middle point goes. A horizontal run gives 16/0 and -16/0, infinities of
    // opposite sign, so it is the comparison of coordinates that catches it.
    if (last.get_x() == next.get_x() || last.get_y() == next.get_y() ||
        (node.get_x() - last.get_x()) / (node.get_y() - last.get_y()) ==
            (node.get_x() - next.get_x()) / (node.get_y() - next.get_y()))
      points.erase(points.begin() + i);
  }
}

void FlxTypedPathfinder::simplifyRay(FlxTypedPathfinderData* data, Points& points) {
  if (!data || !data->map) return;
  Ref<FlxPoint> scratch = FlxPoint::get();
  FlxBaseTilemap& map = *data->map;
  dropSkippablePoints(points, [&](const Ref<FlxPoint>& a, const Ref<FlxPoint>& b) { return map.ray(a, b, scratch); });
  scratch->put();
}

void FlxTypedPathfinder::simplifyRayStep(FlxTypedPathfinderData* data, Points& points, double resolution) {
  if (!data || !data->map) return;
  Ref<FlxPoint> scratch = FlxPoint::get();
  FlxBaseTilemap& map = *data->map;
  dropSkippablePoints(points, [&](const Ref<FlxPoint>& a, const Ref<FlxPoint>& b) {
    return map.rayStep(a, b, scratch, resolution);
  });
  scratch->put();
}

void FlxTypedPathfinder::simplifyRayBox(FlxTypedPathfinderData* data, Points& points, double width, double height) {
  if (!data || !data->map) return;
  // One less than the size, so the corners of a box 16 wide are 15 apart: around x 100 they lie at
  // 92.5 and 107.5.
  const double w = width - 1, h = height - 1;
  Ref<FlxPoint> a = FlxPoint::get(), b = FlxPoint::get();
  FlxBaseTilemap& map = *data->map;
  // The box's four corners, each moved along its own ray: top-left,
  // top-right, bottom-right, bottom-left.
  dropSkippablePoints(points, [&](const Ref<FlxPoint>& from, const Ref<FlxPoint>& to) {
    // The same two points are moved from corner to corner, each step starting where the one before
    // left them, so the tests cannot be reordered without new offsets. The first ray that fails
    // keeps the point.
    a->set(from->get_x() - w / 2, from->get_y() - h / 2);
    b->set(to->get_x() - w / 2, to->get_y() - h / 2);
    if (!map.ray(a, b, nullptr)) return false;
    a->add(w, 0);
    b->add(w, 0);
    if (!map.ray(a, b, nullptr)) return false;
    a->add(0, h);
    b->add(0, h);
    if (!map.ray(a, b, nullptr)) return false;
    a->subtract(w, 0);
    b->subtract(w, 0);
    return map.ray(a, b, nullptr);
  });
  a->put();
  b->put();
}

// The order matters: the indices are validated before they are used for the collision lookups,
// where only 0, no colliding side, passes.
bool FlxTypedPathfinder::hasValidInitialData(FlxTypedPathfinderData* data) {
  return data && data->hasValidStartEnd() && data->getTileCollisionsByIndex(data->startIndex) == 0 &&
         data->getTileCollisionsByIndex(data->endIndex) == 0;
}

bool FlxTypedPathfinder::isComplete(FlxTypedPathfinderData* data) {
  if (!data || data->endIndex < 0 || static_cast<size_t>(data->endIndex) >= data->moves.size()) return true;
  return data->moves[static_cast<size_t>(data->endIndex)] != -1;
}

bool FlxTypedPathfinder::isTileSolved(FlxTypedPathfinderData*, int32_t) { return true; }

void FlxTypedPathfinder::collectNeighbors(FlxTypedPathfinderData* data, int32_t from, Indices& out) {
  out = getNeighbors(data, from);
}

// Throws instead of being pure virtual, so the base can still be constructed, as its registered
// constructor requires. The search comes here only through the default `collectNeighbors`.
FlxTypedPathfinder::Indices FlxTypedPathfinder::getNeighbors(FlxTypedPathfinderData*, int32_t) {
  throw Error("FlxTilemapPathPolicy.getNeighbors should not be called, It must be overriden in derived classes");
}

// An override must return zero or more: the early test in `compute` and its limit on waves rest on
// that. Costs add up in `int32_t`, so a route's total must fit.
int32_t FlxTypedPathfinder::getDistance(FlxTypedPathfinderData*, int32_t, int32_t) {
  throw Error("FlxTilemapPathPolicy.getDistance should not be called, It must be overriden in derived classes");
}

BT_REFLECT(FlxTypedPathfinder, "engine.path.FlxTypedPathfinder") {
  c.ctor<FlxTypedPathfinder::CreateData>();
  c.field("createData", &FlxTypedPathfinder::createData);
  // Defaults given here repeat the header's, and both must change together.
  c.method("findPath", &FlxTypedPathfinder::findPath, defaults(FlxPathSimplifier::LINE()));
  c.method("findPathIndices", &FlxTypedPathfinder::findPathIndices);
  c.method("findPathIndicesHelper", &FlxTypedPathfinder::findPathIndicesHelper);
  c.method("computePathData", &FlxTypedPathfinder::computePathData, defaults(true));
  c.method("compute", &FlxTypedPathfinder::compute, defaults(true));
  c.method("getPathPointsFromIndices", &FlxTypedPathfinder::getPathPointsFromIndices);
  c.method("simplifyPath", &FlxTypedPathfinder::simplifyPath);
  // By name the simplifiers hand back the shortened list.
  c.method("simplifyLine", +[](FlxTypedPathfinder& f, FlxTypedPathfinderData* d, FlxTypedPathfinder::Points p) {
    // The native method changes its argument in place and returns nothing, so the wrapper shortens
    // its own `p` and returns that.
    f.simplifyLine(d, p);
    return p;
  });
  c.method("simplifyRay", +[](FlxTypedPathfinder& f, FlxTypedPathfinderData* d, FlxTypedPathfinder::Points p) {
    f.simplifyRay(d, p);
    return p;
  });
  c.method("simplifyRayStep",
           +[](FlxTypedPathfinder& f, FlxTypedPathfinderData* d, FlxTypedPathfinder::Points p, double resolution) {
             f.simplifyRayStep(d, p, resolution);
             return p;
           });
  c.method("simplifyRayBox", +[](FlxTypedPathfinder& f, FlxTypedPathfinderData* d, FlxTypedPathfinder::Points p,
                                 double width, double height) {
    f.simplifyRayBox(d, p, width, height);
    return p;
  });
  c.method("hasValidInitialData", &FlxTypedPathfinder::hasValidInitialData);
  c.method("isComplete", &FlxTypedPathfinder::isComplete);
  c.method("isTileSolved", &FlxTypedPathfinder::isTileSolved);
  c.method("getNeighbors", &FlxTypedPathfinder::getNeighbors);
  c.method("getDistance", &FlxTypedPathfinder::getDistance);
}

// Routes on tile maps, checked against a breadth-first search written
// here: on a table of maps and on random ones, under the three diagonal
// policies, the route found is a chain of allowed moves from the start to
// the goal with as few moves as the search finds, and among those the
// cheapest; the costs of every tile agree too. Then the points of a route,
// the simplifiers, and what fails and how.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "../tile/TileTestEnv.h"
#include "engine/FlxG.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/path/FlxDiagonalPathfinder.h"
#include "engine/path/FlxTypedPathfinderData.h"
#include "engine/tile/FlxSheetTilemap.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/ErrorText.h"

namespace {

using Policy = FlxDiagonalPolicy;
constexpr int32_t kPolicies[] = {Policy::ORTHOGONAL_ONLY, Policy::DIAGONAL_SAME_COST, Policy::DIAGONAL_DOUBLE_COST};

// A map drawn in text: '#' solid, anything else open; 'S' the start and
// 'G' the goal.
struct Grid {
  int w = 0, h = 0;
  std::vector<bool> solid;
  int start = -1, goal = -1;

  explicit Grid(const std::vector<std::string>& rows) : w(static_cast<int>(rows[0].size())), h(static_cast<int>(rows.size())) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        solid.push_back(c == '#');
        if (c == 'S') start = y * w + x;
        if (c == 'G') goal = y * w + x;
      }
  }
  bool open(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && !solid[static_cast<size_t>(y * w + x)]; }
  std::string csv() const {
    std::string out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out += (x ? "," : "") + std::string(solid[static_cast<size_t>(y * w + x)] ? "1" : "0");
      out += "\n";
    }
    return out;
  }
  // The cost of a move between two positions under a policy, or -1 when
  // the move is not allowed: a step to an open side, or, with diagonals,
  // to an open corner whose two sides beside it are open.
  int moveCost(int from, int to, int32_t policy) const {
    const int fx = from % w, fy = from / w, tx = to % w, ty = to / w;
    const int dx = tx - fx, dy = ty - fy;
    if (!open(tx, ty) || std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return -1;
    if (dx == 0 || dy == 0) return 1;
    if (policy == Policy::ORTHOGONAL_ONLY || !open(fx + dx, fy) || !open(fx, fy + dy)) return -1;
    return policy == Policy::DIAGONAL_DOUBLE_COST ? 2 : 1;
  }
};

// Breadth-first from the start: per position the fewest moves that reach
// it and, among routes of that many moves, the lowest cost (-1 for both
// where nothing reaches).
struct Reach {
  std::vector<int> moves, cost;
};
Reach breadthFirst(const Grid& g, int start, int32_t policy) {
  Reach r{std::vector<int>(g.solid.size(), -1), std::vector<int>(g.solid.size(), -1)};
  r.moves[static_cast<size_t>(start)] = 0;
  r.cost[static_cast<size_t>(start)] = 0;
  std::vector<int> layer{start};
  for (int k = 0; !layer.empty(); ++k) {
    std::vector<int> next;
    for (int t : layer)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = t % g.w + dx, y = t / g.w + dy;
          if (x < 0 || y < 0 || x >= g.w || y >= g.h) continue;
          const int n = y * g.w + x, step = g.moveCost(t, n, policy);
          if (step < 0) continue;
          int& m = r.moves[static_cast<size_t>(n)];
          int& c = r.cost[static_cast<size_t>(n)];
          if (m == -1) {
            m = k + 1;
            c = r.cost[static_cast<size_t>(t)] + step;
            next.push_back(n);
          } else if (m == k + 1 && r.cost[static_cast<size_t>(t)] + step < c) {
            c = r.cost[static_cast<size_t>(t)] + step;
          }
        }
    layer = next;
  }
  return r;
}

class PathfinderTest : public tiletest::TileMapTest {
 protected:
  // The grid as a map of 10 x 10 tiles at (0, 0); value 1 collides.
  static Ref<FlxSheetTilemap> mapOf(const Grid& g) {
    auto map = make<FlxSheetTilemap>();
    map->loadMapFromCSV(g.csv(), {}, 10, 10);
    return map;
  }
  // Checks one search of the grid under the policy against the
  // breadth-first answer.
  static void checkRoute(const Grid& g, int32_t policy, const std::string& name) {
    SCOPED_TRACE(name + ", policy " + std::to_string(policy));
    auto map = mapOf(g);
    const Reach want = breadthFirst(g, g.start, policy);
    FlxDiagonalPathfinder finder(policy);
    std::optional<std::vector<int32_t>> route = finder.findPathIndices(map.get(), g.start, g.goal);
    const int wantMoves = want.moves[static_cast<size_t>(g.goal)];
    if (wantMoves < 0) {
      EXPECT_FALSE(route) << "a route where none exists";
    } else {
      ASSERT_TRUE(route);
      ASSERT_GE(route->size(), 2u);
      EXPECT_EQ(route->front(), g.start);
      EXPECT_EQ(route->back(), g.goal);
      int cost = 0;
      if (g.start != g.goal) {
        for (size_t i = 1; i < route->size(); ++i) {
          const int step = g.moveCost((*route)[i - 1], (*route)[i], policy);
          ASSERT_GE(step, 0) << "not an allowed move: " << (*route)[i - 1] << " to " << (*route)[i];
          cost += step;
        }
        EXPECT_EQ(static_cast<int>(route->size()) - 1, wantMoves);
      }
      EXPECT_EQ(cost, want.cost[static_cast<size_t>(g.goal)]);
    }
    // Costs of the whole reachable area, the search not stopping at the goal.
    std::optional<std::vector<int32_t>> costs = map->computePathDistance(g.start, g.goal, policy, false);
    ASSERT_TRUE(costs);
    for (size_t i = 0; i < want.cost.size(); ++i)
      ASSERT_EQ((*costs)[i], want.cost[i]) << "cost of position " << i;
  }
};

}  // namespace

TEST_F(PathfinderTest, RoutesOnATableOfMapsAgreeWithABreadthFirstSearch) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"open 3 x 3", {"S..", "...", "..G"}},
      {"2 x 2 with a solid corner", {"S#", ".G"}},
      {"the same start and goal", {"...", ".S.", "..."}},
      {"a corridor around a wall", {"S.#....", ".##.##.", "...#..G"}},
      {"a diagonal gap between two blocks is closed", {"S#", "#G"}},
      {"walled off", {"S.#..", "..#.G", "..#.."}},
      {"a maze",
       {"S.#.......", ".##.#####.", "....#...#.", "####.#.#.#", "...#.#.#..", ".#...#.##.", ".####..#G."}},
      {"one row", {"S.......G"}},
      {"one column", {"S", ".", ".", "G"}},
      {"diagonals save moves", {"S.........", "..........", "..........", ".........G"}},
  };
  for (const Case& c : cases) {
    Grid g(c.rows);
    if (g.goal < 0) g.goal = g.start;
    for (int32_t policy : kPolicies) checkRoute(g, policy, c.name);
  }
}

TEST_F(PathfinderTest, RoutesOnRandomMapsAgreeWithABreadthFirstSearch) {
  FlxRandom random(2024);
  for (int round = 0; round < 30; ++round) {
    const int w = random.int_(2, 25), h = random.int_(2, 18);
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (auto& row : rows)
      for (char& c : row) c = random.bool_(30) ? '#' : '.';
    const int s = random.int_(0, w * h - 1), e = random.int_(0, w * h - 1);
    rows[static_cast<size_t>(s / w)][static_cast<size_t>(s % w)] = 'S';
    if (e != s) rows[static_cast<size_t>(e / w)][static_cast<size_t>(e % w)] = 'G';
    Grid g(rows);
    if (g.goal < 0) g.goal = g.start;
    for (int32_t policy : kPolicies) checkRoute(g, policy, "round " + std::to_string(round));
  }
}

TEST_F(PathfinderTest, CostsOfTheSmallMapsAsTheyAreKnown) {
  // 3 x 3 open, top-left to bottom-right: 4 by double cost, 2 by same cost,
  // 4 by straight moves alone.
  auto open3 = mapOf(Grid({"S..", "...", "..G"}));
  const int32_t costs[] = {4, 2, 4};
  for (int32_t policy : {Policy::DIAGONAL_DOUBLE_COST, Policy::DIAGONAL_SAME_COST, Policy::ORTHOGONAL_ONLY}) {
    auto distances = open3->computePathDistance(0, 8, policy);
    ASSERT_TRUE(distances);
    EXPECT_EQ((*distances)[8], policy == Policy::DIAGONAL_DOUBLE_COST ? costs[0]
                               : policy == Policy::DIAGONAL_SAME_COST ? costs[1]
                                                                      : costs[2]);
  }
  // 2 x 2 with the top-right solid: top-left, bottom-left, bottom-right
  // under every policy.
  auto corner = mapOf(Grid({"S#", ".G"}));
  for (int32_t policy : kPolicies) {
    FlxDiagonalPathfinder finder(policy);
    EXPECT_EQ(finder.findPathIndices(corner.get(), 0, 3), (std::vector<int32_t>{0, 2, 3})) << policy;
  }
  // Any other policy value moves as the same-cost one.
  FlxDiagonalPathfinder odd(7);
  EXPECT_EQ(odd.findPathIndices(open3.get(), 0, 8)->size(), 3u);
}

TEST_F(PathfinderTest, SearchStopsAtTheGoalUnlessToldOtherwise) {
  auto map = mapOf(Grid({"S.G...."}));
  auto stopped = map->computePathData(0, 2, Policy::ORTHOGONAL_ONLY, true);
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(stopped->foundEnd);
  EXPECT_EQ(stopped->distances, (std::vector<int32_t>{0, 1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(stopped->excluded, (std::vector<int32_t>{0, 1, 2}));
  auto whole = map->computePathData(0, 2, Policy::ORTHOGONAL_ONLY, false);
  EXPECT_EQ(whole->distances, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(whole->moves, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5}));
  // Read back: the start to any tile, [s, s] for the start itself, none
  // for a tile not reached.
  EXPECT_EQ(whole->getPathIndicesTo(4), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(whole->getPathIndicesTo(0), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(stopped->getPathIndicesTo(5), std::nullopt);
  EXPECT_EQ(stopped->getPathIndices(), (std::vector<int32_t>{0, 1, 2}));
  FlxDiagonalPathfinder finder;
  EXPECT_TRUE(finder.isComplete(stopped.get()));
  EXPECT_TRUE(finder.isTileSolved(stopped.get(), 3));
  // A goal outside the arrays counts as complete.
  auto outside = make<FlxTypedPathfinderData>(map.get(), 0, 99);
  EXPECT_TRUE(finder.isComplete(outside.get()));
  EXPECT_FALSE(outside->hasValidStartEnd());
  EXPECT_TRUE(outside->isExcluded(0));
  EXPECT_FALSE(outside->isExcluded(1));
  outside->destroy();
  EXPECT_FALSE(outside->map);
  EXPECT_TRUE(outside->distances.empty());
}

TEST_F(PathfinderTest, StartsAndGoalsThatAreNotFreeTiles) {
  auto map = mapOf(Grid({"S.#", "..G"}));
  FlxDiagonalPathfinder finder(Policy::DIAGONAL_SAME_COST);
  struct Case {
    int32_t start, goal;
  };
  // Outside the map (a start of -1 writes no cost anywhere), or solid.
  for (Case c : {Case{-1, 5}, Case{0, 6}, Case{0, -7}, Case{2, 5}, Case{0, 2}, Case{100000, 0}}) {
    EXPECT_FALSE(finder.findPathIndices(map.get(), c.start, c.goal)) << c.start << " to " << c.goal;
    EXPECT_FALSE(finder.computePathData(map.get(), c.start, c.goal)) << c.start << " to " << c.goal;
    EXPECT_FALSE(map->computePathDistance(c.start, c.goal)) << c.start << " to " << c.goal;
  }
  auto data = make<FlxTypedPathfinderData>(map.get(), -1, 5);
  EXPECT_EQ(data->distances, std::vector<int32_t>(6, -1));
  EXPECT_EQ(data->excluded, std::vector<int32_t>{-1});
  EXPECT_FALSE(finder.compute(data.get()));
}

TEST_F(PathfinderTest, PointsOfARouteAndTheSimplifiers) {
  // 10 px tiles: tile (x, y) has its centre at (10 x + 5, 10 y + 5).
  auto map = mapOf(Grid({"S....", "####.", ".....", ".####", "....G"}));
  auto start = FlxPoint::get(3, 7), end = FlxPoint::get(41, 48);
  // No simplifier: every tile's centre, the ends being the given points.
  auto all = map->findPath(start, end, FlxPathSimplifier::NONE(), Policy::ORTHOGONAL_ONLY);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 17u);
  EXPECT_EQ(all->front()->get_x(), 3);
  EXPECT_EQ(all->front()->get_y(), 7);
  EXPECT_EQ(all->back()->get_x(), 41);
  EXPECT_EQ((*all)[1]->get_x(), 15);
  EXPECT_EQ((*all)[1]->get_y(), 5);
  // In a line: the corners of the zigzag are left.
  auto line = map->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(45, 45), FlxPathSimplifier::LINE(),
                            Policy::ORTHOGONAL_ONLY);
  ASSERT_TRUE(line);
  std::vector<std::pair<double, double>> corners;
  for (auto& p : *line) corners.emplace_back(p->get_x(), p->get_y());
  EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{5, 5}, {45, 5}, {45, 25}, {5, 25}, {5, 45}, {45, 45}}));
  // By rays: each kept point sees the next one as its simplifier tests it.
  struct Simplified {
    FlxPathSimplifier simplifier;
    std::function<bool(const Ref<FlxPoint>&, const Ref<FlxPoint>&)> sees;
  };
  const Simplified simplified[] = {
      {FlxPathSimplifier::RAY(), [&](auto& a, auto& b) { return map->ray(a, b); }},
      {FlxPathSimplifier::RAY_STEP(4), [&](auto& a, auto& b) { return map->rayStep(a, b, nullptr, 4); }},
      {FlxPathSimplifier::RAY_BOX(6, 6), [&](auto& a, auto& b) { return map->ray(a, b); }},
  };
  for (const Simplified& s : simplified) {
    auto route = map->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(45, 45), s.simplifier, Policy::DIAGONAL_SAME_COST);
    ASSERT_TRUE(route);
    EXPECT_LE(route->size(), corners.size());
    EXPECT_EQ(route->front()->get_x(), 5);
    EXPECT_EQ(route->back()->get_y(), 45);
    for (size_t i = 1; i < route->size(); ++i)
      EXPECT_TRUE(s.sees((*route)[i - 1], (*route)[i])) << static_cast<int>(s.simplifier.kind) << " at " << i;
  }
  // On an open map the rays leave the two ends only.
  auto open = mapOf(Grid({"S....", ".....", "....G"}));
  for (const FlxPathSimplifier& s : {FlxPathSimplifier::RAY(), FlxPathSimplifier::RAY_STEP(1),
                                     FlxPathSimplifier::RAY_BOX(6, 6)})
    EXPECT_EQ(open->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(45, 25), s)->size(), 2u);
  // A function of the caller's is handed the data and the points.
  int calls = 0;
  auto custom = open->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(45, 25),
                               FlxPathSimplifier::CUSTOM([&](FlxTypedPathfinderData* d, FlxPathSimplifier::Points p) {
                                 ++calls;
                                 EXPECT_EQ(d->map.get(), open.get());
                                 p.resize(1);
                                 return p;
                               }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(custom->size(), 1u);
  // Start and goal in the same tile: exactly the two points given.
  auto same = open->findPath(FlxPoint::weak(1, 2), FlxPoint::weak(8, 9));
  ASSERT_TRUE(same);
  ASSERT_EQ(same->size(), 2u);
  EXPECT_EQ((*same)[0]->get_x(), 1);
  EXPECT_EQ((*same)[1]->get_y(), 9);
  // No route: none. A point outside the map or on a solid tile: none.
  EXPECT_FALSE(mapOf(Grid({"S.#..", "..#.G"}))->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(45, 15)));
  EXPECT_FALSE(map->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(5, 15)));
  EXPECT_FALSE(open->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(500, 5)));
}

TEST_F(PathfinderTest, LineSimplifierDropsPointsInAStraightLine) {
  FlxDiagonalPathfinder finder;
  auto pts = [](std::vector<std::pair<double, double>> xy) {
    FlxPathSimplifier::Points out;
    for (auto [x, y] : xy) out.push_back(make<FlxPoint>(x, y));
    return out;
  };
  auto xs = [](const FlxPathSimplifier::Points& p) {
    std::vector<std::pair<double, double>> out;
    for (auto& q : p) out.emplace_back(q->get_x(), q->get_y());
    return out;
  };
  struct Case {
    std::vector<std::pair<double, double>> in, out;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 1}, {0, 2}}, {{0, 0}, {0, 2}}},  // first and last share x
      {{{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {2, 2}}},  // equal slopes
      {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}, {{0, 0}, {3, 0}, {3, 1}}},
      {{{4, 4}}, {{4, 4}}},
  };
  for (const Case& c : cases) {
    auto p = pts(c.in);
    finder.simplifyLine(nullptr, p);
    EXPECT_EQ(xs(p), c.out);
  }
}

TEST_F(PathfinderTest, WhatFailsAndHow) {
  // The base pathfinder leaves neighbours and costs to a subclass.
  auto map = mapOf(Grid({"S..", "..G"}));
  FlxTypedPathfinder base([](FlxBaseTilemap* m, int32_t s, int32_t e) { return make<FlxTypedPathfinderData>(m, s, e); });
  EXPECT_EQ(errorText([&] { base.findPathIndices(map.get(), 0, 5); }),
            "FlxTilemapPathPolicy.getNeighbors should not be called, It must be overriden in derived classes");
  EXPECT_EQ(errorText([&] { base.getDistance(nullptr, 0, 1); }),
            "FlxTilemapPathPolicy.getDistance should not be called, It must be overriden in derived classes");

  // A map 0 wide: the column arithmetic raises, except the straight-only
  // cost, which needs none.
  auto narrow = make<tiletest::DataMap>();
  narrow->loadMapFromArray({0, 0}, 0, 2, {});
  auto data = make<FlxTypedPathfinderData>(narrow.get(), 0, 1);
  FlxDiagonalPathfinder finder(Policy::DIAGONAL_DOUBLE_COST);
  for (auto call : std::vector<std::function<void()>>{[&] { data->getX(1); }, [&] { data->getY(1); },
                                                      [&] { finder.getInBoundDirections(data.get(), 1); },
                                                      [&] { finder.getDistance(data.get(), 0, 1); },
                                                      [&] { finder.compute(data.get()); }})
    EXPECT_EQ(errorText(call), "Mod by 0 Error.");
  finder.diagonalPolicy = Policy::ORTHOGONAL_ONLY;
  EXPECT_EQ(finder.getDistance(data.get(), 0, 1), 1);

  // The base map answers the searches by index from its data alone (no
  // tile objects: every tile is free), but not the searches by point.
  auto plain = make<tiletest::DataMap>();
  plain->loadMapFromCSV("0,0,0\n0,0,0", {});
  // Neighbours are tried up, down, left, right: the first to reach a tile
  // at a cost keeps it.
  EXPECT_EQ(finder.findPathIndices(plain.get(), 0, 5), (std::vector<int32_t>{0, 3, 4, 5}));
  EXPECT_EQ(errorText([&] { plain->findPath(FlxPoint::weak(0, 0), FlxPoint::weak(1, 1)); }),
            "getTileIndexByCoords must be implemented");
  auto indexData = plain->computePathData(0, 5, Policy::ORTHOGONAL_ONLY);
  ASSERT_TRUE(indexData);
  EXPECT_EQ(errorText([&] { finder.getPathPointsFromIndices(indexData.get(), {0, 1}); }),
            "getTileCoordsByIndex must be implemented");
  EXPECT_EQ(errorText([&] { finder.simplifyPath(indexData.get(), {make<FlxPoint>(0, 0), make<FlxPoint>(1, 1),
                                                                    make<FlxPoint>(2, 2)},
                                                 FlxPathSimplifier::RAY()); }),
            "ray must be implemented");
  EXPECT_EQ(finder.simplifyPath(indexData.get(), {make<FlxPoint>(0, 0), make<FlxPoint>(1, 1), make<FlxPoint>(2, 2)},
                                FlxPathSimplifier::LINE())
                .size(),
            2u);
}

TEST_F(PathfinderTest, SharedPathfinderAndByName) {
  // The maps share one pathfinder; each query sets its policy.
  ASSERT_TRUE(FlxBaseTilemap::diagonalPathfinder);
  EXPECT_EQ(FlxBaseTilemap::diagonalPathfinder->diagonalPolicy, Policy::ORTHOGONAL_ONLY);
  auto map = mapOf(Grid({"S..", "...", "..G"}));
  map->findPath(FlxPoint::weak(5, 5), FlxPoint::weak(25, 25));
  EXPECT_EQ(FlxBaseTilemap::diagonalPathfinder->diagonalPolicy, Policy::DIAGONAL_DOUBLE_COST);
  EXPECT_EQ(map->getDiagonalPathfinder(Policy::DIAGONAL_SAME_COST), FlxBaseTilemap::diagonalPathfinder.get());
  EXPECT_EQ(FlxBaseTilemap::diagonalPathfinder->diagonalPolicy, Policy::DIAGONAL_SAME_COST);
  FlxDiagonalPathfinder own(Policy::ORTHOGONAL_ONLY);
  EXPECT_EQ(map->findPathCustom(&own, FlxPoint::weak(5, 5), FlxPoint::weak(25, 25), FlxPathSimplifier::NONE())->size(),
            5u);

  // By name, with a simplifier given as its enumeration value.
  const Dynamic m(map.get());
  const Enum* simplifiers = Reflect::resolveEnum("engine.path.FlxPathSimplifier");
  ASSERT_NE(simplifiers, nullptr);
  const Dynamic box[] = {Dynamic(4.0), Dynamic(4.0)};
  const Dynamic args[] = {Dynamic(FlxPoint::weak(5, 5).get()), Dynamic(FlxPoint::weak(25, 25).get()),
                          simplifiers->create("RAY_BOX", Args(box, 2)), Dynamic(Policy::ORTHOGONAL_ONLY)};
  const Dynamic route = Reflect::callMethod(m, "findPath", Args(args, 4));
  EXPECT_EQ(route.toString(), "[(x: 5 | y: 5),(x: 25 | y: 25)]");
  const Dynamic bad[] = {args[0], args[1], Dynamic("RAY")};
  EXPECT_THROW(Reflect::callMethod(m, "findPath", Args(bad, 3)), Error);
  const Dynamic idx[] = {Dynamic(0), Dynamic(8)};
  EXPECT_EQ(Reflect::callMethod(m, "computePathDistance", Args(idx, 2)).at(8).asInt(), 4);
  Ref<Object> finder = Reflect::createInstance("engine.path.FlxDiagonalPathfinder", Args(idx + 1, 1));
  EXPECT_EQ(Reflect::field(Dynamic(finder.get()), "diagonalPolicy").asInt(), 8);
  EXPECT_EQ(Reflect::field(Reflect::resolvePath("engine.path.FlxDiagonalPolicy"), "DIAGONAL_DOUBLE_COST").asInt(), 2);
}

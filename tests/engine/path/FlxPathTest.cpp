// Objects that follow paths, driven by the engine's update loop: the five
// modes, snapping, the axes, auto-rotation, the immovable flag, the node
// list's edits and whose points `destroy` gives back.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "PathTestEnv.h"
#include "engine/path/FlxPath.h"
#include "engine/path/FlxPathDrawData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using namespace pathtest;

namespace {

struct Pt {
  double x, y;
};

// The point at arc length `s` along the polyline through `stops`, or the
// last stop when the polyline is shorter.
Pt alongPolyline(const std::vector<Pt>& stops, double s) {
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const double dx = stops[i + 1].x - stops[i].x, dy = stops[i + 1].y - stops[i].y;
    const double len = std::hypot(dx, dy);
    if (s <= len) return {stops[i].x + dx * s / len, stops[i].y + dy * s / len};
    s -= len;
  }
  return stops.back();
}

FlxPath::Nodes nodesOf(std::initializer_list<Pt> pts) {
  FlxPath::Nodes out;
  for (const Pt& p : pts) out.push_back(make<FlxPoint>(p.x, p.y));
  return out;
}

class FlxPathTest : public PathGameTest {};

}  // namespace

TEST_F(FlxPathTest, FiveModesVisitTheNodesInTheirOrderAtConstantSpeed) {
  // An L of nodes with sides 120 and 50 and a 130 diagonal back: at 500 px/s
  // and 0.02 s a step the object travels 10 px a step and reaches every node
  // at the end of a step.
  const Pt A{0, 0}, B{120, 0}, C{120, 50};
  struct Case {
    const char* name;
    int32_t mode;
    std::vector<Pt> order;  // the nodes in the order the mode visits them
    bool stops;             // the path ends at the last of them
    std::vector<int> completions;  // the steps at whose end onComplete has run
  };
  // Steps to reach: B 12, C 17; the diagonal back takes 13 more.
  const Case cases[] = {
      {"FORWARD", FlxPath::FORWARD, {A, B, C}, true, {18}},
      {"BACKWARD", FlxPath::BACKWARD, {C, B, A}, true, {18}},
      {"LOOP_FORWARD", FlxPath::LOOP_FORWARD, {A, B, C, A, B, C, A, B}, false, {18, 48}},
      {"LOOP_BACKWARD", FlxPath::LOOP_BACKWARD, {C, B, A, C, B, A, C, B}, false, {18, 48}},
      {"YOYO", FlxPath::YOYO, {A, B, C, B, A, B, C, B, A}, false, {18, 35, 52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pt first = c.order.front();
    auto o = objectCentredAt(first.x, first.y);
    auto path = make<FlxPath>();
    std::vector<int> completed;
    int step = 0;
    path->set_onComplete([&](FlxPath* p) {
      EXPECT_EQ(p, path.get());
      completed.push_back(step);
    });
    FlxPath::Nodes nodes = nodesOf({A, B, C});
    o->set_path(path);
    path->start(&nodes, 500, c.mode);
    ASSERT_TRUE(path->active);
    for (step = 1; step <= 60; ++step) {
      steps(1);
      // The step that arrives at a node snaps onto it and leaves it by a
      // whole step's travel, so the centre is where constant speed along
      // the visited nodes puts it.
      const Pt want = alongPolyline(c.order, 10.0 * step);
      ASSERT_NEAR(centreX(*o), want.x, 1e-6) << "step " << step;
      ASSERT_NEAR(centreY(*o), want.y, 1e-6) << "step " << step;
    }
    // Completion runs once, in the step after the object reached the last
    // node, when it sees itself there (and at each turn of the repeating
    // modes).
    std::vector<int> firstCompletions(completed.begin(), completed.begin() + std::min(completed.size(), c.completions.size()));
    EXPECT_EQ(firstCompletions, c.completions);
    if (c.stops) {
      EXPECT_EQ(completed.size(), 1u);
      EXPECT_TRUE(path->finished);
      EXPECT_FALSE(path->active);
      EXPECT_EQ(o->velocity->get_x(), 0);
      EXPECT_EQ(o->velocity->get_y(), 0);
    } else {
      EXPECT_TRUE(path->active);
      EXPECT_FALSE(path->finished);
    }
    o->set_path(nullptr);
    screen()->remove(o.get(), true);
    path->destroy();
  }
}

TEST_F(FlxPathTest, SingleNodeAndSmallYoyos) {
  // One node in FORWARD: the update that finds the object on it snaps it,
  // completes once and stops the object.
  auto o = objectCentredAt(0, 0);
  o->velocity->set(30, 40);
  auto path = make<FlxPath>();
  int completions = 0;
  path->set_onComplete([&](FlxPath*) { ++completions; });
  FlxPath::Nodes one = nodesOf({{3, 4}});
  o->set_path(path);
  path->start(&one, 500);
  steps(1);
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(centreX(*o), 3);
  EXPECT_DOUBLE_EQ(centreY(*o), 4);
  EXPECT_EQ(o->velocity->get_x(), 0);
  EXPECT_EQ(o->velocity->get_y(), 0);
  EXPECT_TRUE(path->finished);
  steps(3);
  EXPECT_EQ(completions, 1);

  // YOYO with one node keeps index 0 and completes on every update within
  // reach of it.
  completions = 0;
  path->start(&one, 500, FlxPath::YOYO);
  steps(4);
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(path->nodeIndex, 0);
  EXPECT_TRUE(path->active);

  // YOYO with two and three nodes: the indices it heads for.
  struct Case {
    FlxPath::Nodes nodes;
    std::vector<int32_t> heading;
  };
  const Case cases[] = {
      {nodesOf({{0, 0}, {10, 0}}), {1, 0, 1, 0, 1}},
      {nodesOf({{0, 0}, {10, 0}, {20, 0}}), {1, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    o->setPosition(-5, -5);
    // 10 px a step: every update reaches its node.
    path->start(&c.nodes, 500, FlxPath::YOYO);
    std::vector<int32_t> heading;
    for (size_t i = 0; i < c.heading.size(); ++i) {
      steps(1);
      heading.push_back(path->nodeIndex);
    }
    EXPECT_EQ(heading, c.heading);
  }
}

TEST_F(FlxPathTest, SpeedAxesRotationAndSetNode) {
  auto o = objectCentredAt(0, 0);
  auto path = make<FlxPath>();
  o->set_path(path);
  FlxPath::Nodes nodes = nodesOf({{0, 0}, {100, 60}});

  // A negative speed is stored as its size by start; a direct write keeps
  // what it is given.
  path->start(&nodes, -250);
  EXPECT_EQ(path->speed, 250);
  path->speed = -3;
  EXPECT_EQ(path->speed, -3);

  // Speed 0: an active path never advances and leaves the velocity as it is.
  path->start(&nodes, 0);
  o->velocity->set(7, 8);
  steps(3);
  EXPECT_EQ(path->nodeIndex, 0);
  EXPECT_TRUE(path->active);
  EXPECT_EQ(o->velocity->get_x(), 7);
  EXPECT_EQ(o->velocity->get_y(), 8);

  // Horizontal only: the vertical velocity is never written and snapping
  // moves x alone.
  o->setPosition(-5, 195);  // centre (0, 200)
  o->velocity->set(0, 0);
  o->acceleration->set(0, 0);
  path->axes = FlxAxes::X;
  path->start(&nodes, 1000);
  o->velocity->set_y(-1);  // marks the vertical velocity
  steps(1);
  EXPECT_DOUBLE_EQ(centreX(*o), 20);  // snapped to x 0, then 1000 px/s for 0.02 s
  EXPECT_EQ(o->velocity->get_x(), 1000);
  EXPECT_EQ(o->velocity->get_y(), -1);
  EXPECT_NEAR(centreY(*o), 200 - 0.02, 1e-9);  // moved by its own velocity only
  path->axes = FlxAxes::XY;

  // Auto-rotation: the object's angle is the direction of travel plus the
  // offset, with y pointing down.
  struct Turn {
    Pt to;
    double degrees;
  };
  const Turn turns[] = {{{100, 0}, 0}, {{0, 100}, 90}, {{-100, 0}, 180}, {{0, -100}, -90},
                        {{100, 100}, 45}, {{-100, 100}, 135}};
  for (const Turn& t : turns) {
    o->setPosition(-5, -5);
    o->angularVelocity = 12;
    FlxPath::Nodes two = nodesOf({{0, 0}, t.to});
    path->start(&two, 50, FlxPath::FORWARD, true);
    path->angleOffset = 10;
    steps(1);
    EXPECT_NEAR(o->get_angle(), t.degrees + 10, 1e-9) << t.to.x << "," << t.to.y;
    EXPECT_EQ(o->angularVelocity, 0);
  }
  path->angleOffset = 0;
  path->autoRotate = false;

  // setNode(-5) is setNode(0): the object is placed on node 0 and heads for
  // node 1; an index past the end is the last node.
  FlxPath::Nodes three = nodesOf({{10, 10}, {50, 10}, {90, 10}});
  path->start(&three, 100);
  o->setPosition(300, 300);
  path->setNode(-5);
  EXPECT_DOUBLE_EQ(centreX(*o), 10);
  EXPECT_DOUBLE_EQ(centreY(*o), 10);
  EXPECT_EQ(path->nodeIndex, 1);
  path->setNode(99);
  EXPECT_DOUBLE_EQ(centreX(*o), 90);
  EXPECT_TRUE(path->finished);  // FORWARD past its end
}

TEST_F(FlxPathTest, ImmovableIsForcedWhileRunningAndGivenBack) {
  auto o = objectCentredAt(0, 0);
  auto path = make<FlxPath>();
  o->set_path(path);
  FlxPath::Nodes nodes = nodesOf({{0, 0}, {30, 0}});
  path->start(&nodes, 500);
  // Between the restart and the first update the flag is only recorded.
  path->set_immovable(true);
  EXPECT_FALSE(o->get_immovable());
  steps(1);
  EXPECT_TRUE(o->get_immovable());
  EXPECT_EQ(path->_wasObjectImmovable, std::optional<bool>(false));
  // Turned off while running: the object's own flag comes back at once.
  path->set_immovable(false);
  EXPECT_FALSE(o->get_immovable());
  path->set_immovable(true);
  EXPECT_TRUE(o->get_immovable());
  steps(5);  // the end of the path gives the flag back
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(o->get_immovable());
  EXPECT_FALSE(path->_wasObjectImmovable.has_value());
}

TEST_F(FlxPathTest, NodeListEdits) {
  auto path = make<FlxPath>();
  EXPECT_EQ(path->head(), nullptr);
  EXPECT_EQ(path->tail(), nullptr);
  EXPECT_EQ(path->removeAt(0), nullptr);
  path->add(1, 1)->add(2, 2)->add(3, 3);
  auto xs = [&] {
    std::vector<double> out;
    for (auto& n : path->get_nodes()) out.push_back(n->get_x());
    return out;
  };
  path->addAt(9, 9, 99);   // past the end: appended
  path->addAt(8, 8, -1);   // negative: nothing
  path->addAt(0, 0, 0);
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2, 3, 9}));
  auto mine = make<FlxPoint>(5, 5);
  path->addPointAt(mine, 2, true);
  path->addPoint(mine);  // a pooled copy
  EXPECT_EQ(xs(), (std::vector<double>{0, 1, 5, 2, 3, 9, 5}));
  EXPECT_EQ(path->get_nodes()[2], mine);
  EXPECT_NE(path->get_nodes()[6], mine);
  EXPECT_EQ(path->head()->get_x(), 0);
  EXPECT_EQ(path->tail()->get_x(), 5);
  // removeAt: the last index and any index past it take the last node; a
  // negative index takes nothing.
  EXPECT_EQ(path->removeAt(6)->get_x(), 5);
  EXPECT_EQ(path->removeAt(40)->get_x(), 9);
  EXPECT_EQ(path->removeAt(-1), nullptr);
  EXPECT_EQ(path->removeAt(1)->get_x(), 1);
  EXPECT_EQ(path->remove(mine), mine);
  EXPECT_EQ(path->remove(mine), nullptr);
  EXPECT_EQ(xs(), (std::vector<double>{0, 2, 3}));
  // set_nodes ignores null.
  path->set_nodes(nullptr);
  EXPECT_EQ(path->get_nodes().size(), 3u);
}

TEST_F(FlxPathTest, DestroyGivesBackOnlyThePointsThePathTook) {
  FlxPath::Nodes callers = nodesOf({{0, 0}, {1, 1}});
  auto callerPooled = FlxPoint::get(2, 2);  // the caller's, though from the pool
  callers.push_back(callerPooled);
  auto path = make<FlxPath>(&callers);
  path->add(3, 3);
  path->addPoint(callerPooled);  // a copy the path takes
  auto byReference = FlxPoint::get(4, 4);
  path->addPoint(byReference, true);
  Ref<FlxPoint> taken = path->get_nodes()[3];
  Ref<FlxPoint> copy = path->get_nodes()[4];
  Ref<FlxPoint> handedOut = path->removeAt(3);  // the caller's from now on
  EXPECT_EQ(handedOut, taken);
  EXPECT_TRUE(path->tookFromPool(copy.get()));
  EXPECT_FALSE(path->tookFromPool(handedOut.get()));
  path->destroy();
  EXPECT_TRUE(path->get_nodes().empty());
  EXPECT_TRUE(copy->_inPool);
  for (auto& p : callers) EXPECT_FALSE(p->_inPool) << p->toString();
  EXPECT_FALSE(byReference->_inPool);
  EXPECT_FALSE(handedOut->_inPool);

  // Points the path took but that a new node list dropped are not given
  // back either (the caller may hold the old list).
  auto other = make<FlxPath>();
  other->add(7, 7);
  FlxPath::Nodes before = other->get_nodes();
  other->set_nodes(&callers);
  other->destroy();
  EXPECT_FALSE(before[0]->_inPool);
  for (auto& p : callers) EXPECT_FALSE(p->_inPool);
}

TEST_F(FlxPathTest, NodeIndexThatNoLongerNamesANode) {
  auto o = objectCentredAt(0, 0);
  auto path = make<FlxPath>();
  o->set_path(path);
  FlxPath::Nodes nodes = nodesOf({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  path->start(&nodes, 500);
  steps(12);  // heading for node 2
  ASSERT_EQ(path->nodeIndex, 2);
  // The list shrinks under the running path: it heads for the last node
  // that is left and ends there.
  path->removeAt(3);
  path->removeAt(2);
  steps(1);
  EXPECT_EQ(path->nodeIndex, 1);
  steps(20);
  EXPECT_TRUE(path->finished);
  EXPECT_DOUBLE_EQ(centreX(*o), 100);

  // A list emptied under a running path cancels it and stops the object.
  path->start(&nodes, 500, FlxPath::LOOP_FORWARD);
  steps(2);
  FlxPath::Nodes none;
  path->set_nodes(&none);
  steps(1);
  EXPECT_TRUE(path->finished);
  EXPECT_FALSE(path->active);
  EXPECT_EQ(o->velocity->get_x(), 0);

  // A node index moved outside the list by hand is brought back into it.
  path->start(&nodes, 500, FlxPath::LOOP_FORWARD);
  path->nodeIndex = 40;
  steps(1);
  EXPECT_EQ(path->nodeIndex, 3);
  path->nodeIndex = -7;
  steps(1);
  EXPECT_GE(path->nodeIndex, 0);
  EXPECT_LT(path->nodeIndex, 4);
}

TEST_F(FlxPathTest, CompletionCallbacksThatChangeThePathOrTheObject) {
  FlxPath::Nodes nodes = nodesOf({{0, 0}, {10, 0}});
  // The callback replaces itself, detaches the path and destroys the object:
  // the step ends without touching the object.
  auto o = objectCentredAt(0, 0);
  auto path = make<FlxPath>();
  o->set_path(path);
  int calls = 0;
  path->set_onComplete([&](FlxPath* p) {
    ++calls;
    p->set_onComplete([&](FlxPath*) { calls += 100; });
    o->set_path(nullptr);
    o->destroy();
  });
  path->start(&nodes, 500, FlxPath::LOOP_FORWARD);
  steps(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(path->object.get(), nullptr);

  // The last reference to the path goes in its own callback.
  auto o2 = objectCentredAt(0, 0);
  {
    auto p2 = make<FlxPath>();
    o2->set_path(p2);
    p2->set_onComplete([&](FlxPath* p) {
      p->destroy();
      o2->set_path(nullptr);
    });
    p2->start(&nodes, 500, FlxPath::LOOP_FORWARD);
  }
  steps(4);
  EXPECT_EQ(o2->get_path(), nullptr);
}

TEST_F(FlxPathTest, NodeListsAreBoundedBeforeTheyAreCopied) {
  FlxPath::Nodes huge(FlxPath::MAX_NODES + 1);
  auto path = make<FlxPath>();
  path->add(1, 1);
  try {
    path->start(&huge);
    ADD_FAILURE() << "a list over the limit was taken";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("at most 4194304 nodes"), std::string::npos) << e.what();
  }
  EXPECT_EQ(path->get_nodes().size(), 1u);
  EXPECT_THROW(make<FlxPath>(&huge), Error);
}

TEST_F(FlxPathTest, ReachableByNameAndDrawDataDefaults) {
  auto o = objectCentredAt(0, 0);
  Ref<Object> path = Reflect::createInstance("engine.path.FlxPath");
  ASSERT_TRUE(path);
  Reflect::setField(Dynamic(o.get()), "path", Dynamic(path.get()));
  EXPECT_EQ(o->get_path().get(), path.get());
  const Dynamic nodes = Dynamic::array({Dynamic(make<FlxPoint>(0, 0)), Dynamic(make<FlxPoint>(40, 0))});
  const Dynamic args[] = {nodes, Dynamic(1000.0)};
  Reflect::callMethod(Dynamic(path.get()), "start", Args(args, 2));
  EXPECT_TRUE(Reflect::field(Dynamic(path.get()), "active").asBool());
  steps(3);
  EXPECT_DOUBLE_EQ(centreX(*o), 40);
  EXPECT_TRUE(Reflect::field(Dynamic(path.get()), "finished").asBool());
  EXPECT_EQ(Reflect::field(Dynamic(path.get()), "nodes").toString(), "[(x: 0 | y: 0),(x: 40 | y: 0)]");
  EXPECT_EQ(Reflect::field(Reflect::resolvePath("engine.path.FlxPath"), "YOYO").asInt(), 0x1000);

  Ref<Object> data = Reflect::createInstance("engine.path.FlxPathDrawData");
  const Dynamic d(data.get());
  EXPECT_EQ(static_cast<uint32_t>(Reflect::field(d, "lineColor").asInt()), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(Reflect::field(d, "startColor").asInt()), 0xFF008000u);
  EXPECT_EQ(static_cast<uint32_t>(Reflect::field(d, "endColor").asInt()), 0xFFFF0000u);
  EXPECT_EQ(Reflect::field(d, "nodeSize").asInt(), 3);
  EXPECT_EQ(Reflect::field(d, "endSize").asInt(), 5);
  const Dynamic some[] = {Dynamic(0x11223344), Dynamic(), Dynamic(), Dynamic(), Dynamic(7)};
  Ref<Object> custom = Reflect::createInstance("engine.path.FlxPathDrawData", Args(some, 5));
  EXPECT_EQ(Reflect::field(Dynamic(custom.get()), "lineColor").asInt(), 0x11223344);
  EXPECT_EQ(static_cast<uint32_t>(Reflect::field(Dynamic(custom.get()), "nodeColor").asInt()), 0xFFFFFFFFu);
  EXPECT_EQ(Reflect::field(Dynamic(custom.get()), "lineSize").asInt(), 7);
  EXPECT_EQ(Reflect::field(Dynamic(custom.get()), "startSize").asInt(), 5);
}

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxObject.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxLinkedList.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxQuadTree.h"
#include "engine/math/FlxRect.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

class FlxQuadTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    FlxQuadTree::clearCache();
    FlxLinkedList::clearCache();
    FlxQuadTree::divisions = 6;
  }
  void TearDown() override {
    FlxQuadTree::clearCache();
    FlxLinkedList::clearCache();
    FlxG::shutdown();
  }

  // An object that did not move this frame.
  static Ref<FlxObject> obj(double x, double y, double w, double h) {
    auto o = make<FlxObject>(x, y, w, h);
    o->last->set(x, y);
    return o;
  }

  // Runs one pass and records the pairs handed to the notify callback.
  using Pairs = std::vector<std::pair<FlxBasic*, FlxBasic*>>;
  static bool pass(const FlxRect& root, FlxBasic* a, FlxBasic* b, Pairs* pairs,
                   const FlxQuadTree::ProcessCallback& process = nullptr) {
    Ref<FlxQuadTree> tree = FlxQuadTree::recycle(root.x, root.y, root.width, root.height);
    tree->load(a, b, [pairs](FlxBasic* p, FlxBasic* q) { pairs->emplace_back(p, q); }, process);
    const bool result = tree->execute();
    tree->destroy();
    return result;
  }

  static std::vector<FlxObject*> listOf(const Ref<FlxLinkedList>& head) {
    std::vector<FlxObject*> out;
    for (FlxLinkedList* c = head.get(); c; c = c->next.get())
      if (c->object) out.push_back(c->object.get());
    return out;
  }
};

TEST_F(FlxQuadTreeTest, MinimumNodeSizeDecidesWhereNodesStopSubdividing) {
  // A tiny object in the north-west corner goes down the north-west branch
  // until a node is too small to subdivide.
  auto o = obj(-9, -9, 1, 1);
  Ref<FlxQuadTree> root = FlxQuadTree::recycle(-10, -10, 1300, 740);
  EXPECT_EQ(FlxQuadTree::_min, 170);
  root->add(o.get(), FlxQuadTree::A_LIST);
  FlxQuadTree* n1 = root->_northWestTree.get();
  ASSERT_NE(n1, nullptr);
  FlxQuadTree* n2 = n1->_northWestTree.get();
  ASSERT_NE(n2, nullptr);
  FlxQuadTree* n3 = n2->_northWestTree.get();
  ASSERT_NE(n3, nullptr);
  EXPECT_TRUE(root->_canSubdivide);
  EXPECT_DOUBLE_EQ(n1->width, 650);
  EXPECT_TRUE(n1->_canSubdivide);
  EXPECT_DOUBLE_EQ(n2->height, 185);
  EXPECT_TRUE(n2->_canSubdivide);
  EXPECT_DOUBLE_EQ(n3->width, 162.5);
  EXPECT_DOUBLE_EQ(n3->height, 92.5);
  EXPECT_FALSE(n3->_canSubdivide);
  EXPECT_EQ(n3->_northWestTree, nullptr);
  EXPECT_EQ(listOf(n3->_headA), std::vector<FlxObject*>{o.get()});
  EXPECT_TRUE(listOf(root->_headA).empty());
  EXPECT_TRUE(listOf(n2->_headA).empty());
  // No other branch was made.
  EXPECT_EQ(root->_northEastTree, nullptr);
  EXPECT_EQ(root->_southEastTree, nullptr);
  EXPECT_EQ(root->_southWestTree, nullptr);
  root->destroy();
  // A division count of 0 is taken as 1 instead of dividing by zero.
  FlxQuadTree::divisions = 0;
  Ref<FlxQuadTree> coarse = FlxQuadTree::recycle(0, 0, 100, 60);
  EXPECT_EQ(FlxQuadTree::_min, 80);
  coarse->destroy();
}

TEST_F(FlxQuadTreeTest, PlacementByRootSize) {
  // A root no larger than the minimum keeps everything, inside or not.
  FlxQuadTree::divisions = 1;
  auto inside = obj(2, 2, 3, 3), outside = obj(500, 500, 3, 3);
  Ref<FlxQuadTree> small = FlxQuadTree::recycle(0, 0, 10, 10);
  EXPECT_EQ(FlxQuadTree::_min, 10);
  EXPECT_FALSE(small->_canSubdivide);
  small->add(inside.get(), FlxQuadTree::A_LIST);
  small->add(outside.get(), FlxQuadTree::A_LIST);
  EXPECT_EQ(listOf(small->_headA), (std::vector<FlxObject*>{inside.get(), outside.get()}));
  small->destroy();

  // A root that can subdivide leaves an object wholly outside it out.
  FlxQuadTree::divisions = 6;
  Ref<FlxQuadTree> big = FlxQuadTree::recycle(0, 0, 1000, 1000);
  auto far = obj(2000, 2000, 10, 10), twin = obj(2000, 2000, 10, 10);
  big->load(far.get(), twin.get(), [](FlxBasic*, FlxBasic*) { ADD_FAILURE() << "compared outside objects"; });
  EXPECT_TRUE(listOf(big->_headA).empty());
  EXPECT_TRUE(listOf(big->_headB).empty());
  EXPECT_EQ(big->_northWestTree, nullptr);
  EXPECT_EQ(big->_southEastTree, nullptr);
  EXPECT_FALSE(big->execute());
  big->destroy();
}

TEST_F(FlxQuadTreeTest, StraddlingObjectGoesIntoEveryQuadrantItReaches) {
  // With 2 divisions the root (1000 x 1000) subdivides and its quadrants
  // (500 x 500) do not.
  FlxQuadTree::divisions = 2;
  Ref<FlxQuadTree> tree = FlxQuadTree::recycle(0, 0, 1000, 1000);
  EXPECT_EQ(FlxQuadTree::_min, 500);
  auto centre = obj(490, 490, 20, 20);   // over both centre lines
  auto east = obj(600, 100, 20, 20);     // north-east quadrant alone
  auto band = obj(100, 490, 100, 20);    // on the horizontal centre line, west side
  auto edge = obj(0, 100, 20, 20);       // on the root's left edge: not wholly inside
  auto cover = obj(-5, -5, 1010, 1010);  // covers the root
  tree->add(centre.get(), FlxQuadTree::A_LIST);
  tree->add(east.get(), FlxQuadTree::A_LIST);
  tree->add(band.get(), FlxQuadTree::A_LIST);
  tree->add(edge.get(), FlxQuadTree::A_LIST);
  tree->add(cover.get(), FlxQuadTree::A_LIST);
  // The covering object stays at the root and is appended to every node
  // below it.
  EXPECT_EQ(listOf(tree->_headA), std::vector<FlxObject*>{cover.get()});
  ASSERT_TRUE(tree->_northWestTree && tree->_northEastTree && tree->_southEastTree && tree->_southWestTree);
  EXPECT_FALSE(tree->_northWestTree->_canSubdivide);
  EXPECT_EQ(listOf(tree->_northWestTree->_headA),
            (std::vector<FlxObject*>{centre.get(), band.get(), edge.get(), cover.get()}));
  EXPECT_EQ(listOf(tree->_southWestTree->_headA),
            (std::vector<FlxObject*>{centre.get(), band.get(), cover.get()}));
  EXPECT_EQ(listOf(tree->_southEastTree->_headA), (std::vector<FlxObject*>{centre.get(), cover.get()}));
  EXPECT_EQ(listOf(tree->_northEastTree->_headA),
            (std::vector<FlxObject*>{centre.get(), east.get(), cover.get()}));
  EXPECT_TRUE(listOf(tree->_headB).empty());
  tree->destroy();

  // A node made after an object was added at its parent starts with a copy
  // of the parent's lists.
  FlxQuadTree::divisions = 6;
  Ref<FlxQuadTree> deep = FlxQuadTree::recycle(0, 0, 1000, 1000);
  deep->add(cover.get(), FlxQuadTree::B_LIST);
  deep->add(east.get(), FlxQuadTree::B_LIST);
  ASSERT_NE(deep->_northEastTree, nullptr);
  EXPECT_EQ(listOf(deep->_headB), std::vector<FlxObject*>{cover.get()});
  EXPECT_EQ(listOf(deep->_northEastTree->_headB), (std::vector<FlxObject*>{cover.get()}));
  // (east sits in the north-west of the north-west of the north-east quadrant)
  ASSERT_NE(deep->_northEastTree->_northWestTree, nullptr);
  FlxQuadTree* eastNode = deep->_northEastTree->_northWestTree->_northWestTree.get();
  ASSERT_NE(eastNode, nullptr);
  EXPECT_FALSE(eastNode->_canSubdivide);
  EXPECT_EQ(listOf(deep->_northEastTree->_northWestTree->_headB), (std::vector<FlxObject*>{cover.get()}));
  EXPECT_EQ(listOf(eastNode->_headB), (std::vector<FlxObject*>{cover.get(), east.get()}));
  deep->destroy();
}

TEST_F(FlxQuadTreeTest, HullsAndTouchingEdges) {
  const FlxRect root(0, 0, 40, 40);
  struct Case {
    const char* name;
    double ax, ay, alx, aly, bx, by;
    bool overlaps;
  };
  const Case cases[] = {
      {"edges touch", 0, 0, 0, 0, 10, 0, false},
      {"corners touch", 0, 0, 0, 0, 10, 10, false},
      {"half overlap", 0, 0, 0, 0, 5, 5, true},
      {"passed through during the frame", 20, 0, 0, 0, 12, 0, true},
      {"moved away, hull still reaches", 0, 0, 8, 0, 14, 0, true},
      {"moved away, hull apart", 0, 0, 2, 0, 14, 0, false},
  };
  FlxQuadTree::divisions = 1;  // one node: placement does not decide
  for (const Case& c : cases) {
    auto a = obj(c.ax, c.ay, 10, 10);
    a->last->set(c.alx, c.aly);
    auto b = obj(c.bx, c.by, 10, 10);
    Pairs pairs;
    EXPECT_EQ(pass(root, a.get(), b.get(), &pairs), c.overlaps) << c.name;
    EXPECT_EQ(pairs.size(), c.overlaps ? 1u : 0u) << c.name;
  }
}

TEST_F(FlxQuadTreeTest, PairOrderOneListAndTwoLists) {
  FlxQuadTree::divisions = 1;
  const FlxRect root(0, 0, 20, 20);
  auto a = obj(0, 0, 10, 10), b = obj(1, 1, 10, 10), c = obj(2, 2, 10, 10), d = obj(3, 3, 10, 10);
  auto group = make<FlxGroup>();
  group->add(a), group->add(b), group->add(c);
  Pairs pairs;
  EXPECT_TRUE(pass(root, group.get(), nullptr, &pairs));
  EXPECT_EQ(pairs, (Pairs{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));

  auto other = make<FlxGroup>();
  other->add(c), other->add(d);
  auto first = make<FlxGroup>();
  first->add(a), first->add(c);
  pairs.clear();
  EXPECT_TRUE(pass(root, first.get(), other.get(), &pairs));
  // c belongs to both groups and is never compared with itself.
  EXPECT_EQ(pairs, (Pairs{{a.get(), c.get()}, {a.get(), d.get()}, {c.get(), d.get()}}));

  // The engine's test treats a group given twice as the group against itself.
  FlxG::worldBounds->set(0, 0, 20, 20);
  FlxG::worldDivisions = 1;
  Pairs viaFlxG;
  auto record = [&viaFlxG](FlxBasic* p, FlxBasic* q) { viaFlxG.emplace_back(p, q); };
  EXPECT_TRUE(FlxG::overlap(group.get(), group.get(), record));
  EXPECT_EQ(viaFlxG, (Pairs{{a.get(), b.get()}, {a.get(), c.get()}, {b.get(), c.get()}}));
  EXPECT_EQ(FlxQuadTree::divisions, 1);
}

TEST_F(FlxQuadTreeTest, PairSharingSeveralNodesIsReportedOncePerNode) {
  const FlxRect root(0, 0, 1000, 1000);
  auto a = obj(495, 495, 10, 10), b = obj(498, 498, 10, 10);
  Pairs pairs;
  EXPECT_TRUE(pass(root, a.get(), b.get(), &pairs));
  EXPECT_EQ(pairs.size(), 4u);
  const std::pair<FlxBasic*, FlxBasic*> ab(a.get(), b.get());
  for (auto& p : pairs) EXPECT_EQ(p, ab);
}

TEST_F(FlxQuadTreeTest, MembersThatCannotTakePartAreLeftOut) {
  FlxQuadTree::divisions = 1;
  const FlxRect root(0, 0, 20, 20);
  auto base = obj(0, 0, 10, 10);
  auto dead = obj(0, 0, 10, 10);
  dead->set_exists(false);
  auto solidless = obj(0, 0, 10, 10);
  solidless->set_allowCollisions(FlxObject::NONE);
  auto hidden = obj(0, 0, 10, 10);
  auto hiddenGroup = make<FlxGroup>();
  hiddenGroup->add(hidden);
  hiddenGroup->set_exists(false);
  auto nested = obj(1, 1, 5, 5);
  auto inner = make<FlxGroup>(), middle = make<FlxGroup>();
  inner->add(nested);
  middle->add(inner);
  auto plain = make<FlxBasic>();
  auto group = make<FlxGroup>();
  group->add(base), group->add(dead), group->add(solidless), group->add(hiddenGroup), group->add(middle),
      group->add(plain);
  Pairs pairs;
  EXPECT_TRUE(pass(root, group.get(), nullptr, &pairs));
  EXPECT_EQ(pairs, (Pairs{{base.get(), nested.get()}}));

  // An empty group: nothing, and false.
  pairs.clear();
  auto empty = make<FlxGroup>();
  EXPECT_FALSE(pass(root, empty.get(), nullptr, &pairs));
  EXPECT_FALSE(pass(root, empty.get(), group.get(), &pairs));
  EXPECT_TRUE(pairs.empty());
}

TEST_F(FlxQuadTreeTest, ProcessCallbackDecidesWhichPairsCount) {
  FlxQuadTree::divisions = 1;
  const FlxRect root(0, 0, 20, 20);
  auto a = obj(0, 0, 10, 10), b = obj(1, 1, 10, 10), c = obj(2, 2, 10, 10);
  auto group = make<FlxGroup>();
  group->add(a), group->add(b), group->add(c);
  Pairs pairs;
  EXPECT_FALSE(pass(root, group.get(), nullptr, &pairs, [](FlxBasic*, FlxBasic*) { return false; }));
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(pass(root, group.get(), nullptr, &pairs,
                   [&](FlxBasic* p, FlxBasic*) { return p == b.get(); }));
  EXPECT_EQ(pairs, (Pairs{{b.get(), c.get()}}));

  // An object killed by a callback is skipped for the rest of the pass.
  pairs.clear();
  Ref<FlxQuadTree> tree = FlxQuadTree::recycle(root.x, root.y, root.width, root.height);
  tree->load(group.get(), nullptr, [&](FlxBasic* p, FlxBasic* q) {
    pairs.emplace_back(p, q);
    if (q == b.get()) b->kill();
  });
  EXPECT_TRUE(tree->execute());
  tree->destroy();
  EXPECT_EQ(pairs, (Pairs{{a.get(), b.get()}, {a.get(), c.get()}}));
}

TEST_F(FlxQuadTreeTest, DestroyReturnsEverythingAndLeavesNoStaleObjects) {
  const FlxRect root(0, 0, 1000, 1000);
  auto group = make<FlxGroup>();
  for (int i = 0; i < 20; ++i) group->add(obj(i * 47.0, i * 31.0, 30, 30));
  Pairs pairs;
  pass(root, group.get(), nullptr, &pairs);
  const int32_t trees = FlxQuadTree::_NUM_CACHED_QUAD_TREES;
  const int32_t cells = FlxLinkedList::_NUM_CACHED_FLX_LIST;
  EXPECT_GT(trees, 1);
  EXPECT_GT(cells, 20);
  // Nothing in the pools holds on to an object or counts as live.
  int32_t seenTrees = 0, seenCells = 0;
  for (FlxQuadTree* t = FlxQuadTree::_cachedTreesHead.get(); t; t = t->next.get(), ++seenTrees) {
    EXPECT_FALSE(t->exists);
    EXPECT_EQ(t->_headA, nullptr);
    EXPECT_EQ(t->_northWestTree, nullptr);
  }
  for (FlxLinkedList* c = FlxLinkedList::_cachedListsHead.get(); c; c = c->next.get(), ++seenCells) {
    EXPECT_FALSE(c->exists);
    EXPECT_EQ(c->object, nullptr);
  }
  EXPECT_EQ(seenTrees, trees);
  EXPECT_EQ(seenCells, cells);
  EXPECT_EQ(FlxQuadTree::_object, nullptr);
  EXPECT_FALSE(FlxQuadTree::_notifyCallback);

  // The same pass again takes everything from the pools and makes nothing new.
  const Pairs first = pairs;
  pairs.clear();
  pass(root, group.get(), nullptr, &pairs);
  EXPECT_EQ(pairs, first);
  EXPECT_EQ(FlxQuadTree::_NUM_CACHED_QUAD_TREES, trees);
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, cells);

  // A recycled node starts empty, whatever it held before.
  Ref<FlxQuadTree> again = FlxQuadTree::recycle(0, 0, 10, 10);
  EXPECT_TRUE(again->exists);
  EXPECT_TRUE(listOf(again->_headA).empty());
  EXPECT_TRUE(listOf(again->_headB).empty());
  EXPECT_EQ(again->_northWestTree, nullptr);
  EXPECT_EQ(FlxQuadTree::_NUM_CACHED_QUAD_TREES, trees - 1);
  again->destroy();
}

TEST_F(FlxQuadTreeTest, LinkedListPoolAndLongChains) {
  // recycle takes from the pool when it can.
  Ref<FlxLinkedList> one = FlxLinkedList::recycle();
  EXPECT_TRUE(one->exists);
  one->destroy();
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, 1);
  one->destroy();  // already pooled: nothing
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, 1);
  EXPECT_EQ(FlxLinkedList::recycle(), one);
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, 0);

  // A 100 000-cell chain goes back whole, head on top, in chain order.
  const int n = 100000;
  auto o = obj(0, 0, 1, 1);
  Ref<FlxLinkedList> head = FlxLinkedList::recycle();
  FlxLinkedList* tail = head.get();
  tail->object = o;
  std::vector<FlxLinkedList*> order{tail};
  for (int i = 1; i < n; ++i) {
    tail->next = FlxLinkedList::recycle();
    tail = tail->next.get();
    tail->object = o;
    order.push_back(tail);
  }
  head->destroy();
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, n);
  EXPECT_EQ(FlxLinkedList::_cachedListsHead, head);
  FlxLinkedList* c = FlxLinkedList::_cachedListsHead.get();
  for (int i = 0; i < n && c; ++i, c = c->next.get()) {
    if (c != order[static_cast<size_t>(i)] || c->exists || c->object) {
      ADD_FAILURE() << "pool cell " << i << " out of order or live";
      break;
    }
  }
  EXPECT_EQ(o->refCount(), 1);
  FlxLinkedList::clearCache();
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, 0);
  EXPECT_EQ(FlxLinkedList::_cachedListsHead, nullptr);
  // A long chain that is simply dropped is released without deep recursion.
  {
    Ref<FlxLinkedList> h = make<FlxLinkedList>();
    FlxLinkedList* t = h.get();
    for (int i = 1; i < n; ++i) {
      t->next = make<FlxLinkedList>();
      t = t->next.get();
    }
  }
  head = nullptr;
  order.clear();
}

TEST_F(FlxQuadTreeTest, EngineOverlapCoversTheWorldBounds) {
  FlxG::worldBounds->set(0, 0, 100, 100);
  auto a = obj(10, 10, 10, 10), b = obj(15, 15, 10, 10);
  auto c = obj(500, 500, 10, 10), d = obj(505, 505, 10, 10);
  EXPECT_TRUE(FlxG::overlap(a.get(), b.get()));
  EXPECT_FALSE(FlxG::overlap(c.get(), d.get()));
  FlxG::worldBounds->set(0, 0, 1000, 1000);
  EXPECT_TRUE(FlxG::overlap(c.get(), d.get()));
  // Every pass hands its nodes back.
  EXPECT_EQ(FlxQuadTree::_cachedTreesHead->exists, false);
  EXPECT_EQ(FlxQuadTree::divisions, FlxG::worldDivisions);
}

TEST_F(FlxQuadTreeTest, CallbackCannotStartAnotherPassWhileOneRuns) {
  FlxG::worldBounds->set(0, 0, 100, 100);
  auto a = obj(10, 10, 10, 10), b = obj(15, 15, 10, 10), c = obj(50, 50, 10, 10), d = obj(52, 52, 10, 10);
  auto group = make<FlxGroup>();
  group->add(a), group->add(b), group->add(c), group->add(d);

  // A callback that tries a pass of its own is refused with a message that
  // names the cause, and the running pass goes on with its own callback and
  // pairs untouched.
  Pairs pairs;
  std::vector<std::string> refusals;
  auto notify = [&](FlxBasic* p, FlxBasic* q) {
    pairs.emplace_back(p, q);
    try {
      FlxG::overlap(c.get(), d.get(), [](FlxBasic*, FlxBasic*) { ADD_FAILURE() << "nested pass ran"; });
    } catch (const Error& e) {
      refusals.push_back(e.what());
    }
  };
  EXPECT_TRUE(FlxG::overlap(group.get(), nullptr, notify));
  ASSERT_EQ(pairs, (Pairs{{a.get(), b.get()}, {c.get(), d.get()}}));
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_NE(refusals[0].find("FlxQuadTree.recycle"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[0].find("running its callbacks"), std::string::npos) << refusals[0];

  // The other entry points of a pass are refused the same way, the
  // comparison that is running included.
  Ref<FlxQuadTree> spare = FlxQuadTree::recycle(0, 0, 100, 100);
  std::vector<std::string> refused;
  auto tryAll = [&](FlxBasic*, FlxBasic*) {
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"load", [&] { spare->load(c.get(), d.get()); }},
        {"add", [&] { spare->add(c.get(), FlxQuadTree::A_LIST); }},
        {"execute", [&] { spare->execute(); }},
        {"destroy", [&] { spare->destroy(); }},
        {"reset", [&] { spare->reset(0, 0, 1, 1); }},
        {"overlapNode", [&] { spare->overlapNode(); }},
        {"clearCache", [&] { FlxQuadTree::clearCache(); }},
    };
    for (const auto& [name, call] : calls) {
      try {
        call();
      } catch (const Error& e) {
        if (std::string(e.what()).find(std::string("FlxQuadTree.") + name + ":") == 0) refused.push_back(name);
      }
    }
  };
  EXPECT_TRUE(FlxG::overlap(a.get(), b.get(), tryAll));
  EXPECT_EQ(refused, (std::vector<std::string>{"load", "add", "execute", "destroy", "reset", "overlapNode",
                                               "clearCache"}));
  EXPECT_TRUE(spare->exists);
  EXPECT_TRUE(listOf(spare->_headA).empty());
  spare->destroy();

  // A refusal that is not caught leaves the engine's test; its tree still
  // goes back to the pool and the next pass runs.
  const int32_t pooled = FlxQuadTree::_NUM_CACHED_QUAD_TREES;
  EXPECT_THROW(FlxG::overlap(a.get(), b.get(), [&](FlxBasic*, FlxBasic*) { FlxG::overlap(c.get(), d.get()); }),
               Error);
  EXPECT_EQ(FlxQuadTree::_NUM_CACHED_QUAD_TREES, pooled);
  EXPECT_FALSE(FlxQuadTree::passRunning());
  EXPECT_TRUE(FlxG::overlap(c.get(), d.get()));
}

TEST_F(FlxQuadTreeTest, DestroyingAPooledTreeAgainChangesNothing) {
  Ref<FlxQuadTree> tree = FlxQuadTree::recycle(0, 0, 100, 100);
  auto a = obj(10, 10, 5, 5);
  tree->add(a.get(), FlxQuadTree::A_LIST);
  tree->destroy();
  const int32_t trees = FlxQuadTree::_NUM_CACHED_QUAD_TREES, cells = FlxLinkedList::_NUM_CACHED_FLX_LIST;
  tree->destroy();
  EXPECT_EQ(FlxQuadTree::_NUM_CACHED_QUAD_TREES, trees);
  EXPECT_EQ(FlxLinkedList::_NUM_CACHED_FLX_LIST, cells);
  // The pool is a chain without a loop: taking every tree out empties it.
  for (int32_t i = 0; i < trees; ++i) FlxQuadTree::recycle(0, 0, 1, 1);
  EXPECT_EQ(FlxQuadTree::_NUM_CACHED_QUAD_TREES, 0);
  EXPECT_EQ(FlxQuadTree::_cachedTreesHead, nullptr);
  // Outside a pass, the comparison step by name has nothing to compare.
  EXPECT_FALSE(FlxQuadTree::recycle(0, 0, 1, 1)->overlapNode());
}

TEST_F(FlxQuadTreeTest, ReachableByName) {
  const Dynamic cls = Reflect::resolvePath("engine.math.FlxQuadTree");
  ASSERT_FALSE(cls.isNull());
  Reflect::setField(cls, "divisions", Dynamic(2));
  auto a = obj(0, 0, 10, 10), b = obj(5, 5, 10, 10);
  const Dynamic rect[] = {Dynamic(0.0), Dynamic(0.0), Dynamic(40.0), Dynamic(40.0)};
  Dynamic tree = Reflect::callMethod(cls, "recycle", Args(rect, 4));
  EXPECT_EQ(Reflect::field(cls, "_min").asInt(), 20);
  const Dynamic operands[] = {toDynamic(a), toDynamic(b)};
  Reflect::callMethod(tree, "load", Args(operands, 2));
  EXPECT_TRUE(Reflect::callMethod(tree, "execute").asBool());
  Reflect::callMethod(tree, "destroy");
  EXPECT_FALSE(Reflect::field(tree, "exists").asBool());
  const Dynamic list = Reflect::resolvePath("engine.math.FlxLinkedList");
  EXPECT_GE(Reflect::field(list, "_NUM_CACHED_FLX_LIST").asInt(), 2);
}

}  // namespace

/*
 * Runs small groups of recording members through adding, removal, walking, recycling, sorting,
 * drawing and destruction, and checks which slot each member ends up in. Probe is the member used
 * in most tests: its update and draw leave a trace, and its callback can change the group in the
 * middle of a walk. The recurring distinction is between a removal that leaves a null hole, so
 * that later members keep their index, and one that splices, so that they shift down. Tests build
 * on their own earlier steps, so the order of statements within a test matters. The default camera
 * list is static state shared beyond a single test, and the drawing test puts it back to null at
 * its end.
 */
#include "engine/group/FlxTypedGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineObjectsEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "runtime/Reflect.h"

namespace {

// A member that records its updates and can act on its group while updated.
class Probe : public FlxBasic {
 public:
  // The log is borrowed, not owned, so the vector has to outlive the updates. With the default
  // null, update records nothing.
  explicit Probe(std::vector<int>* log = nullptr, int tag = 0) : log(log), tag(tag) {}
  void update(double) override {
    // Logged before the callback runs, so a member that removes itself during its own update still
    // appears in the log.
    if (log) log->push_back(tag);
    if (onUpdate) onUpdate(this);
  }
  void draw() override {
    // Recorded before the possible throw, so a test can still see which cameras a failing draw was
    // given.
    drawnTo = get_cameras();
    if (raiseOnDraw) throw Error("draw failed");
  }
  bool raiseOnDraw = false;
  std::vector<int>* log;
  int tag;
  double key = 0;
  std::function<void(Probe*)> onUpdate;
  FlxCameraListRef drawnTo;
};

using Group = FlxTypedGroup<Probe>;

}  // namespace

TEST(FlxTypedGroupTest, AddFillsFirstHoleAndRespectsMaxSize) {
  auto g = make<Group>(2);
  EXPECT_EQ(g->engineType, FlxBasicKind::GROUP);
  int added = 0;
  g->get_memberAdded()->add(FlxSignalListener<FlxBasic*>([&](FlxBasic*) { ++added; }));
  auto a = make<Probe>(), b = make<Probe>(), c = make<Probe>();
  EXPECT_EQ(g->add(a), a);
  EXPECT_EQ(g->add(a), a);  // already a member: no second slot, no signal
  EXPECT_EQ(g->add(b), b);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(g->add(c), c);  // full: returned, not taken
  EXPECT_EQ(g->length, 2);
  // A negative index means the object is not in the group. This is what tells a refused add from
  // an accepted one, since add returns its argument in both cases.
  EXPECT_LT(g->indexOf(c.get()), 0);
  EXPECT_EQ(g->add(nullptr), nullptr);

  EXPECT_EQ(g->remove(a.get()), a);  // no splice: a hole stays
  EXPECT_EQ(g->length, 2);
  EXPECT_EQ(g->getFirstNull(), 0);
  // Length already equals the maximum of 2, yet c is taken because slot 0 is a hole. Filling it
  // raises the added signal a third time without growing the array.
  g->add(c);
  EXPECT_EQ(g->member(0), c.get());
  EXPECT_EQ(added, 3);
}

TEST(FlxTypedGroupTest, RemoveSpliceReplaceInsertAndClear) {
  auto g = make<Group>();
  std::vector<std::string> events;
  g->get_memberRemoved()->add(FlxSignalListener<FlxBasic*>([&](FlxBasic* m) {
    events.push_back(m ? "r" + std::to_string(static_cast<Probe*>(m)->tag) : "rnull");
  }));
  std::vector<Ref<Probe>> p;
  for (int i = 0; i < 4; ++i) p.push_back(make<Probe>(nullptr, i)), g->add(p.back());
  EXPECT_EQ(g->remove(p[1].get(), true), p[1]);
  EXPECT_EQ(g->length, 3);
  EXPECT_EQ(g->member(1), p[2].get());
  EXPECT_EQ(g->remove(p[1].get()), nullptr);  // not a member any more

  auto n = make<Probe>(nullptr, 9);
  EXPECT_EQ(g->replace(p[0].get(), n), n);
  EXPECT_EQ(g->member(0), n.get());
  EXPECT_EQ(g->replace(p[0].get(), n), nullptr);

  // Removing null finds the first hole and, spliced, closes it.
  g->remove(p[2].get());
  // The null result looks the same as "not found", so the length check that follows is the real
  // proof: slots 9, hole, 3 become 9, 3.
  EXPECT_EQ(g->remove(nullptr, true), nullptr);
  EXPECT_EQ(g->length, 2);

  auto q = make<Probe>(nullptr, 7);
  g->insert(0, q);
  EXPECT_EQ(g->member(0), q.get());
  auto r = make<Probe>(nullptr, 8);
  // An index past the end puts the member in the last slot. The tags are now 7, 9, 3, 8, which is
  // the order in which clear announces the removals below.
  g->insert(100, r);
  EXPECT_EQ(g->member(g->length - 1), r.get());

  events.clear();
  g->clear();
  EXPECT_EQ(g->length, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"r7", "r9", "r3", "r8"}));
  // clear lets go of its members without killing them, so the caller can go on using them.
  EXPECT_TRUE(q->get_exists());
  EXPECT_TRUE(q->get_alive());
}

TEST(FlxTypedGroupTest, UpdateWalkSeesAppendsAndSkipsAfterSplice) {
  std::vector<int> log;
  auto g = make<Group>();
  auto a = make<Probe>(&log, 1), b = make<Probe>(&log, 2), c = make<Probe>(&log, 3);
  g->add(a), g->add(b), g->add(c);
  // a removes itself with splicing: b shifts into slot 0 and is skipped.
  a->onUpdate = [&](Probe* self) { g->remove(self, true); };
  // c appends a new member, which is visited in the same walk.
  auto d = make<Probe>(&log, 4);
  c->onUpdate = [&](Probe*) { g->add(d); };
  // Trace: slot 0 logs 1 and splices, leaving b, c. The walk moves on to slot 1, which is now c,
  // logs 3 and appends d. Slot 2 then logs 4. The end of the walk therefore has to follow the
  // current length.
  g->update(0.1);
  EXPECT_EQ(log, (std::vector<int>{1, 3, 4}));

  // Without splicing nothing is skipped.
  log.clear();
  // Removal without splicing turns slot 0 into a hole, so c and d keep their indexes and are still
  // reached.
  b->onUpdate = [&](Probe* self) { g->remove(self); };
  c->onUpdate = nullptr;
  g->update(0.1);
  EXPECT_EQ(log, (std::vector<int>{2, 3, 4}));

  // Inactive and non-existing members are not updated.
  log.clear();
  c->set_active(false);
  d->kill();
  g->update(0.1);
  EXPECT_TRUE(log.empty());
}

TEST(FlxTypedGroupTest, CountsAndSearches) {
  auto g = make<Group>();
  EXPECT_EQ(g->countLiving(), -1);
  EXPECT_EQ(g->countDead(), -1);
  auto a = make<Probe>(), b = make<Probe>(), c = make<Probe>();
  g->add(a), g->add(b), g->add(c);
  // Leaves a hole in slot 0, which the counts and searches below must pass over: two living
  // members in three slots.
  g->remove(a.get());
  EXPECT_EQ(g->countLiving(), 2);
  b->kill();
  EXPECT_EQ(g->countLiving(), 1);
  EXPECT_EQ(g->countDead(), 1);
  EXPECT_EQ(g->getFirstDead(), b.get());
  EXPECT_EQ(g->getFirstAlive(), c.get());
  EXPECT_EQ(g->getFirstExisting(), c.get());
  EXPECT_EQ(g->getFirstAvailable(), b.get());
  // With the second argument true and no class given nothing matches, although b is dead and the
  // plain call has just returned it.
  EXPECT_EQ(g->getFirstAvailable(nullptr, true), nullptr);
  g->remove(b.get()), g->remove(c.get());
  // The three slots are still there but all are holes. The answer is -1, as for a new group, so it
  // depends on members present and not on length.
  EXPECT_EQ(g->countLiving(), -1);
}

TEST(FlxTypedGroupTest, KillAndReviveReachMembersAndGroup) {
  auto g = make<Group>();
  auto a = make<Probe>(), b = make<Probe>();
  g->add(a), g->add(b);
  // update passes over inactive members, but kill and revive must still reach them. The active
  // flag is separate and stays false through kill.
  b->set_active(false);
  g->kill();
  EXPECT_FALSE(g->get_exists());
  EXPECT_FALSE(a->get_alive());
  EXPECT_FALSE(b->get_exists());
  EXPECT_FALSE(b->get_active());
  g->revive();
  EXPECT_TRUE(g->get_alive() && g->get_exists() && a->get_exists() && b->get_alive());
}

TEST(FlxTypedGroupTest, SetMaxSizeDestroysMembersBeyondWithSignalFirst) {
  auto g = make<Group>();
  std::vector<Ref<Probe>> p;
  for (int i = 0; i < 4; ++i) p.push_back(make<Probe>(nullptr, i)), g->add(p.back());
  std::vector<std::pair<int, bool>> seen;  // tag, existed when announced
  g->get_memberRemoved()->add(FlxSignalListener<FlxBasic*>([&](FlxBasic* m) {
    // Existence is read inside the listener because destroying a member clears it. True here
    // proves the signal came before the destruction.
    seen.push_back({static_cast<Probe*>(m)->tag, m->get_exists()});
  }));
  // The sign is dropped, so -2 becomes a limit of 2. Slots 2 and 3 lie beyond it, while slots 0
  // and 1 are kept.
  EXPECT_EQ(g->set_maxSize(-2), 2);
  EXPECT_EQ(g->length, 2);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{2, true}, {3, true}}));
  EXPECT_FALSE(p[2]->get_exists());
  EXPECT_TRUE(p[1]->get_exists());
}

TEST(FlxTypedGroupTest, RotatedRecyclingHandsOutSlotsInTurn) {
  auto g = make<Group>(3);
  int made = 0;
  auto factory = [&]() { ++made; return make<Probe>(nullptr, made); };
  std::vector<Probe*> got;
  for (int i = 0; i < 7; ++i) {
    // The first three calls fill the group through the factory. After that the slots are handed
    // out in rotation: calls i = 3, 4, 5 give slots 0, 1, 2, and i = 6 gives slot 0 again.
    Ref<Probe> r = g->recycle(nullptr, factory);
    if (i >= 3) r->kill();  // killed members are still handed out, revived
    got.push_back(r.get());
  }
  EXPECT_EQ(made, 3);
  EXPECT_EQ(got[3], got[0]);
  EXPECT_EQ(got[4], got[1]);
  EXPECT_EQ(got[5], got[2]);
  EXPECT_EQ(got[6], got[0]);
  g->recycle(nullptr, factory);  // slot 1, revived
  // Slot 1 was killed at i = 4 and not handed out since, so it can exist again only because the
  // last recycle revived it.
  EXPECT_TRUE(got[1]->get_exists());
}

TEST(FlxTypedGroupTest, GrowRecyclingReusesDeadMembersThenMakesNew) {
  auto g = make<Group>();
  int made = 0;
  auto factory = [&]() { ++made; return make<Probe>(); };
  Ref<Probe> a = g->recycle(nullptr, factory);
  EXPECT_EQ(made, 1);
  a->kill();
  EXPECT_EQ(g->recycle(nullptr, factory), a);
  EXPECT_TRUE(a->get_exists());
  a->kill();
  // The final false turns reviving off: the dead member is returned as it is, and the caller has
  // to revive it.
  EXPECT_EQ(g->recycle(nullptr, factory, false, false), a);
  EXPECT_FALSE(a->get_exists());  // no revive asked
  a->revive();
  g->recycle(nullptr, factory);  // nothing available: a new member
  EXPECT_EQ(made, 2);
  EXPECT_EQ(g->length, 2);
  // Neither class nor factory: nothing made.
  EXPECT_EQ(g->recycleCreateObject(), nullptr);
}

TEST(FlxTypedGroupTest, SortIsStableAndPassesOrder) {
  auto g = make<Group>();
  // Each key occurs twice, and the tags hold the starting positions, so ties can be checked: key 1
  // belongs to tags 1 and 3, key 2 to 2 and 5, key 3 to 0 and 4.
  const double keys[] = {3, 1, 2, 1, 3, 2};
  for (int i = 0; i < 6; ++i) {
    auto p = make<Probe>(nullptr, i);
    p->key = keys[i];
    g->add(p);
  }
  std::vector<int32_t> orders;
  auto byKey = [&](int32_t order, Probe* a, Probe* b) {
    orders.push_back(order);
    // Returns the order itself when a has the smaller key, so -1 sorts ascending and 1 descending.
    // Equal keys give 0 and leave it to the sort to keep their order.
    return a->key < b->key ? order : a->key > b->key ? -order : 0;
  };
  g->sort(byKey);
  std::vector<int> tags;
  for (int i = 0; i < g->length; ++i) tags.push_back(g->member(i)->tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 3, 2, 5, 0, 4}));
  for (int32_t o : orders) EXPECT_EQ(o, -1);
  g->sort(byKey, 1);
  tags.clear();
  for (int i = 0; i < g->length; ++i) tags.push_back(g->member(i)->tag);
  EXPECT_EQ(tags, (std::vector<int>{0, 4, 2, 5, 1, 3}));
}

TEST(FlxTypedGroupTest, SortWhoseComparisonRaisesLeavesTheGroupWholeAndInOrder) {
  auto g = make<Group>();
  for (int i = 0; i < 4; ++i) {
    auto p = make<Probe>(nullptr, i);
    // Keys run 4, 3, 2, 1, the reverse of the sorted order, so a sort that was even partly written
    // back would show in the tags.
    p->key = 4 - i;
    g->add(p);
  }
  int calls = 0;
  auto failing = [&](int32_t, Probe* a, Probe* b) {
    // Ordering four members takes at least three comparisons, so the throw is reached whatever
    // sorting method is used.
    if (++calls == 3) throw Error("comparison failed");
    return a->key < b->key ? -1 : a->key > b->key ? 1 : 0;
  };
  EXPECT_THROW(g->sort(failing), Error);
  ASSERT_EQ(g->length, 4);
  std::vector<int> tags;
  for (int i = 0; i < g->length; ++i) {
    // Asserted rather than expected, because the next line dereferences the member.
    ASSERT_NE(g->member(i), nullptr) << "slot " << i;
    tags.push_back(g->member(i)->tag);
  }
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3}));
  // The next sort starts from the whole group.
  g->sort([](int32_t, Probe* a, Probe* b) { return a->key < b->key ? -1 : a->key > b->key ? 1 : 0; });
  tags.clear();
  for (int i = 0; i < g->length; ++i) tags.push_back(g->member(i)->tag);
  EXPECT_EQ(tags, (std::vector<int>{3, 2, 1, 0}));
}

TEST(FlxTypedGroupTest, TypedGroupRefusesMembersOfAnotherClassWrittenByName) {
  initEngineObjects();
  auto g = make<FlxTypedGroup<FlxObject>>();
  auto a = make<FlxObject>();
  g->add(a);
  Dynamic group(g);
  const std::string refusal = "Invalid member for FlxTypedGroup: expected FlxObject, got FlxBasic";
  auto errorOf = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const Error& e) {
      return e.what();
    }
    // An empty result means nothing was raised, so a silently accepted intruder fails the
    // comparison with the refusal text.
    return "";
  };
  Dynamic intruder(make<FlxBasic>());
  // The valid member comes first in the array, yet the whole assignment has to be refused and not
  // applied up to the intruder.
  EXPECT_EQ(errorOf([&] { Reflect::setField(group, "members", Dynamic::array({Dynamic(a), intruder})); }), refusal);
  EXPECT_EQ(errorOf([&] { Reflect::callMethod(group, "add", {{intruder}}); }), refusal);
  // Nothing changed: the one member stays, nothing was added.
  ASSERT_EQ(g->members.size(), 1u);
  EXPECT_EQ(g->member(0), a.get());
  EXPECT_EQ(g->length, 1);
  // Members of the group's class (and empty slots) are taken.
  auto b = make<FlxObject>();
  Reflect::setField(group, "members", Dynamic::array({Dynamic(b), Dynamic()}));
  ASSERT_EQ(g->members.size(), 2u);
  EXPECT_EQ(g->member(0), b.get());
  EXPECT_EQ(g->member(1), nullptr);
}

TEST(FlxTypedGroupTest, ForEachRecursesIntoSubgroupsFirst) {
  auto outer = make<FlxGroup>();
  auto inner = make<FlxGroup>();
  auto a = make<Probe>(nullptr, 1), b = make<Probe>(nullptr, 2), c = make<Probe>(nullptr, 3);
  inner->add(a), inner->add(b);
  outer->add(c), outer->add(inner);
  std::vector<FlxBasic*> seen;
  // c comes first because it sits in slot 0. For the subgroup in slot 1, its members a and b are
  // visited before the subgroup itself.
  outer->forEach([&](FlxBasic* m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<FlxBasic*>{c.get(), a.get(), b.get(), inner.get()}));
  seen.clear();
  b->kill();
  outer->forEachAlive([&](FlxBasic* m) { seen.push_back(m); }, true);
  EXPECT_EQ(seen, (std::vector<FlxBasic*>{c.get(), a.get(), inner.get()}));
  seen.clear();
  // Without the recursion flag the dead b inside the subgroup is not reported, and both direct
  // members of outer are alive.
  outer->forEachDead([&](FlxBasic* m) { seen.push_back(m); });
  EXPECT_TRUE(seen.empty());
}

TEST(FlxTypedGroupTest, DrawPutsGroupCamerasInPlaceOfDefaults) {
  auto defaults = std::make_shared<FlxCameraList>(FlxCameraList{make<FlxCamera>(0, 0, 10, 10)});
  FlxCamera::_defaultCameras = defaults;
  auto own = std::make_shared<FlxCameraList>(FlxCameraList{make<FlxCamera>(0, 0, 20, 20)});
  auto outer = make<FlxGroup>();
  auto inner = make<FlxGroup>();
  auto a = make<Probe>(), b = make<Probe>();
  inner->add(a);
  outer->add(inner), outer->add(b);
  // Only outer gets its own list. The nested member can receive it because the defaults are
  // replaced while outer draws, and inner has no list of its own.
  outer->set_cameras(own);
  outer->draw();
  EXPECT_EQ(a->drawnTo, own);  // nested: still the outer group's list
  EXPECT_EQ(b->drawnTo, own);
  EXPECT_EQ(FlxCamera::_defaultCameras, defaults);
  b->set_visible(false);
  // Cleared so that a value left from the first draw cannot be mistaken for a second one: it stays
  // null only if the invisible member is skipped.
  b->drawnTo = nullptr;
  outer->draw();
  EXPECT_EQ(b->drawnTo, nullptr);
  // A member whose draw raises: the defaults are back all the same.
  a->raiseOnDraw = true;
  // The error passes through the draw of both inner and outer, so the defaults must be restored
  // while it unwinds as well as on a normal return.
  EXPECT_THROW(outer->draw(), Error);
  EXPECT_EQ(a->drawnTo, own);
  EXPECT_EQ(FlxCamera::_defaultCameras, defaults);
  FlxCamera::_defaultCameras = nullptr;
}

TEST(FlxTypedGroupTest, DestroyDestroysMembersAndRefusesLaterWork) {
  auto g = make<Group>();
  auto a = make<Probe>();
  g->add(a);
  FlxMemberSignal* added = g->get_memberAdded();
  g->destroy();
  EXPECT_FALSE(a->get_exists());
  EXPECT_TRUE(added->isDestroyed());
  // After destroy, length keeps its old value while slotCount gives 0, so length says nothing
  // about usable slots from here on.
  EXPECT_EQ(g->length, 1);
  EXPECT_TRUE(g->membersDestroyed);
  EXPECT_EQ(g->remove(a.get()), nullptr);
  g->update(0.1);  // no crash, nothing walked
  // add hands the object back untouched but does not take it, as the slot count of 0 confirms.
  EXPECT_EQ(g->add(make<Probe>())->get_exists(), true);
  EXPECT_EQ(g->slotCount(), 0);
}

TEST(FlxTypedGroupTest, IteratorSkipsHolesAndKeepsItsLength) {
  auto g = make<Group>();
  auto a = make<Probe>(nullptr, 1), b = make<Probe>(nullptr, 2), c = make<Probe>(nullptr, 3);
  g->add(a), g->add(b), g->add(c);
  g->remove(b.get());
  // The length, 3 here, is fixed when the iterator is created, but the slots are read as the walk
  // reaches them. A filled hole is therefore seen and a later append is not.
  auto it = g->iterator();
  g->add(make<Probe>(nullptr, 4));  // fills the hole: seen
  g->add(make<Probe>(nullptr, 5));  // appended: beyond the length taken
  std::vector<int> tags;
  while (it.hasNext()) tags.push_back(it.next()->tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 4, 3}));
  EXPECT_EQ(it.next(), nullptr);
  // A new iterator takes the current length of 4 and meets tags 1, 4, 3, 5, of which the filter
  // lets the odd ones through.
  auto filtered = g->iterator([](Probe* p) { return p->tag % 2 == 1; });
  tags.clear();
  while (Probe* p = filtered.next()) tags.push_back(p->tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 3, 5}));
}

TEST(FlxTypedGroupTest, IteratorOverAShrunkGroupDeadMembersAndFilterCalls) {
  auto g = make<Group>();
  auto a = make<Probe>(nullptr, 1), b = make<Probe>(nullptr, 2), c = make<Probe>(nullptr, 3);
  g->add(a), g->add(b), g->add(c);
  b->kill();  // dead members are produced: only holes and rejections are skipped
  auto it = g->iterator();
  EXPECT_EQ(it.next(), a.get());
  g->remove(a.get(), true);  // the array shrinks under the iterator
  g->remove(b.get(), true);
  std::vector<int> tags;
  while (Probe* p = it.next()) tags.push_back(p->tag);
  EXPECT_TRUE(tags.empty());  // slots past the new end read as empty (c moved to slot 0, already passed)

  // hasNext and then next ask the filter twice about the member produced.
  int asked = 0;
  // The answer is not kept between hasNext and next, so a filter with side effects runs them twice
  // for one member.
  auto counted = g->iterator([&](Probe*) {
    ++asked;
    return true;
  });
  ASSERT_TRUE(counted.hasNext());
  EXPECT_EQ(counted.next(), c.get());
  EXPECT_EQ(asked, 2);

  // Nothing to produce: an empty group, or a filter that rejects everything.
  auto empty = make<Group>()->iterator();
  EXPECT_FALSE(empty.hasNext());
  EXPECT_EQ(empty.next(), nullptr);
  auto none = g->iterator([](Probe*) { return false; });
  EXPECT_FALSE(none.hasNext());
  EXPECT_EQ(none.next(), nullptr);
}

TEST(FlxTypedGroupTest, StaticOverlapsAndResolveGroup) {
  auto g = make<Group>();
  auto a = make<Probe>(nullptr, 1), b = make<Probe>(nullptr, 2);
  g->add(a), g->add(b);
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(g.get()), g.get());
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(a.get()), nullptr);
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(nullptr), nullptr);
  a->engineType = FlxBasicKind::GROUP;  // a written kind code alone makes no group
  EXPECT_EQ(FlxTypedGroupBase::resolveGroup(a.get()), nullptr);
  int calls = 0;
  // Rejects tag 1 and accepts tag 2, so a true result with two calls shows that the search goes on
  // past a member that does not overlap.
  auto hitsTwo = [&](FlxBasic* m, double, double, bool, FlxCamera*) {
    ++calls;
    return static_cast<Probe*>(m)->tag == 2;
  };
  EXPECT_TRUE(FlxTypedGroupBase::overlaps(hitsTwo, g.get(), 0, 0, false, nullptr));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(FlxTypedGroupBase::overlaps(hitsTwo, nullptr, 0, 0, false, nullptr));
}

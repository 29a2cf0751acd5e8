/*
 * Keeps engine objects in an ordered array of slots, some possibly null, and runs updating,
 * drawing, recycling, searching and sorting over it. addBasic and insertBasic check the type, turn
 * duplicates away and fill a hole before they grow the array; recycling ends in addBasic when it
 * has to make a member. length is stored beside members, bounds the walks, and is refreshed when
 * adding, inserting or splicing changes the slot count. Both signals are made on first request, so
 * a group without listeners pays one null test per change. After destroy, membersDestroyed makes
 * add, insert, remove and replace leave the slots alone.
 */
#include "engine/group/FlxTypedGroup.h"

#include <cstdlib>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/group/FlxGroupClasses.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

FlxTypedGroupBase::FlxTypedGroupBase(int32_t size) {
  set_maxSize(std::abs(size));
  // resolveGroup reads this code to recognise nested groups.
  engineType = FlxBasicKind::GROUP;
}

FlxTypedGroupBase::~FlxTypedGroupBase() = default;

int32_t FlxTypedGroupBase::indexOf(const FlxBasic* object) const {
  // Compares identity slot by slot, so each add costs a scan of the group. A null argument matches
  // the first empty slot.
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].get() == object) return static_cast<int32_t>(i);
  return -1;
}

void FlxTypedGroupBase::dispatchAdded(FlxBasic* object) {
  if (_memberAdded) _memberAdded->dispatch(object);
}

void FlxTypedGroupBase::dispatchRemoved(FlxBasic* object) {
  if (_memberRemoved) _memberRemoved->dispatch(object);
}

FlxMemberSignal* FlxTypedGroupBase::get_memberAdded() {
  if (!_memberAdded) _memberAdded = make<FlxMemberSignal>();
  return _memberAdded.get();
}

FlxMemberSignal* FlxTypedGroupBase::get_memberRemoved() {
  if (!_memberRemoved) _memberRemoved = make<FlxMemberSignal>();
  return _memberRemoved.get();
}


void FlxTypedGroupBase::destroy() {
  FlxBasic::destroy();
  if (_memberAdded) _memberAdded->destroy();
  if (_memberRemoved) _memberRemoved->destroy();
  if (membersDestroyed) return;
  for (int32_t i = 0; i < length;) {
    Ref<FlxBasic> b = held(i++);
    if (b) b->destroy();
  }
  members.clear();
  members.shrink_to_fit();
  // Raised only after the walk, so a member that removes itself inside its own destroy still finds
  // its slot.
  membersDestroyed = true;
}

void FlxTypedGroupBase::kill() {
  for (int32_t i = 0; i < length;) {
    Ref<FlxBasic> b = held(i++);
    if (b && b->get_exists()) b->kill();
  }
  // The base call comes last, so members are killed while the group's own state is still
  // unchanged.
  FlxBasic::kill();
}

void FlxTypedGroupBase::revive() {
  for (int32_t i = 0; i < length;) {
    Ref<FlxBasic> b = held(i++);
    // No record is kept of who was alive before a kill, so members that were already gone by then
    // come back too. Those that exist are skipped.
    if (b && !b->get_exists()) b->revive();
  }
  FlxBasic::revive();
}

namespace {
// A walk over a large group waits on memory: each member lies in its own
// lines, far from the last one's. Asking for the storage of the member a few
// places ahead lets those reads overlap with the work on this one. The eight
// lines cover what a sprite's update and draw read of its own storage; past
// a smaller member the hint only warms its neighbours.
constexpr int32_t kAhead = 6;
// Always in line: g++ takes a function that only prefetches for one without
// effects and drops the calls to it.
[[gnu::always_inline]] inline void prefetchMember(const FlxBasic* b) {
  // Offsets 0 to 448 in steps of 64 span 512 bytes. A prefetch is a hint and does not fault on an
  // address past a smaller member.
  const char* p = reinterpret_cast<const char*>(b);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
  __builtin_prefetch(p + 192);
  __builtin_prefetch(p + 256);
  __builtin_prefetch(p + 320);
  __builtin_prefetch(p + 384);
  __builtin_prefetch(p + 448);
}
}  // namespace

void FlxTypedGroupBase::update(double elapsed) {
  for (int32_t i = 0; i < length;) {
    // The look-ahead has two stages. At i = 10 the raw storage of slot 16 is requested, while slot
    // 13, whose storage was requested at i = 7, runs its own prefetch, which has to read the
    // object.
    if (i + kAhead < length) if (FlxBasic* n = slot(i + kAhead)) prefetchMember(n);
    if (i + 3 < length) if (FlxBasic* n = slot(i + 3)) n->prefetchForUpdate();
    Ref<FlxBasic> b = held(i++);
    // The flags are read when the member's turn comes, so one killed by an earlier member in the
    // same walk is not updated.
    if (b && b->get_exists() && b->get_active()) b->update(elapsed);
  }
}

void FlxTypedGroupBase::draw() {
  // The default cameras come back however the walk ends, also when a
  // member's draw raises.
  struct RestoreDefaultCameras {
    FlxCameraListRef previous = FlxCamera::_defaultCameras;
    ~RestoreDefaultCameras() { FlxCamera::_defaultCameras = std::move(previous); }
  } restore;
  FlxCameraListRef own = get_cameras();
  // The group's list stands as the default for the whole walk, nested groups included. Without a
  // list, the defaults set by an enclosing group's draw stay in force.
  if (own) FlxCamera::_defaultCameras = own;
  for (int32_t i = 0; i < length;) {
    if (i + kAhead < length) if (FlxBasic* n = slot(i + kAhead)) prefetchMember(n);
    if (i + 3 < length) if (FlxBasic* n = slot(i + 3)) n->prefetchForDraw();
    Ref<FlxBasic> b = held(i++);
    if (b && b->get_exists() && b->get_visible()) b->draw();
  }
}

int32_t FlxTypedGroupBase::set_maxSize(int32_t size) {
  // A negative size counts as its magnitude, so -8 gives a limit of 8, and 0 means no limit. A
  // rotation marker at 7 returns to 0 when the new size is 5, and also when it is 0.
  maxSize_ = std::abs(size);
  if (_marker >= maxSize_) _marker = 0;
  // Members are dropped only when the limit falls below length: with length 10 and a new size of
  // 6, slots 6 to 9 are signalled, destroyed and then cut off.
  if (maxSize_ != 0 && !membersDestroyed && maxSize_ < length) {
    for (size_t i = static_cast<size_t>(maxSize_); i < members.size(); ++i) {
      Ref<FlxBasic> b = members[i];
      if (!b) continue;
      // Listeners are told before destroy, while the member is still intact.
      dispatchRemoved(b.get());
      b->destroy();
    }
    // The size is tested again because a listener or a destroy may have removed slots meanwhile,
    // and resize would then grow the array with nulls.
    if (members.size() > static_cast<size_t>(maxSize_)) members.resize(static_cast<size_t>(maxSize_));
    length = slotCount();
  }
  return maxSize_;
}

void FlxTypedGroupBase::requireMember(const FlxBasic* object) const {
  // Null passes, so a list given to setMembers may hold empty slots and replaceBasic may empty
  // one.
  if (!object || accepts(object)) return;
  const Class* expected = memberClass();
  const Class* given = object->getClass();
  throw Error("Invalid member for " + std::string(getClass()->shortName()) + ": expected " +
              std::string(expected ? expected->shortName() : std::string_view("a member of the group's type")) +
              ", got " + std::string(given ? given->shortName() : std::string_view("Object")));
}

void FlxTypedGroupBase::setMembers(std::vector<Ref<FlxBasic>> list) {
  for (const Ref<FlxBasic>& b : list) requireMember(b.get());
  members = std::move(list);
}

Ref<FlxBasic> FlxTypedGroupBase::addBasic(const Ref<FlxBasic>& object) {
  if (!object) return nullptr;
  // The type check precedes the duplicate and destroyed tests, so a wrong class raises even where
  // nothing would have been added.
  requireMember(object.get());
  // The object is returned also when it is already in, or when the group is destroyed or full, so
  // the result does not tell whether a slot was taken; memberAdded fires only when one was.
  if (indexOf(object.get()) >= 0) return object;
  if (membersDestroyed) return object;  // a destroyed group takes nothing
  // Holes come before the limit: with maxSize 4, length 4 and slot 2 empty, the object goes into
  // slot 2 and length stays 4.
  int32_t hole = getFirstNull();
  if (hole >= 0) {
    members[static_cast<size_t>(hole)] = object;
  } else {
    if (maxSize_ > 0 && length >= maxSize_) return object;
    members.push_back(object);
    length = slotCount();
  }
  // Dispatched once slots and length agree, so a listener can query or change the group.
  dispatchAdded(object.get());
  return object;
}

Ref<FlxBasic> FlxTypedGroupBase::insertBasic(int32_t position, const Ref<FlxBasic>& object) {
  if (!object) return nullptr;
  requireMember(object.get());
  if (indexOf(object.get()) >= 0) return object;
  if (membersDestroyed) return object;
  // Only a hole exactly at the position is filled in place; holes elsewhere are left as they are.
  if (position >= 0 && position < length && position < slotCount() && !members[static_cast<size_t>(position)]) {
    members[static_cast<size_t>(position)] = object;
  } else {
    if (maxSize_ > 0 && length >= maxSize_) return object;
    // A negative position counts from the start; beyond the end appends.
    int32_t at = position < 0 ? 0 : (position > slotCount() ? slotCount() : position);
    // With 5 slots, position 9 becomes 5 and appends, while -2 becomes 0. Members from that index
    // on move up by one.
    members.insert(members.begin() + at, object);
    length = slotCount();
  }
  dispatchAdded(object.get());
  return object;
}

Ref<FlxBasic> FlxTypedGroupBase::removeBasic(FlxBasic* object, bool splice) {
  if (membersDestroyed) return nullptr;
  int32_t index = indexOf(object);
  if (index < 0) return nullptr;
  // This handle keeps the member alive for the signal and the caller after its slot lets go.
  Ref<FlxBasic> keep = members[static_cast<size_t>(index)];
  // Splicing shifts later members down by one. Otherwise a hole stays, length and the other
  // indexes hold, and the next addBasic can fill it.
  if (splice) {
    members.erase(members.begin() + index);
    length = slotCount();
  } else {
    members[static_cast<size_t>(index)] = nullptr;
  }
  dispatchRemoved(keep.get());
  return keep;
}

Ref<FlxBasic> FlxTypedGroupBase::replaceBasic(FlxBasic* oldObject, const Ref<FlxBasic>& newObject) {
  requireMember(newObject.get());
  if (membersDestroyed) return nullptr;
  int32_t index = indexOf(oldObject);
  if (index < 0) return nullptr;
  Ref<FlxBasic> keep = members[static_cast<size_t>(index)];
  // Reusing the slot keeps the update and draw order and leaves length as it was. Both signals
  // follow the swap, the removal first.
  members[static_cast<size_t>(index)] = newObject;
  dispatchRemoved(keep.get());
  dispatchAdded(newObject.get());
  return newObject;
}

void FlxTypedGroupBase::clear() {
  // With length at 0 first, a listener that walks the group visits nothing, while the slots are
  // still there to be signalled. Members are let go, neither killed nor destroyed.
  length = 0;
  if (_memberRemoved) {
    for (size_t i = 0; i < members.size(); ++i) {
      Ref<FlxBasic> b = members[i];
      if (b) _memberRemoved->dispatch(b.get());
    }
  }
  members.clear();
}

Ref<FlxBasic> FlxTypedGroupBase::recycleBasic(const Class* objectClass, const Factory& factory,
                                              bool force, bool revive) {
  // Without a limit, the first member that does not exist and fits the class is reused; a new one
  // is made only when there is none.
  if (maxSize_ == 0) {
    Ref<FlxBasic> available(getFirstAvailableBasic(objectClass, force));
    if (available) {
      // With revive false the member comes back still not existing, so another call can return the
      // same one until the caller revives it.
      if (revive) available->revive();
      return available;
    }
    return recycleCreateObjectBasic(objectClass, factory);
  }
  // A limited group first grows to its limit, then hands out slots in rotation, whether or not the
  // member is in use. With maxSize 3 and three members, successive calls from marker 0 return
  // slots 0, 1, 2 and then 0 again.
  if (length < maxSize_) return recycleCreateObjectBasic(objectClass, factory);
  Ref<FlxBasic> b = held(_marker);
  if (++_marker >= maxSize_) _marker = 0;
  if (!b) {
    // The slot in turn is empty: make a member to fill the group's hole.
    return recycleCreateObjectBasic(objectClass, factory);
  }
  if (revive) b->revive();
  return b;
}

Ref<FlxBasic> FlxTypedGroupBase::recycleCreateObjectBasic(const Class* objectClass,
                                                          const Factory& factory) {
  Ref<FlxBasic> object;
  // A factory takes precedence; the class is then not used for making the object.
  if (factory) {
    object = factory();
  } else if (objectClass) {
    object = flxgroup_detail::createInstance(objectClass);
  } else {
    return nullptr;
  }
  // Tested here so that a wrong type ends in a trace and null instead of the Error addBasic would
  // raise.
  if (object && !accepts(object.get())) {
    BT_TRACE("recycle: the new object is not of the group's member type");
    return nullptr;
  }
  return addBasic(object);
}

FlxBasic* FlxTypedGroupBase::getFirstAvailableBasic(const Class* objectClass, bool force) const {
  // force accepts the exact class alone, so without a class nothing can match.
  if (force && !objectClass) return nullptr;
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    // Only exists decides availability: a member that is dead but still exists is not offered.
    if (!b || b->get_exists()) continue;
    if (objectClass) {
      if (!flxgroup_detail::isInstance(objectClass, b)) continue;
      if (force && !flxgroup_detail::isExactly(objectClass, b)) continue;
    }
    return b;
  }
  return nullptr;
}

int32_t FlxTypedGroupBase::getFirstNull() const {
  // The array is indexed directly here, without the range check in slot(), so both bounds are
  // needed in case length and the slot count differ.
  for (int32_t i = 0; i < length && i < slotCount(); ++i)
    if (!members[static_cast<size_t>(i)]) return i;
  return -1;
}

FlxBasic* FlxTypedGroupBase::getFirstExistingBasic() const {
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    if (b && b->get_exists()) return b;
  }
  return nullptr;
}

FlxBasic* FlxTypedGroupBase::getFirstAliveBasic() const {
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    if (b && b->get_exists() && b->get_alive()) return b;
  }
  return nullptr;
}

FlxBasic* FlxTypedGroupBase::getFirstDeadBasic() const {
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    // Unlike the search for a living member, this does not ask whether the member exists.
    if (b && !b->get_alive()) return b;
  }
  return nullptr;
}

int32_t FlxTypedGroupBase::countLiving() const {
  // The result stays -1 when no slot holds a member, and the first member found raises it to 0.
  // One empty slot, one living and one dead member give 1.
  int32_t count = -1;
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    if (!b) continue;
    if (count < 0) count = 0;
    if (b->get_exists() && b->get_alive()) ++count;
  }
  return count;
}

int32_t FlxTypedGroupBase::countDead() const {
  int32_t count = -1;
  for (int32_t i = 0; i < length;) {
    FlxBasic* b = slot(i++);
    if (!b) continue;
    if (count < 0) count = 0;
    // A member that is alive but does not exist enters neither this count nor countLiving.
    if (!b->get_alive()) ++count;
  }
  return count;
}

FlxBasic* FlxTypedGroupBase::getRandomBasic(int32_t startIndex, int32_t len) const {
  if (startIndex < 0) startIndex = 0;
  if (len <= 0) len = length;
  return flxgroup_detail::randomSlot(*this, startIndex, len);
}

void FlxTypedGroupBase::forEachWhere(Walk which, const BasicFunction& function, bool recurse) {
  for (int32_t i = 0; i < length;) {
    Ref<FlxBasic> b = held(i++);
    if (!b) continue;
    bool pass = which == Walk::Any || (which == Walk::Alive && b->get_exists() && b->get_alive()) ||
                (which == Walk::Dead && !b->get_alive()) || (which == Walk::Exists && b->get_exists());
    // The filter also governs descent: a nested group that fails it is not entered, whatever its
    // members are.
    if (!pass) continue;
    if (recurse) {
      // Depth first: the nested group's members are visited before the group itself, under the
      // same filter.
      if (FlxTypedGroupBase* g = resolveGroup(b.get())) g->forEachWhere(which, function, true);
    }
    function(b.get());
  }
}

void FlxTypedGroupBase::forEachBasic(const BasicFunction& f, bool recurse) {
  forEachWhere(Walk::Any, f, recurse);
}
void FlxTypedGroupBase::forEachAliveBasic(const BasicFunction& f, bool recurse) {
  forEachWhere(Walk::Alive, f, recurse);
}
void FlxTypedGroupBase::forEachDeadBasic(const BasicFunction& f, bool recurse) {
  forEachWhere(Walk::Dead, f, recurse);
}
void FlxTypedGroupBase::forEachExistsBasic(const BasicFunction& f, bool recurse) {
  forEachWhere(Walk::Exists, f, recurse);
}

void FlxTypedGroupBase::forEachOfTypeBasic(const Class* objectClass, const BasicFunction& function,
                                           bool recurse) {
  for (int32_t i = 0; i < length;) {
    Ref<FlxBasic> b = held(i++);
    if (!b) continue;
    if (recurse) {
      // Descent does not depend on the type test, so a nested group that is not of the class is
      // still searched.
      if (FlxTypedGroupBase* g = resolveGroup(b.get()))
        g->forEachOfTypeBasic(objectClass, function, true);
    }
    if (objectClass && flxgroup_detail::isInstance(objectClass, b.get())) function(b.get());
  }
}

void FlxTypedGroupBase::sortBasic(const BasicCompare& compare, int32_t order) {
  // Bottom-up merge sort: stable, and the scratch arrays are kept between
  // calls so that a sort every frame allocates nothing once warm. It sorts
  // handles to the members and changes `members` only once every
  // comparison has returned: a comparison that raises leaves the group
  // whole and in its order.
  const size_t n = members.size();
  if (n < 2 || !compare) return;
  // Runs on every exit, also when a comparison raises. Emptying the handles keeps the scratch
  // arrays from holding removed members alive, while their storage stays for the next sort.
  struct ReleaseScratch {
    std::vector<Ref<FlxBasic>>& a;
    std::vector<Ref<FlxBasic>>& b;
    ~ReleaseScratch() {
      for (auto& r : a) r = nullptr;
      for (auto& r : b) r = nullptr;
    }
  } release{_sortScratch, _sortMerge};
  _sortScratch.assign(members.begin(), members.end());
  _sortMerge.resize(n);
  std::vector<Ref<FlxBasic>>* from = &_sortScratch;
  std::vector<Ref<FlxBasic>>* to = &_sortMerge;
  // With 5 slots the widths are 1, 2 and 4. In the first pass the run at lo = 4 has mid and hi
  // both cut to 5, so its single entry is just carried over.
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi) {
        // Take from the right run only when it must come first.
        if (compare(order, (*from)[a].get(), (*from)[b].get()) > 0)
          (*to)[k++] = std::move((*from)[b++]);
        else
          (*to)[k++] = std::move((*from)[a++]);
      }
      while (a < mid) (*to)[k++] = std::move((*from)[a++]);
      while (b < hi) (*to)[k++] = std::move((*from)[b++]);
    }
    // After the swap, from names the array with the latest pass, whichever of the two that is.
    std::swap(from, to);
  }
  // A comparison that added or removed members leaves them as it made them.
  if (members.size() == n) members.swap(*from);
}

FlxTypedGroupBase* FlxTypedGroupBase::resolveGroup(FlxBasic* object) {
  if (!object) return nullptr;
  // The kind code is writable by name, so the class is checked as well.
  if (object->engineType == FlxBasicKind::GROUP) return dynamic_cast<FlxTypedGroupBase*>(object);
  if (object->engineType == FlxBasicKind::SPRITE_GROUP) {
    if (auto* holder = dynamic_cast<Holder*>(object)) return holder->innerGroup();
  }
  return nullptr;
}

bool FlxTypedGroupBase::overlaps(const OverlapCallback& callback, FlxTypedGroupBase* group, double x,
                                 double y, bool inScreenSpace, FlxCamera* camera) {
  if (!group) return false;
  // The count is fixed before the loop, so members the callback appends are not tested; a slot
  // that has gone meanwhile reads as null and is skipped.
  const int32_t len = group->length;
  for (int32_t i = 0; i < len; ++i) {
    Ref<FlxBasic> b(group->slot(i));
    if (b && callback(b.get(), x, y, inScreenSpace, camera)) return true;
  }
  return false;
}

BT_REFLECT(FlxTypedGroupBase, "engine.group.FlxTypedGroup") {
  c.scriptable();
  c.ctor<int32_t>();
  // Reading by name yields a copy of the slot list, so changing that copy leaves the group alone;
  // writing goes through the type check in setMembers.
  c.property("members", [](FlxTypedGroupBase& g) { return g.members; }, &FlxTypedGroupBase::setMembers);
  c.property("maxSize", &FlxTypedGroupBase::get_maxSize, &FlxTypedGroupBase::set_maxSize, &FlxTypedGroupBase::maxSize_);
  c.field("length", &FlxTypedGroupBase::length);
  c.property("memberAdded", [](FlxTypedGroupBase& g) { return Ref<Object>(g.get_memberAdded()); });
  c.property("memberRemoved", [](FlxTypedGroupBase& g) { return Ref<Object>(g.get_memberRemoved()); });
  c.field("_marker", &FlxTypedGroupBase::_marker);
  c.method("add", [](FlxTypedGroupBase& g, Args a) -> Dynamic {
    Ref<FlxBasic> o;
    if (!a.empty()) fromDynamic(a[0], o);
    return Dynamic(g.addBasic(o));
  });
  c.method("remove", [](FlxTypedGroupBase& g, Args a) -> Dynamic {
    Ref<FlxBasic> o;
    if (!a.empty()) fromDynamic(a[0], o);
    // Only a real boolean true splices; a missing argument or a number leaves a hole.
    return Dynamic(g.removeBasic(o.get(), a.size() > 1 && a[1].isBool() && a[1].asBool()));
  });
  c.method("clear", &FlxTypedGroupBase::clear);
  c.method("getFirstNull", &FlxTypedGroupBase::getFirstNull);
  c.method("countLiving", &FlxTypedGroupBase::countLiving);
  c.method("countDead", &FlxTypedGroupBase::countDead);
}

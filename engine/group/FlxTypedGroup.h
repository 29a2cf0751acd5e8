#pragma once
// The engine's ordered container of engine objects. A group updates and
// draws its members in slot order, manages slots (holes left by removals are
// filled first by `add`), recycles dead members, searches, counts, sorts and
// reports members added and removed.
//
// Walks go by index and re-read `length` before every slot, so members added
// during a walk are visited in it and a spliced removal skips the member that
// followed. Each visited member is held by a strong handle for the duration
// of its call, so a member removed by its own update stays alive until the
// call returns.
//
// All logic lives in the untyped `FlxTypedGroupBase`; `FlxTypedGroup<T>` is
// the typed front whose operations accept and return `T`.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/util/FlxSignal.h"

class Class;

// One-argument signal carrying the member that was added or removed.
using FlxMemberSignal = FlxTypedSignal<void(FlxBasic*)>;

class FlxTypedGroupBase : public FlxBasic {
  BT_CLASS(FlxTypedGroupBase, FlxBasic)
  Ref<FlxMemberSignal> _memberAdded;
  Ref<FlxMemberSignal> _memberRemoved;
  int32_t _marker = 0;

 public:
  explicit FlxTypedGroupBase(int32_t maxSize = 0);
  ~FlxTypedGroupBase() override;

  // Member slots; a slot may be null. `membersDestroyed` stands for a null
  // member array after `destroy`.
  std::vector<Ref<FlxBasic>> members;
  bool membersDestroyed = false;
  int32_t get_maxSize() const { return maxSize_; }
  int32_t length = 0;

  void destroy() override;
  void kill() override;
  void revive() override;
  void update(double elapsed) override;
  void draw() override;

  int32_t set_maxSize(int32_t size);
  FlxMemberSignal* get_memberAdded();
  FlxMemberSignal* get_memberRemoved();

  // Untyped operations (the typed front forwards to these).
  Ref<FlxBasic> addBasic(const Ref<FlxBasic>& object);
  Ref<FlxBasic> insertBasic(int32_t position, const Ref<FlxBasic>& object);
  Ref<FlxBasic> removeBasic(FlxBasic* object, bool splice = false);
  Ref<FlxBasic> replaceBasic(FlxBasic* oldObject, const Ref<FlxBasic>& newObject);
  void clear();

  // A factory makes a new member (null: none made).
  using Factory = std::function<Ref<FlxBasic>()>;
  Ref<FlxBasic> recycleBasic(const Class* objectClass = nullptr, const Factory& factory = nullptr,
                         bool force = false, bool revive = true);
  Ref<FlxBasic> recycleCreateObjectBasic(const Class* objectClass = nullptr,
                                     const Factory& factory = nullptr);
  FlxBasic* getFirstAvailableBasic(const Class* objectClass = nullptr, bool force = false) const;
  int32_t getFirstNull() const;
  FlxBasic* getFirstExistingBasic() const;
  FlxBasic* getFirstAliveBasic() const;
  FlxBasic* getFirstDeadBasic() const;
  int32_t countLiving() const;
  int32_t countDead() const;
  FlxBasic* getRandomBasic(int32_t startIndex = 0, int32_t length = 0) const;

  using BasicFunction = std::function<void(FlxBasic*)>;
  void forEachBasic(const BasicFunction& function, bool recurse = false);
  void forEachAliveBasic(const BasicFunction& function, bool recurse = false);
  void forEachDeadBasic(const BasicFunction& function, bool recurse = false);
  void forEachExistsBasic(const BasicFunction& function, bool recurse = false);
  void forEachOfTypeBasic(const Class* objectClass, const BasicFunction& function,
                          bool recurse = false);

  // Comparison (order, a, b): negative puts a first. Stable; empty slots are
  // handed to the comparison like members.
  using BasicCompare = std::function<int(int32_t, FlxBasic*, FlxBasic*)>;
  void sortBasic(const BasicCompare& compare, int32_t order = -1);

  // The group behind an object: itself (kind GROUP), a sprite group's inner
  // group (kind SPRITE_GROUP), otherwise null.
  static FlxTypedGroupBase* resolveGroup(FlxBasic* object);
  // Implemented by sprite groups: the inner group they keep their members in.
  class Holder {
   public:
    virtual ~Holder() = default;
    virtual FlxTypedGroupBase* innerGroup() const = 0;
  };

  using OverlapCallback =
      std::function<bool(FlxBasic* member, double x, double y, bool inScreenSpace, FlxCamera* camera)>;
  static bool overlaps(const OverlapCallback& callback, FlxTypedGroupBase* group, double x, double y,
                       bool inScreenSpace, FlxCamera* camera);

  // Number of slots (equals `length` while the group lives).
  int32_t slotCount() const { return static_cast<int32_t>(members.size()); }
  FlxBasic* slot(int32_t i) const {
    return i >= 0 && i < slotCount() ? members[static_cast<size_t>(i)].get() : nullptr;
  }
  int32_t indexOf(const FlxBasic* object) const;
  // The member in slot i as a strong handle (null for an empty or missing
  // slot), so a member outlives its own removal during the call it is in.
  Ref<FlxBasic> held(int32_t i) const { return Ref<FlxBasic>(slot(i)); }
  // Whether an object may be a member (typed groups accept only their type).
  virtual bool accepts(const FlxBasic*) const { return true; }
  // The class members must be (null: any engine object), for refusals.
  virtual const Class* memberClass() const { return nullptr; }
  // Raises an Error naming the member class when the object may not be a
  // member. Adding, inserting and replacing check with it, so a member
  // written by name is never of another class than the typed front's T.
  void requireMember(const FlxBasic* object) const;
  // Replaces the member slots (a write of `members` by name): every member
  // is checked first; one of another class refuses the whole write.
  void setMembers(std::vector<Ref<FlxBasic>> list);

 private:
  enum class Walk { Any, Alive, Dead, Exists };
  void forEachWhere(Walk which, const BasicFunction& function, bool recurse);
  void dispatchAdded(FlxBasic* object);
  void dispatchRemoved(FlxBasic* object);
  // Sorting works on handles to the members in these two arrays (kept
  // between sorts, so a warm sort allocates nothing).
  std::vector<Ref<FlxBasic>> _sortScratch;
  std::vector<Ref<FlxBasic>> _sortMerge;

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  int32_t maxSize_ = 0;
};

// Walks the slots of a group without copying, skipping empty slots and the
// members a filter rejects. Sees the number of slots it had when made.
template <class T>
class FlxTypedGroupIterator {
 public:
  using Filter = std::function<bool(T*)>;
  FlxTypedGroupIterator(const FlxTypedGroupBase* group, Filter filter = nullptr)
      : _group(group), _filter(std::move(filter)), _length(group ? group->slotCount() : 0) {}

  bool hasNext() {
    while (_cursor < _length && (current() == nullptr || (_filter && !_filter(current())))) ++_cursor;
    return _cursor < _length;
  }
  T* next() { return hasNext() ? static_cast<T*>(_group->slot(_cursor++)) : nullptr; }

  int32_t _cursor = 0;

 private:
  T* current() const { return static_cast<T*>(_group->slot(_cursor)); }
  Ref<const FlxTypedGroupBase> _group;
  Filter _filter;
  int32_t _length;
};

template <class T>
class FlxTypedGroup : public FlxTypedGroupBase {
 public:
  explicit FlxTypedGroup(int32_t maxSize = 0) : FlxTypedGroupBase(maxSize) {}

  T* member(int32_t i) const { return static_cast<T*>(slot(i)); }
  bool accepts(const FlxBasic* b) const override {
    if constexpr (std::is_same_v<T, FlxBasic>) return true;
    else return dynamic_cast<const T*>(b) != nullptr;
  }
  const Class* memberClass() const override {
    // T's own descriptor only: `&T::getClass` names the class that declares
    // it, so a T without a table of its own is not taken for its base.
    if constexpr (std::is_same_v<decltype(&T::getClass), const Class* (T::*)() const>) return &T::staticClass();
    else return nullptr;
  }

  Ref<T> add(const Ref<T>& object) { return down(addBasic(object)); }
  Ref<T> insert(int32_t position, const Ref<T>& object) { return down(insertBasic(position, object)); }
  Ref<T> remove(T* object, bool splice = false) { return down(removeBasic(object, splice)); }
  Ref<T> replace(T* oldObject, const Ref<T>& newObject) {
    return down(replaceBasic(oldObject, newObject));
  }

  using TypedFactory = std::function<Ref<T>()>;
  // Recycling needs members of T: a class value must name T or a subclass.
  Ref<T> recycle(const Class* objectClass = nullptr, const TypedFactory& factory = nullptr,
                 bool force = false, bool revive = true) {
    return down(recycleBasic(objectClass, wrap(factory), force, revive));
  }
  Ref<T> recycleCreateObject(const Class* objectClass = nullptr,
                             const TypedFactory& factory = nullptr) {
    return down(recycleCreateObjectBasic(objectClass, wrap(factory)));
  }
  T* getFirstAvailable(const Class* objectClass = nullptr, bool force = false) const {
    return static_cast<T*>(getFirstAvailableBasic(objectClass, force));
  }
  T* getFirstExisting() const { return static_cast<T*>(getFirstExistingBasic()); }
  T* getFirstAlive() const { return static_cast<T*>(getFirstAliveBasic()); }
  T* getFirstDead() const { return static_cast<T*>(getFirstDeadBasic()); }
  T* getRandom(int32_t startIndex = 0, int32_t len = 0) const {
    return static_cast<T*>(getRandomBasic(startIndex, len));
  }

  // Functions over members. With `recurse`, members of nested groups that
  // are not T are passed over.
  using Function = std::function<void(T*)>;
  void forEach(const Function& f, bool recurse = false) { forEachBasic(typed(f), recurse); }
  void forEachAlive(const Function& f, bool recurse = false) { forEachAliveBasic(typed(f), recurse); }
  void forEachDead(const Function& f, bool recurse = false) { forEachDeadBasic(typed(f), recurse); }
  void forEachExists(const Function& f, bool recurse = false) {
    forEachExistsBasic(typed(f), recurse);
  }
  void forEachOfType(const Class* objectClass, const Function& f, bool recurse = false) {
    forEachOfTypeBasic(objectClass, typed(f), recurse);
  }

  using Compare = std::function<int(int32_t, T*, T*)>;
  void sort(const Compare& compare, int32_t order = -1) {
    sortBasic([&compare](int32_t o, FlxBasic* a, FlxBasic* b) {
      return compare(o, static_cast<T*>(a), static_cast<T*>(b));
    }, order);
  }

  FlxTypedGroupIterator<T> iterator(typename FlxTypedGroupIterator<T>::Filter filter = nullptr) const {
    return FlxTypedGroupIterator<T>(this, std::move(filter));
  }

 private:
  // Members of a typed group are T (the class-made ones are checked).
  static Ref<T> down(const Ref<FlxBasic>& b) { return Ref<T>(static_cast<T*>(b.get())); }
  // The factory is held by reference: the wrapped function is called only
  // within the call it is made for, and a reference fits in the function's
  // own storage, so recycling allocates nothing for it.
  static Factory wrap(const TypedFactory& factory) {
    if (!factory) return nullptr;
    return [&factory]() -> Ref<FlxBasic> { return factory(); };
  }
  static BasicFunction typed(const Function& f) {
    return [&f](FlxBasic* b) {
      if constexpr (std::is_same_v<T, FlxBasic>) {
        f(b);
      } else if (T* t = dynamic_cast<T*>(b)) {
        f(t);
      }
    };
  }
};

using FlxGroup = FlxTypedGroup<FlxBasic>;

#pragma once
// Free lists of reusable objects of one class.
//
// Short-lived value objects that per-frame code needs in large numbers
// (points, rectangles, label-value pairs, flicker effects) are taken with
// `get` and given back with `put`/`putUnsafe` instead of being created and
// dropped, so steady-state frames allocate nothing.
//
// Entries [0, _count) of `_pool` are the free objects, the most recently
// given back last. Entries from `_count` on are stale: `get` lowers `_count`
// without removing the entry, and the next give-back overwrites it. The
// array only grows, except through `clear`. The pool calls `destroy` on an
// object each time it accepts it back, never when handing it out.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"

// What every pool offers regardless of its class.
class IFlxPool {
  BT_INTERFACE(IFlxPool)

 public:
  virtual ~IFlxPool() = default;
  virtual void preAllocate(int32_t numObjects) = 0;
  virtual void clearPool() = 0;  // `clear` without the returned array
};

// Objects that know their own pool: `put` gives the object back.
class IFlxPooled : public IFlxDestroyable {
  BT_INTERFACE(IFlxPooled)

 public:
  virtual void put() = 0;
};

template <class T>
class FlxPool : public Object, public IFlxPool {
 public:
  using Factory = std::function<Ref<T>()>;

  explicit FlxPool(Factory factory) : _class(std::move(factory)) {}

  std::vector<Ref<T>> _pool;
  Factory _class;
  int32_t _count = 0;

  int32_t get_length() const { return _count; }
  int32_t length() const { return _count; }

  // The most recently given-back free object, or a new one from the factory
  // (which the pool does not keep).
  Ref<T> get() {
    if (_count == 0) return _class();
    --_count;
    return static_cast<size_t>(_count) < _pool.size() ? _pool[_count] : Ref<T>();
  }

  // Gives `obj` back unless it is already free; null is ignored.
  void put(const Ref<T>& obj) {
    if (!obj) return;
    int32_t index = -1;
    for (size_t i = 0; i < _pool.size(); ++i) {
      if (_pool[i].get() == obj.get()) {
        index = static_cast<int32_t>(i);
        break;
      }
    }
    if (index != -1 && index < _count) return;
    accept(obj);
  }

  // Gives `obj` back without looking for it; the caller guarantees that it is
  // not already free. Null is ignored.
  void putUnsafe(const Ref<T>& obj) {
    if (!obj) return;
    accept(obj);
  }

  void preAllocate(int32_t numObjects) override {
    for (int32_t i = 0; i < numObjects; ++i) store(_class());
  }

  // Forgets every free object and returns the old array, stale entries
  // included.
  std::vector<Ref<T>> clear() {
    _count = 0;
    std::vector<Ref<T>> old;
    old.swap(_pool);
    return old;
  }
  void clearPool() override { clear(); }

 private:
  void accept(const Ref<T>& obj) {
    destroyObject(obj.get());
    store(obj);
  }
  void store(const Ref<T>& obj) {
    if (static_cast<size_t>(_count) < _pool.size())
      _pool[_count] = obj;
    else
      _pool.push_back(obj);
    ++_count;
  }
  static void destroyObject(T* obj) {
    if constexpr (std::is_base_of_v<IFlxDestroyable, T>) {
      obj->destroy();
    } else {
      if (auto* d = dynamic_cast<IFlxDestroyable*>(obj)) d->destroy();
    }
  }
};

// The untyped pool over any destroyable object (the form reachable by name).
class FlxAnyPool : public FlxPool<Object> {
  BT_CLASS(FlxAnyPool, Object)

 public:
  using FlxPool<Object>::FlxPool;
};

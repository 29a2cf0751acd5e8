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

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"
#include "runtime/Trace.h"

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

// The face every pool shows by name, whatever its class: the free count,
// the free list as a list value, the factory as a function value, and the
// operations over plain objects. Objects of another class than the pool's
// are refused with an error, never stored.
class FlxBasePool : public Object, public IFlxPool {
  BT_CLASS(FlxBasePool, Object)

 public:
  int32_t _count = 0;

  int32_t get_length() const { return _count; }
  int32_t length() const { return _count; }

  virtual Ref<Object> getObject() = 0;
  virtual void putObject(Object* obj) = 0;
  virtual void putUnsafeObject(Object* obj) = 0;
  // The old array as a list value.
  virtual Dynamic clearObjects() = 0;
  // `_pool` by name: a copy as a list; a write replaces the array (every
  // element must be of the pool's class or null) and keeps `_count` within it.
  virtual Dynamic get_poolList() const = 0;
  virtual void set_poolList(const Dynamic& list) = 0;
  // `_class` by name: a function value building an object; a write takes a
  // function whose results of the wrong class are replaced by the old
  // factory's (with a diagnostic).
  virtual Dynamic get_factory() const = 0;
  virtual void set_factory(const Dynamic& fn) = 0;
  // `_count` by name, kept within 0 and the array's length.
  void set_countChecked(int32_t count);

 protected:
  virtual size_t arraySize() const = 0;
};

template <class T>
class FlxPool : public FlxBasePool {
 public:
  using Factory = std::function<Ref<T>()>;

  explicit FlxPool(Factory factory) : _class(std::move(factory)) {}

  std::vector<Ref<T>> _pool;
  Factory _class;

  // The most recently given-back free object, or a new one from the factory
  // (which the pool does not keep). A free slot left empty by a by-name
  // write of the array or the count is answered from the factory too.
  Ref<T> get() {
    if (_count <= 0) return build();
    --_count;
    Ref<T> obj = static_cast<size_t>(_count) < _pool.size() ? _pool[_count] : Ref<T>();
    return obj ? obj : build();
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

  // Room for `n` more free objects than it holds now: as many given back
  // (by objects that were made new, not taken from here) grow nothing.
  void reserve(int32_t n) {
    if (n > 0) _pool.reserve(static_cast<size_t>(std::max(_count, 0)) + static_cast<size_t>(n));
  }

  void preAllocate(int32_t numObjects) override {
    for (int32_t i = 0; i < numObjects; ++i) store(build());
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

  // ---- the untyped face
  Ref<Object> getObject() override { return get(); }
  void putObject(Object* obj) override { put(Ref<T>(checked(obj))); }
  void putUnsafeObject(Object* obj) override { putUnsafe(Ref<T>(checked(obj))); }
  Dynamic clearObjects() override { return toDynamic(clear()); }
  Dynamic get_poolList() const override { return toDynamic(_pool); }
  void set_poolList(const Dynamic& list) override {
    if (!list.isArray()) throw Error("FlxPool._pool: a list is expected");
    std::vector<Ref<T>> items;
    items.reserve(static_cast<size_t>(list.length()));
    for (const Dynamic& d : list.arrayBox()->items) {
      if (!d.isNull() && !d.isObject()) throw Error("FlxPool._pool: objects are expected, not " + d.toString());
      items.push_back(Ref<T>(checked(d.object())));
    }
    _pool = std::move(items);
    if (static_cast<size_t>(_count) > _pool.size()) _count = static_cast<int32_t>(_pool.size());
  }
  Dynamic get_factory() const override {
    Factory f = _class;
    return Dynamic::function([f](Args) -> Dynamic { return f ? Dynamic(f()) : Dynamic(); });
  }
  void set_factory(const Dynamic& fn) override {
    if (!fn.isFunction()) throw Error("FlxPool._class: a function is expected");
    Factory previous = _class;
    _class = [fn, previous]() -> Ref<T> {
      Dynamic made = fn.call({});
      if constexpr (std::is_same_v<T, Object>) {
        return Ref<T>(made.object());
      } else {
        if (T* obj = made.objectAs<T>()) return Ref<T>(obj);
        trace("FlxPool._class: the factory made " + made.toString() + ", not an object of the pool's class");
        return previous ? previous() : Ref<T>();
      }
    };
  }

 protected:
  size_t arraySize() const override { return _pool.size(); }

 private:
  Ref<T> build() { return _class ? _class() : Ref<T>(); }
  static T* checked(Object* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return obj;
    } else {
      T* t = dynamic_cast<T*>(obj);
      if (!t) throw Error("FlxPool: " + obj->toString() + " is not of the pool's class");
      return t;
    }
  }
  void accept(const Ref<T>& obj) {
    destroyObject(obj.get());
    store(obj);
  }
  void store(const Ref<T>& obj) {
    if (_count < 0) _count = 0;
    if (static_cast<size_t>(_count) < _pool.size()) {
      _pool[_count] = obj;
    } else {
      _pool.push_back(obj);
      _count = static_cast<int32_t>(_pool.size());
      return;
    }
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

// The untyped pool over any destroyable object (what a script creates by
// name).
using FlxAnyPool = FlxPool<Object>;

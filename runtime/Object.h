#pragma once
// Intrusive reference counting for every engine and platform object.
//
// Objects are shared: a strong handle `Ref<T>` keeps one alive, a `Weak<T>`
// observes one without keeping it. Counting is non-atomic: objects belong to
// the main thread. Destroying an engine object (`destroy()` in the engine's
// classes) is a state change that releases its resources; the memory goes
// when the last strong handle does, so a destroyed object that something
// still holds reads as destroyed instead of dangling.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

class Class;  // reflection descriptor (runtime/Reflect.h)
class Object;

namespace detail {
// Shared by an object and its weak handles; outlives the object while any
// weak handle remains.
struct WeakBlock {
  Object* target;
  int32_t weakRefs;
};
// Drops one weak handle's count; the block goes with the last handle once its
// object is gone. Out of line: inlined into a handle's destructor, the
// optimiser cannot see that two handles of one block keep its count above 0
// and warns of a use after free that cannot happen.
void releaseWeak(WeakBlock* block) noexcept;
}  // namespace detail

class Object {
 public:
  Object() noexcept = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  void retain() const noexcept { ++refs_; }
  void release() const noexcept {
    if (--refs_ == 0) delete this;
  }
  int32_t refCount() const noexcept { return refs_; }

  // The reflection descriptor of this object's exact class; null for classes
  // that are not reachable by name.
  virtual const Class* getClass() const { return nullptr; }

  // Text form of the object for traces and dynamic values; by default the
  // full name of its class ("Object" when it has no descriptor).
  virtual std::string toString() const;

  detail::WeakBlock* weakBlock() const;

 private:
  mutable int32_t refs_ = 0;
  mutable detail::WeakBlock* weak_ = nullptr;
};

// Strong handle. Null by default; compares by identity.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  // The count is kept through `Object`'s own members, so that a class's
  // member of the same name (an input's `release`) is never called instead.
  Ref(T* p) noexcept : p_(p) {
    if (p_) p_->Object::retain();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
  ~Ref() {
    if (p_) p_->Object::release();
  }

  Ref& operator=(const Ref& o) noexcept {
    Ref(o).swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref(std::move(o)).swap(*this);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  void reset() noexcept {
    T* old = std::exchange(p_, nullptr);
    if (old) old->Object::release();
  }
  void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
  // Gives up ownership without releasing (the caller takes the count over).
  T* detach() noexcept { return std::exchange(p_, nullptr); }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const noexcept {
    return p_ == o.get();
  }
  bool operator==(const T* o) const noexcept { return p_ == o; }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> make(A&&... args) {
  return Ref<T>(new T(std::forward<A>(args)...));
}

// Checked downcast: null when `p` is not a `T`.
template <class T, class U>
Ref<T> refCast(const Ref<U>& p) noexcept {
  return Ref<T>(dynamic_cast<T*>(p.get()));
}

// Weak handle: reads null once the object is gone.
template <class T>
class Weak {
 public:
  Weak() noexcept = default;
  Weak(std::nullptr_t) noexcept {}
  Weak(const T* p) { assign(p); }
  Weak(const Ref<T>& p) { assign(p.get()); }
  Weak(const Weak& o) noexcept : b_(o.b_) {
    if (b_) ++b_->weakRefs;
  }
  Weak(Weak&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  ~Weak() { drop(); }

  Weak& operator=(const Weak& o) noexcept {
    Weak(o).swap(*this);
    return *this;
  }
  Weak& operator=(Weak&& o) noexcept {
    Weak(std::move(o)).swap(*this);
    return *this;
  }
  Weak& operator=(const T* p) {
    Weak(p).swap(*this);
    return *this;
  }
  Weak& operator=(const Ref<T>& p) {
    Weak(p).swap(*this);
    return *this;
  }
  Weak& operator=(std::nullptr_t) noexcept {
    drop();
    return *this;
  }

  void swap(Weak& o) noexcept { std::swap(b_, o.b_); }
  void reset() noexcept { drop(); }

  // The object, or null once it has been deleted. (A class that holds
  // `Object` as a virtual base is reached through a dynamic cast.)
  T* get() const noexcept {
    if (!b_ || !b_->target) return nullptr;
    if constexpr (requires(const Object* o) { static_cast<const T*>(o); })
      return const_cast<T*>(static_cast<const T*>(b_->target));
    else
      return const_cast<T*>(dynamic_cast<const T*>(b_->target));
  }
  Ref<T> lock() const noexcept { return Ref<T>(get()); }
  bool expired() const noexcept { return get() == nullptr; }
  T* operator->() const noexcept { return get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  bool operator==(const Weak& o) const noexcept { return get() == o.get(); }
  bool operator==(const T* o) const noexcept { return get() == o; }

 private:
  void assign(const T* p) {
    if (!p) return;
    b_ = static_cast<const Object*>(p)->weakBlock();
    ++b_->weakRefs;
  }
  void drop() noexcept {
    if (detail::WeakBlock* b = std::exchange(b_, nullptr)) detail::releaseWeak(b);
  }
  detail::WeakBlock* b_ = nullptr;
};

// <string> declares std::hash and its pointer specialisations; <functional>
// is not needed for this one.
template <class T>
struct std::hash<Ref<T>> {
  size_t operator()(const Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};

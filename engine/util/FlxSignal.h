#pragma once
// Signals: ordered lists of listener callbacks dispatched with zero to four
// arguments.
//
//   FlxSignal changed;                       // no arguments
//   FlxTypedSignal<void(int, int)> resized;  // two arguments
//   resized.add({this, &Game::onResize});    // a method bound to its object
//   auto l = FlxSignalListener<int, int>([](int w, int h) { ... });
//   resized.add(l); resized.remove(l);       // a closure is known by its value
//
// Listener identity: a method bound to an object is the same listener as the
// same method bound to the same object; a plain function pointer is itself;
// every closure wrapped into a listener gets an identity of its own, which
// copies of that listener share. Listeners bound to an engine object hold it
// weakly and are skipped once it is gone.
//
// Dispatch walks the handlers by index with the length read anew before
// every step: listeners added during a dispatch are called in it, removals
// asked for during a dispatch wait until it ends, and `removeAll` ends it.
// A dispatch allocates nothing.

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// Identity of a listener: the object a method is bound to (or null) and a key
// (the method or function pointer's bytes, or a closure's serial number).
struct FlxListenerId {
  const void* object = nullptr;
  std::array<unsigned char, 16> key{};
  bool operator==(const FlxListenerId&) const = default;

  // A fresh identity for a new closure.
  static FlxListenerId unique();
  template <class P>
  static FlxListenerId of(const void* object, const P& pointer) {
    static_assert(sizeof(P) <= 16, "callable pointer too large for a listener key");
    FlxListenerId id;
    id.object = object;
    std::memcpy(id.key.data(), &pointer, sizeof(P));
    return id;
  }
};

namespace flxsignal_detail {
// Type-erased callable shared by a listener's copies and its handler.
template <class... A>
struct Call : Object {
  virtual void invoke(A... args) = 0;
};

template <class F, class... A>
struct CallImpl final : Call<A...> {
  explicit CallImpl(F f) : fn(std::move(f)) {}
  void invoke(A... args) override { fn(std::forward<A>(args)...); }
  F fn;
};

template <class T, class... A>
struct MethodCall final : Call<A...> {
  static constexpr bool kCounted = std::is_base_of_v<Object, T>;
  MethodCall(T* o, void (T::*m)(A...)) : method(m), target(o) {}
  void invoke(A... args) override {
    T* o;
    if constexpr (kCounted) o = target.get(); else o = target;
    if (o) (o->*method)(std::forward<A>(args)...);
  }
  void (T::*method)(A...);
  // Engine objects are held weakly: a listener never keeps its owner alive.
  std::conditional_t<kCounted, Weak<T>, T*> target;
};
}  // namespace flxsignal_detail

// A listener value: null, a bound method, a function pointer or a closure.
template <class... A>
class FlxSignalListener {
 public:
  FlxSignalListener() = default;
  FlxSignalListener(std::nullptr_t) {}
  // A plain function: its own pointer is its identity.
  FlxSignalListener(void (*fn)(A...)) {
    if (!fn) return;
    id_ = FlxListenerId::of(nullptr, fn);
    call_ = Ref<Object>(new flxsignal_detail::CallImpl<void (*)(A...), A...>(fn));
  }
  // A method bound to an object.
  template <class T>
  FlxSignalListener(T* object, void (T::*method)(A...)) {
    if (!object || !method) return;
    id_ = FlxListenerId::of(object, method);
    call_ = Ref<Object>(new flxsignal_detail::MethodCall<T, A...>(object, method));
  }
  // A closure: a new identity. One without captures is its function.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FlxSignalListener> &&
                                              !std::is_same_v<std::decay_t<F>, void (*)(A...)> &&
                                              std::is_invocable_v<F&, A...>>>
  FlxSignalListener(F fn) {
    if constexpr (std::is_convertible_v<F, void (*)(A...)>) {
      *this = FlxSignalListener(static_cast<void (*)(A...)>(fn));
    } else {
      id_ = FlxListenerId::unique();
      call_ = Ref<Object>(new flxsignal_detail::CallImpl<F, A...>(std::move(fn)));
    }
  }

  explicit operator bool() const { return bool(call_); }
  bool operator==(const FlxSignalListener& o) const { return id_ == o.id_ && bool(call_) == bool(o.call_); }
  void operator()(A... args) const {
    if (call_) static_cast<flxsignal_detail::Call<A...>*>(call_.get())->invoke(std::forward<A>(args)...);
  }

  const FlxListenerId& id() const { return id_; }
  const Ref<Object>& call() const { return call_; }

 private:
  FlxListenerId id_;
  Ref<Object> call_;
};

// One registered listener.
class FlxSignalHandler : public Object, public IFlxDestroyable {
  BT_CLASS(FlxSignalHandler, Object)
 public:
  FlxSignalHandler(const FlxListenerId& id, Ref<Object> call, bool once, const void* signature)
      : id(id), listener(std::move(call)), dispatchOnce(once), signature(signature) {}

  // Drops the callable; the handler no longer calls anything.
  void destroy() override { listener = nullptr; }

  FlxListenerId id;
  Ref<Object> listener;  // the type-erased callable; null once destroyed
  bool dispatchOnce = false;
  // The argument list the callable takes; a handler moved to a signal of
  // another kind (a write by name) is skipped there, never called wrongly.
  const void* signature = nullptr;
};

// What every signal shares: the handler list and the deferred removals.
class FlxBaseSignal : public Object, public IFlxDestroyable {
  BT_CLASS(FlxBaseSignal, Object)
 public:
  FlxBaseSignal();
  ~FlxBaseSignal() override;

  // Destroys every handler and empties the list at once (also mid-dispatch).
  void removeAll();
  // `removeAll`, then the signal is unusable: later calls do nothing.
  void destroy() override;
  bool isDestroyed() const { return destroyed_; }

  // Identity-level operations behind the typed ones.
  FlxSignalHandler* registerListener(const FlxListenerId& id, const Ref<Object>& call, bool once,
                                     const void* signature);
  void removeById(const FlxListenerId& id);
  bool hasId(const FlxListenerId& id) const;
  FlxSignalHandler* getHandler(const FlxListenerId& id) const;

  std::vector<Ref<FlxSignalHandler>> handlers;
  std::vector<Ref<FlxSignalHandler>> pendingRemove;
  bool processingListeners = false;

  static const char* const kAddOnceThenAdd;

 protected:
  // Ends a dispatch: processing off, deferred removals carried out.
  void endDispatch();
  bool destroyed_ = false;
};

// A signal whose listeners take the arguments `A...`.
template <class... A>
class FlxSignalOf : public FlxBaseSignal {
 public:
  using Listener = FlxSignalListener<A...>;

  // Tags handlers made for this argument list.
  static const void* signature() {
    static const char tag = 0;
    return &tag;
  }

  void add(const Listener& l) {
    if (l) registerListener(l.id(), l.call(), false, signature());
  }
  void addOnce(const Listener& l) {
    if (l) registerListener(l.id(), l.call(), true, signature());
  }
  void remove(const Listener& l) {
    if (l) removeById(l.id());
  }
  bool has(const Listener& l) const { return l && hasId(l.id()); }

  void dispatch(A... args) {
    if (destroyed_) return;
    processingListeners = true;
    for (size_t i = 0; i < handlers.size(); ++i) {
      Ref<FlxSignalHandler> h = handlers[i];
      if (!h) continue;
      Ref<Object> c = h->listener;
      if (c && h->signature == signature()) static_cast<flxsignal_detail::Call<A...>*>(c.get())->invoke(args...);
      if (h->dispatchOnce) removeById(h->id);
    }
    endDispatch();
  }
};

using FlxSignal0 = FlxSignalOf<>;
template <class T1>
using FlxSignal1 = FlxSignalOf<T1>;
template <class T1, class T2>
using FlxSignal2 = FlxSignalOf<T1, T2>;
template <class T1, class T2, class T3>
using FlxSignal3 = FlxSignalOf<T1, T2, T3>;
template <class T1, class T2, class T3, class T4>
using FlxSignal4 = FlxSignalOf<T1, T2, T3, T4>;

namespace flxsignal_detail {
template <class Sig>
struct TypedOf;
template <class... A>
struct TypedOf<void(A...)> {
  static_assert(sizeof...(A) <= 4, "signals take at most four arguments");
  using type = FlxSignalOf<A...>;
};
}  // namespace flxsignal_detail

// The signal type for listeners of the signature `Sig` (void(...), 0 to 4 arguments).
template <class Sig>
using FlxTypedSignal = typename flxsignal_detail::TypedOf<Sig>::type;
// The argument-less signal.
using FlxSignal = FlxSignal0;

#pragma once
// Listener lists per event type, with capture/target/bubble phases for
// display objects. Listeners are ordered by priority (higher first), then by
// registration order. A listener's identity is its function together with
// the object it is bound to: registering the same pair twice keeps one
// entry, and removing works with a freshly built `Listener` of the same pair.
//
// A listener bound to an `Object` holds it strongly, or weakly when added
// with `useWeakReference`; a weak listener whose object is gone is skipped
// and dropped. Adding or removing listeners while an event is being
// dispatched is safe: an added listener is first called by the next
// dispatch, a removed one is not called any more.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Event.h"
#include "runtime/Object.h"

namespace platform {

// A callable with an identity. Build one from a bound method
// (`Listener(this, &Game::onKey)`), a plain function, or a callable with an
// explicit key object.
class Listener {
 public:
  Listener() = default;

  // Bound method taking the event base or any event subclass; the call is
  // skipped (with a trace) when the dispatched event is not of that class.
  template <class T, class E>
  Listener(T* object, void (T::*method)(E&)) : fn_(bind(object, method)), owner_(object) {
    static_assert(std::is_base_of_v<Event, E>);
    std::memcpy(key_, &method, sizeof(method) < sizeof(key_) ? sizeof(method) : sizeof(key_));
    keySize_ = sizeof(method);
    if constexpr (std::is_base_of_v<Object, T>) ownerObject_ = object;
  }

  // Plain function.
  template <class E>
  Listener(void (*fn)(E&)) : fn_(adapt<E>(fn)) {
    std::memcpy(key_, &fn, sizeof(fn));
    keySize_ = sizeof(fn);
  }

  // Any callable; `identity` (any address) tells listeners apart.
  template <class F>
  static Listener fromCallable(const void* identity, F&& f) {
    Listener l;
    l.fn_ = std::function<void(Event&)>(std::forward<F>(f));
    l.owner_ = identity;
    return l;
  }

  // Bound to an `Object`, which a strong registration keeps alive.
  template <class F>
  static Listener fromCallable(Object* owner, const void* identity, F&& f) {
    Listener l = fromCallable(identity, std::forward<F>(f));
    l.ownerObject_ = owner;
    l.key2_ = owner;
    return l;
  }

  bool sameAs(const Listener& o) const {
    return owner_ == o.owner_ && key2_ == o.key2_ && keySize_ == o.keySize_ &&
           std::memcmp(key_, o.key_, sizeof(key_)) == 0;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Event& e) const { fn_(e); }
  Object* ownerObject() const { return ownerObject_; }

 private:
  template <class T, class E>
  static std::function<void(Event&)> bind(T* object, void (T::*method)(E&)) {
    return [object, method](Event& e) {
      if constexpr (std::is_same_v<E, Event>) {
        (object->*method)(e);
      } else if (auto* typed = dynamic_cast<E*>(&e)) {
        (object->*method)(*typed);
      } else {
        mismatch(e);
      }
    };
  }
  template <class E>
  static std::function<void(Event&)> adapt(void (*fn)(E&)) {
    return [fn](Event& e) {
      if constexpr (std::is_same_v<E, Event>) {
        fn(e);
      } else if (auto* typed = dynamic_cast<E*>(&e)) {
        fn(*typed);
      } else {
        mismatch(e);
      }
    };
  }
  static void mismatch(const Event& e);

  std::function<void(Event&)> fn_;
  const void* owner_ = nullptr;
  const void* key2_ = nullptr;
  unsigned char key_[16] = {};
  size_t keySize_ = 0;
  Object* ownerObject_ = nullptr;
};

class EventDispatcher : public Object {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  void addEventListener(std::string_view type, const Listener& listener, bool useCapture = false,
                        int priority = 0, bool useWeakReference = false);
  void removeEventListener(std::string_view type, const Listener& listener, bool useCapture = false);
  // Whether this object has a listener for the type (either phase).
  bool hasEventListener(std::string_view type) const;
  // How many listeners this object has for the type (either phase), weak
  // ones whose owner is gone not counted.
  int listenerCount(std::string_view type) const;
  // Whether this object or one of its ancestors would see the type.
  bool willTrigger(std::string_view type) const;

  // Dispatches to this object (and, for display objects, through its
  // ancestors). Returns false when a listener prevented the default action.
  bool dispatchEvent(Event& event);
  bool dispatchEvent(const Ref<Event>& event) { return event ? dispatchEvent(*event) : false; }

  // Runs this object's listeners of one phase (capture or not) only.
  void invokeListeners(Event& event, bool capture);

 protected:
  // The dispatcher above this one for capture and bubbling (display parent).
  virtual EventDispatcher* eventParent() const { return nullptr; }
  // Called after a listener of `type` was added or removed.
  virtual void listenersChanged(std::string_view /*type*/) {}

 private:
  struct Entry {
    Listener listener;
    Ref<Object> strong;
    Weak<Object> weak;
    bool useWeak = false;
    bool capture = false;
    int priority = 0;
    bool removed = false;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  struct TypeList {
    std::string type;
    std::shared_ptr<EntryList> entries;
    int dispatching = 0;
  };
  TypeList* find(std::string_view type) const;
  void purgeExpired(TypeList& list);

  std::vector<TypeList> lists_;
};

}  // namespace platform

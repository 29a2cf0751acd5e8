/*
 * Stores listeners in one list per event type and walks them along the parent chain. dispatchEvent
 * fixes the chain first, then calls invokeListeners on each object: capture from the outermost
 * ancestor inward, the target, then bubbling outward. Each walk uses a shared snapshot of the
 * list, and the dispatching counter tells add and remove to replace the list instead of editing it
 * under a walk.
 */
#include "platform/EventDispatcher.h"

#include <algorithm>
#include <array>

#include "runtime/Trace.h"

namespace platform {

void Listener::mismatch(const Event& e) {
  BT_TRACE("listener skipped: event \"" + e.type() + "\" is not of the class it expects");
}

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// The pointer leads into lists_ and is good only until a new type is added, which can move the
// elements.
EventDispatcher::TypeList* EventDispatcher::find(std::string_view type) const {
  for (auto& l : lists_)
    if (l.type == type) return const_cast<TypeList*>(&l);
  return nullptr;
}

void EventDispatcher::addEventListener(std::string_view type, const Listener& listener, bool useCapture,
                                       int priority, bool useWeakReference) {
  if (!listener) return;
  TypeList* list = find(type);
  if (!list) {
    lists_.push_back(TypeList{std::string(type), std::make_shared<EntryList>(), 0});
    list = &lists_.back();
  }
  // A repeated registration changes nothing, so the first entry keeps its priority and its strong
  // or weak hold.
  for (auto& e : *list->entries)
    if (!e->removed && e->capture == useCapture && e->listener.sameAs(listener)) return;  // already there
  auto entry = std::make_shared<Entry>();
  entry->listener = listener;
  entry->capture = useCapture;
  entry->priority = priority;
  entry->useWeak = useWeakReference;
  if (Object* owner = listener.ownerObject()) {
    if (useWeakReference)
      entry->weak = owner;
    else
      entry->strong = owner;
  }
  // A list being walked by a dispatch is replaced, never changed in place.
  if (list->dispatching > 0) list->entries = std::make_shared<EntryList>(*list->entries);
  auto& v = *list->entries;
  // Stops at the first lower priority, so equals stay in registration order: into 5, 0, 0 a new 3
  // goes second and a new 0 goes last.
  auto pos = std::find_if(v.begin(), v.end(), [&](const auto& e) { return e->priority < priority; });
  v.insert(pos, std::move(entry));
  listenersChanged(type);
}

void EventDispatcher::removeEventListener(std::string_view type, const Listener& listener, bool useCapture) {
  TypeList* list = find(type);
  if (!list) return;
  auto& v = *list->entries;
  auto it = std::find_if(v.begin(), v.end(), [&](const auto& e) {
    return !e->removed && e->capture == useCapture && e->listener.sameAs(listener);
  });
  if (it == v.end()) return;
  (*it)->removed = true;
  // Snapshots share the entry itself, so its removed flag stops a running walk from calling it,
  // while the list they walk keeps its length.
  if (list->dispatching > 0) {
    auto copy = std::make_shared<EntryList>(v);
    copy->erase(copy->begin() + (it - v.begin()));
    list->entries = std::move(copy);
  } else {
    v.erase(it);
  }
  listenersChanged(type);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  TypeList* list = find(type);
  if (!list) return false;
  for (auto& e : *list->entries)
    if (!e->removed && (!e->useWeak || !e->weak.expired())) return true;
  return false;
}

int EventDispatcher::listenerCount(std::string_view type) const {
  TypeList* list = find(type);
  if (!list) return 0;
  int n = 0;
  for (auto& e : *list->entries)
    if (!e->removed && (!e->useWeak || !e->weak.expired())) ++n;
  return n;
}

bool EventDispatcher::willTrigger(std::string_view type) const {
  for (const EventDispatcher* d = this; d; d = d->eventParent())
    if (d->hasEventListener(type)) return true;
  return false;
}

void EventDispatcher::purgeExpired(TypeList& list) {
  auto& v = *list.entries;
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->removed; }), v.end());
}

void EventDispatcher::invokeListeners(Event& event, bool capture) {
  TypeList* list = find(event.type());
  if (!list || list->entries->empty()) return;
  // Keeps this object alive while its listeners run (unless it is not
  // reference-held at all, e.g. during construction).
  Ref<EventDispatcher> keepAlive(refCount() > 0 ? this : nullptr);
  std::shared_ptr<EntryList> snapshot = list->entries;
  const std::string type = event.type();  // the list may move if listeners add types
  // A count and not a flag, because a listener may dispatch the same type on this object again.
  ++list->dispatching;
  bool expired = false;
  for (const auto& e : *snapshot) {
    if (e->removed || e->capture != capture) continue;
    Ref<Object> owner;
    if (e->useWeak && e->listener.ownerObject()) {
      // The lock holds the owner for the length of the call, so the listener cannot lose its
      // object midway.
      owner = e->weak.lock();
      if (!owner) {
        e->removed = true;
        expired = true;
        continue;
      }
    }
    e->listener(event);
    if (event.isImmediatePropagationStopped()) break;
  }
  // Looked up again because a listener that registered a new type may have moved the lists.
  list = find(type);
  if (list) {
    --list->dispatching;
    if (expired) {
      // An outer dispatch may still be walking this list, so the purge then works on a copy.
      if (list->dispatching > 0)
        list->entries = std::make_shared<EntryList>(*list->entries);
      purgeExpired(*list);
    }
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.beginDispatch(this);
  // Ancestors, nearest first; a small inline store covers ordinary depths.
  std::array<EventDispatcher*, 48> inlineChain;
  std::vector<Ref<EventDispatcher>> deepChain;
  size_t n = 0;
  // The path is settled before any listener runs, so reparenting during the dispatch does not
  // change who is visited.
  for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
    if (n < inlineChain.size())
      inlineChain[n++] = p;
    else
      deepChain.emplace_back(p);
  }
  auto at = [&](size_t i) -> EventDispatcher* {
    // Ancestor 50 is found at deepChain[2], after the 48 inline ones.
    return i < inlineChain.size() ? inlineChain[i] : deepChain[i - inlineChain.size()].get();
  };
  size_t total = n + deepChain.size();
  // Ancestors stay alive while their listeners run.
  for (size_t i = 0; i < n; ++i) inlineChain[i]->retain();

  // The test comes before the decrement, so the unsigned index ends cleanly: a total of 3 visits
  // 2, 1, 0.
  for (size_t i = total; i-- > 0 && !event.isPropagationStopped();) {
    event.setCurrent(at(i), EventPhase::Capturing);
    at(i)->invokeListeners(event, true);
  }
  if (!event.isPropagationStopped()) {
    event.setCurrent(this, EventPhase::AtTarget);
    // Capture listeners on the target itself are not run here; they serve events aimed at its
    // descendants.
    invokeListeners(event, false);
  }
  if (event.bubbles()) {
    for (size_t i = 0; i < total && !event.isPropagationStopped(); ++i) {
      event.setCurrent(at(i), EventPhase::Bubbling);
      at(i)->invokeListeners(event, false);
    }
  }
  // Matches the retain above for the raw inline pointers; the deeper ancestors are held by their
  // Refs.
  for (size_t i = 0; i < n; ++i) inlineChain[i]->release();
  // Clears the current object and phase but leaves the target readable for whoever kept the event.
  event.setCurrent(nullptr, EventPhase::None);
  return !event.isDefaultPrevented();
}

}  // namespace platform

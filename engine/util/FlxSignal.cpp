#include "engine/util/FlxSignal.h"

#include "runtime/Error.h"
#include "runtime/Reflect.h"

const char* const FlxBaseSignal::kAddOnceThenAdd =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

FlxListenerId FlxListenerId::unique() {
  static uint64_t serial = 0;
  ++serial;
  // The object part stays null; the key's first bytes hold the serial and its
  // last byte a tag so it never equals a function pointer's bytes.
  FlxListenerId id;
  std::memcpy(id.key.data(), &serial, sizeof serial);
  id.key[15] = 0xC1;
  return id;
}

BT_REFLECT(FlxSignalHandler, "engine.util.FlxSignal.FlxSignalHandler") {
  c.scriptable();
  // The callable is readable only: it belongs to the signal that made it.
  c.property("listener", &FlxSignalHandler::listener);
  c.field("dispatchOnce", &FlxSignalHandler::dispatchOnce);
}

BT_REFLECT(FlxBaseSignal, "engine.util.FlxSignal.FlxBaseSignal") {
  c.scriptable();
  c.field("handlers", &FlxBaseSignal::handlers);
  c.field("pendingRemove", &FlxBaseSignal::pendingRemove);
  c.field("processingListeners", &FlxBaseSignal::processingListeners);
  c.method("removeAll", &FlxBaseSignal::removeAll);
  c.method("destroy", &FlxBaseSignal::destroy);
}

FlxBaseSignal::FlxBaseSignal() = default;
FlxBaseSignal::~FlxBaseSignal() = default;

FlxSignalHandler* FlxBaseSignal::getHandler(const FlxListenerId& id) const {
  for (const auto& h : handlers)
    if (h && h->id == id) return h.get();
  return nullptr;
}

bool FlxBaseSignal::hasId(const FlxListenerId& id) const { return getHandler(id) != nullptr; }

FlxSignalHandler* FlxBaseSignal::registerListener(const FlxListenerId& id, const Ref<Object>& call,
                                                  bool once, const void* signature) {
  if (destroyed_ || !call) return nullptr;
  if (FlxSignalHandler* h = getHandler(id)) {
    if (h->dispatchOnce == once) return h;
    throw Error(kAddOnceThenAdd);
  }
  handlers.push_back(make<FlxSignalHandler>(id, call, once, signature));
  return handlers.back().get();
}

void FlxBaseSignal::removeById(const FlxListenerId& id) {
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (!handlers[i] || !(handlers[i]->id == id)) continue;
    if (processingListeners) {
      pendingRemove.push_back(handlers[i]);
    } else {
      Ref<FlxSignalHandler> h = std::move(handlers[i]);
      handlers.erase(handlers.begin() + static_cast<ptrdiff_t>(i));
      h->destroy();
    }
    return;
  }
}

void FlxBaseSignal::removeAll() {
  for (auto& h : handlers)
    if (h) h->destroy();
  handlers.clear();
}

void FlxBaseSignal::destroy() {
  removeAll();
  pendingRemove.clear();
  handlers.shrink_to_fit();
  pendingRemove.shrink_to_fit();
  destroyed_ = true;
}

void FlxBaseSignal::endDispatch() {
  processingListeners = false;
  for (size_t i = 0; i < pendingRemove.size(); ++i) {
    // Copy the id: the removal may run user code that touches the list.
    if (!pendingRemove[i]) continue;
    const FlxListenerId id = pendingRemove[i]->id;
    removeById(id);
  }
  // Keep the list's storage, so that the next deferred removal allocates nothing.
  pendingRemove.clear();
}

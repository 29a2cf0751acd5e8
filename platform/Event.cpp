/*
 * Holds the event state that a dispatch resets once at its start and then updates for each object
 * it visits.
 */
#include "platform/Event.h"

#include "platform/EventDispatcher.h"

namespace platform {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

EventDispatcher* Event::target() const { return target_.get(); }
EventDispatcher* Event::currentTarget() const { return currentTarget_.get(); }

// Builds a plain Event, so a subclass with fields of its own must override this to keep them.
Ref<Event> Event::clone() const { return make<Event>(type_, bubbles_, cancelable_); }

void Event::beginDispatch(EventDispatcher* target) {
  stopped_ = stoppedNow_ = prevented_ = false;
  target_ = target;
  currentTarget_ = nullptr;
  phase_ = EventPhase::None;
}

void Event::setCurrent(EventDispatcher* current, EventPhase phase) {
  if (currentTarget_.get() != current) currentTarget_ = current;
  phase_ = phase;
}

}  // namespace platform

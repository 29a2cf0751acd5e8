/*
 * Adds a text and a cause to an event, and clones it with its type, flags and both values.
 */
#include "platform/IOErrorEvent.h"

namespace platform {

IOErrorEvent::IOErrorEvent(std::string type, bool bubbles, bool cancelable, std::string text, Cause cause)
    : Event(std::move(type), bubbles, cancelable), text(std::move(text)), cause(cause) {}

Ref<Event> IOErrorEvent::clone() const { return make<IOErrorEvent>(type(), bubbles(), cancelable(), text, cause); }

}  // namespace platform

/*
 * Builds the typed-text event and clones it with the same type, flags and text.
 */
#include "platform/TextEvent.h"

namespace platform {

TextEvent::TextEvent(std::string type, bool bubbles, bool cancelable, std::string text)
    : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

Ref<Event> TextEvent::clone() const { return make<TextEvent>(type(), bubbles(), cancelable(), text); }

}  // namespace platform

#pragma once
// "textInput": text the user typed, as the system's text input delivers it
// (the keyboard layout, dead keys and input methods applied), in UTF-8.
// Dispatched on the stage; one event may carry several characters (a
// committed input-method composition).

#include <string>

#include "platform/Event.h"

namespace platform {

class TextEvent : public Event {
 public:
  static constexpr const char* TEXT_INPUT = "textInput";

  TextEvent(std::string type, bool bubbles = false, bool cancelable = false, std::string text = {});

  std::string text;

  Ref<Event> clone() const override;
};

}  // namespace platform

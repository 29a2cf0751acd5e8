#pragma once
// "keyDown" / "keyUp". `keyCode` is the engine's key code (legacy virtual-key
// numbering, see Keyboard.h); `charCode` the UTF-16 code of the character the
// key produces (0 for keys that produce none).

#include "platform/Event.h"

namespace platform {

enum class KeyLocation : int { Standard = 0, Left = 1, Right = 2, NumPad = 3 };

class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyboardEvent(std::string type, bool bubbles = false, bool cancelable = false, int charCode = 0,
                int keyCode = 0, KeyLocation keyLocation = KeyLocation::Standard, bool ctrlKey = false,
                bool altKey = false, bool shiftKey = false);

  int charCode = 0;
  int keyCode = 0;
  KeyLocation keyLocation = KeyLocation::Standard;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  bool commandKey = false;
  // True for a key-down the system repeats while the key is held.
  bool repeat = false;
  // Milliseconds from the moment the system took the key event to its
  // dispatch here (0 for events made by the program itself): a listener that
  // wants to know when the key went down subtracts it from its own clock.
  int age = 0;

  Ref<Event> clone() const override;
};

}  // namespace platform

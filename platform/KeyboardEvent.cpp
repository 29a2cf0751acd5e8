/*
 * Builds key events and copies them; the fields the constructor does not accept keep their
 * defaults until someone assigns them.
 */
#include "platform/KeyboardEvent.h"

namespace platform {

KeyboardEvent::KeyboardEvent(std::string type, bool bubbles, bool cancelable, int charCode, int keyCode,
                             KeyLocation keyLocation, bool ctrlKey, bool altKey, bool shiftKey)
    : Event(std::move(type), bubbles, cancelable),
      charCode(charCode),
      keyCode(keyCode),
      keyLocation(keyLocation),
      ctrlKey(ctrlKey),
      altKey(altKey),
      shiftKey(shiftKey) {}

Ref<Event> KeyboardEvent::clone() const {
  auto e = make<KeyboardEvent>(type(), bubbles(), cancelable(), charCode, keyCode, keyLocation, ctrlKey,
                               altKey, shiftKey);
  // These three are not constructor arguments, so the copy would otherwise fall back to their
  // defaults. A further field kept out of the constructor needs its own line here.
  e->commandKey = commandKey;
  e->repeat = repeat;
  e->age = age;
  return e;
}

}  // namespace platform

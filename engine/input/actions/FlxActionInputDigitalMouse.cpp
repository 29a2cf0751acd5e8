/*
 * Tests a mouse button's current state at the moment of the check, so no `update` is needed first.
 * `buttonById` looks the button up on every call and also serves the click-and-drag input, which
 * keeps both on the same ids.
 */
#include "engine/input/actions/FlxActionInputDigitalMouse.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"

FlxMouseButton* FlxActionInputDigitalMouse::buttonById(int32_t button) {
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!mouse) return nullptr;
  switch (button) {
    case -1:
      return mouse->_leftButton.get();
    case -2:
      return mouse->_middleButton.get();
    case -3:
      return mouse->_rightButton.get();
    default:
      return nullptr;
  }
}

bool FlxActionInputDigitalMouse::check(FlxAction*) {
  FlxMouseButton* button = buttonById(inputID);
  if (!button) return false;
  const int32_t s = button->current;
  const bool down = s == FlxInputState::PRESSED || s == FlxInputState::JUST_PRESSED;
  switch (trigger) {
    case FlxInputState::RELEASED:
      // Defined as not down, so `JUST_RELEASED` satisfies it too.
      return !down;
    case FlxInputState::PRESSED:
      return down;
    case FlxInputState::JUST_PRESSED:
    case FlxInputState::JUST_RELEASED:
      // Just states need an exact match: a button held since an earlier step is `PRESSED` and
      // fails `JUST_PRESSED`.
      return s == trigger;
    default:
      return false;
  }
}

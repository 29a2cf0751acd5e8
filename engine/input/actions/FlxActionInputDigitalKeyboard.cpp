#include "engine/input/actions/FlxActionInputDigitalKeyboard.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"

bool FlxActionInputDigitalKeyboard::check(FlxAction*) {
  FlxKeyboard* keys = FlxG::keys.get();
  if (!keys) return false;
  // The steady states also ask for their just state: for `ANY` and `NONE`
  // the keyboard answers each state's list on its own.
  switch (trigger) {
    case FlxInputState::PRESSED:
      return keys->checkStatus(inputID, FlxInputState::PRESSED) ||
             keys->checkStatus(inputID, FlxInputState::JUST_PRESSED);
    case FlxInputState::RELEASED:
      return keys->checkStatus(inputID, FlxInputState::RELEASED) ||
             keys->checkStatus(inputID, FlxInputState::JUST_RELEASED);
    case FlxInputState::JUST_PRESSED:
    case FlxInputState::JUST_RELEASED:
      return keys->checkStatus(inputID, trigger);
    default:
      return false;
  }
}

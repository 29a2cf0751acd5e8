/*
 * Supplies the inert defaults that concrete inputs override, and the state comparison shared by
 * those that keep their own pressed and released states.
 */
#include "engine/input/actions/FlxActionInput.h"

#include "engine/input/FlxInputState.h"

FlxActionInput::FlxActionInput(FlxInputType type, FlxInputDevice device, int32_t inputID, int32_t trigger,
                               int32_t deviceID)
    : type(type), device(device), deviceID(deviceID), inputID(inputID), trigger(trigger) {}

void FlxActionInput::update() {}

void FlxActionInput::destroy() { destroyed = true; }

bool FlxActionInput::check(FlxAction*) { return false; }

bool FlxActionInput::compareState(int32_t wanted, int32_t found) {
  switch (wanted) {
    case FlxInputState::JUST_PRESSED:
      return found == FlxInputState::JUST_PRESSED;
    case FlxInputState::PRESSED:
      // The widening goes one way: a found `JUST_PRESSED` satisfies a wanted `PRESSED`, but a
      // found `PRESSED` fails a wanted `JUST_PRESSED`, which keeps just triggers to a single step.
      return found == FlxInputState::PRESSED || found == FlxInputState::JUST_PRESSED;
    case FlxInputState::JUST_RELEASED:
      return found == FlxInputState::JUST_RELEASED;
    case FlxInputState::RELEASED:
      return found == FlxInputState::RELEASED || found == FlxInputState::JUST_RELEASED;
    default:
      return false;
  }
}

/*
 * Answers checks straight from a wrapped object, keeping no state of its own. `_holder` owns a
 * reference to the object while `input` is a bare pointer used for the questions, so the two are
 * set and cleared together.
 */
#include "engine/input/actions/FlxActionInputDigitalIFlxInput.h"

#include <utility>

#include "engine/input/FlxInputState.h"

FlxActionInputDigitalIFlxInput::FlxActionInputDigitalIFlxInput(Ref<Object> holder, IFlxInput* input,
                                                               int32_t trigger)
    : FlxActionInputDigital(FlxInputDevice::IFLXINPUT_OBJECT, 0, trigger),
      input(input),
      _holder(std::move(holder)) {}

void FlxActionInputDigitalIFlxInput::destroy() {
  FlxActionInputDigital::destroy();
  // The pointer does not keep its target alive, so it must not outlast `_holder`; `check` then
  // stops at its null test.
  input = nullptr;
  _holder = nullptr;
}

bool FlxActionInputDigitalIFlxInput::check(FlxAction*) {
  if (!input) return false;
  switch (trigger) {
    case FlxInputState::JUST_PRESSED:
      return input->get_justPressed();
    case FlxInputState::PRESSED:
      return input->get_pressed() || input->get_justPressed();
    case FlxInputState::RELEASED:
      // A release in this step counts even if the object still answers pressed.
      return !input->get_pressed() || input->get_justReleased();
    case FlxInputState::JUST_RELEASED:
      return input->get_justReleased();
    default:
      return false;
  }
}

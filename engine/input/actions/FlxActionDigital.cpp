/*
 * Builds digital actions out of device inputs. The binding methods wrap their arguments in a new
 * input object and pass it to `add`, which registers it with the base class and returns the action
 * for chaining. Evaluation goes through the base's `checkAndCall`, which is given the action
 * together with its callback.
 */
#include "engine/input/actions/FlxActionDigital.h"

#include <utility>

#include "engine/input/actions/FlxActionInputDigitalGamepad.h"
#include "engine/input/actions/FlxActionInputDigitalKeyboard.h"
#include "engine/input/actions/FlxActionInputDigitalMouse.h"
#include "engine/input/actions/FlxActionInputDigitalMouseWheel.h"

FlxActionDigital::FlxActionDigital(std::string name, FlxActionCallback<FlxActionDigital> callback)
    : FlxAction(FlxInputType::DIGITAL, std::move(name)), callback(std::move(callback)) {}

bool FlxActionDigital::check() { return checkAndCall(this, callback); }

void FlxActionDigital::destroy() {
  callback = nullptr;
  FlxAction::destroy();
}

Ref<FlxActionDigital> FlxActionDigital::add(const Ref<FlxActionInputDigital>& input) {
  addGenericInput(input);
  return this;
}

Ref<FlxActionDigital> FlxActionDigital::addKey(int32_t key, int32_t trigger) {
  return add(make<FlxActionInputDigitalKeyboard>(key, trigger));
}

Ref<FlxActionDigital> FlxActionDigital::addMouse(int32_t button, int32_t trigger) {
  return add(make<FlxActionInputDigitalMouse>(button, trigger));
}

Ref<FlxActionDigital> FlxActionDigital::addMouseWheel(bool positive, int32_t trigger) {
  return add(make<FlxActionInputDigitalMouseWheel>(positive, trigger));
}

// The trigger comes before the gamepad id. Both are plain integers, so a swapped pair still
// compiles and binds the wrong state and the wrong gamepad.
Ref<FlxActionDigital> FlxActionDigital::addGamepad(int32_t inputID, int32_t trigger, int32_t gamepadID) {
  return add(make<FlxActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

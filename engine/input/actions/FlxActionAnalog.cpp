/*
 * Specialises the base action for inputs that supply axis values: it adds a typed callback, text
 * that shows both values, and helpers that build each kind of analog input and list it through
 * `add`. Evaluation, its once-per-step cache and ownership of the inputs stay in the base class.
 */
#include "engine/input/actions/FlxActionAnalog.h"

#include <utility>

#include "engine/input/actions/FlxActionInputAnalogClickAndDragMouseMotion.h"
#include "engine/input/actions/FlxActionInputAnalogGamepad.h"
#include "engine/input/actions/FlxActionInputAnalogMouseMotion.h"
#include "engine/input/actions/FlxActionInputAnalogMousePosition.h"
#include "runtime/Convert.h"

FlxActionAnalog::FlxActionAnalog(std::string name, FlxActionCallback<FlxActionAnalog> callback)
    : FlxAction(FlxInputType::ANALOG, std::move(name)), callback(std::move(callback)) {}

// Only the evaluation is cached, not the call: while the answer is true, every `check` or `update`
// runs the callback, so two in one step call it twice.
bool FlxActionAnalog::check() { return checkAndCall(this, callback); }

void FlxActionAnalog::update() { check(); }

void FlxActionAnalog::destroy() {
  // Cleared first, because a check later in the same step may still answer true from the cache; it
  // then has nothing to call.
  callback = nullptr;
  FlxAction::destroy();
}

std::string FlxActionAnalog::toString() const {
  // An axis without a value prints as null here, though `get_x` and `get_y` read it as 0.
  auto text = [](const std::optional<double>& v) { return v ? floatToText(*v) : std::string("null"); };
  return FlxAction::toString() + " x/y:" + text(_x) + "," + text(_y);
}

Ref<FlxActionAnalog> FlxActionAnalog::add(const Ref<FlxActionInputAnalog>& input) {
  // An input already listed is not added twice. The helpers below make a new input per call, so
  // repeating one lists a second input.
  addGenericInput(input);
  return this;
}

Ref<FlxActionAnalog> FlxActionAnalog::addGamepad(int32_t inputID, int32_t trigger, int32_t axis, int32_t gamepadID) {
  return add(make<FlxActionInputAnalogGamepad>(inputID, trigger, axis, gamepadID));
}

Ref<FlxActionAnalog> FlxActionAnalog::addMouseMotion(int32_t trigger, int32_t axis, int32_t pixelsPerUnit,
                                                     double deadZone, bool invertY, bool invertX) {
  return add(make<FlxActionInputAnalogMouseMotion>(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX));
}

Ref<FlxActionAnalog> FlxActionAnalog::addMousePosition(int32_t trigger, int32_t axis) {
  return add(make<FlxActionInputAnalogMousePosition>(trigger, axis));
}

Ref<FlxActionAnalog> FlxActionAnalog::addMouseClickAndDragMotion(int32_t button, int32_t trigger, int32_t axis,
                                                                 int32_t pixelsPerUnit, double deadZone, bool invertY,
                                                                 bool invertX) {
  return add(make<FlxActionInputAnalogClickAndDragMouseMotion>(button, trigger, axis, pixelsPerUnit, deadZone,
                                                                invertY, invertX));
}

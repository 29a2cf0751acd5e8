#include "engine/input/actions/FlxAction.h"

#include <algorithm>
#include <utility>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"

FlxAction::FlxAction(FlxInputType type, std::string name) : type(type), name(std::move(name)) {}

bool FlxAction::check() {
  // No game: no update step has run, the same as a step count still at 0.
  const uint32_t step = FlxG::game ? FlxG::game->updateSteps : 0;
  if (step != _timestamp) {
    _timestamp = step;
    _checked = false;
    // The values belong to the step's one evaluation and hold for the
    // whole step, however often the action is asked again.
    _x.reset();
    _y.reset();
    Ref<FlxAction> hold(this);
    evaluate();
  }
  triggered = _checked;
  return _checked;
}

void FlxAction::evaluate() {
  // From the last input to the first; the list is read again at every slot,
  // as an input's source (a wrapped object) may reach back into the action.
  for (size_t i = inputs ? inputs->size() : 0; i-- > 0;) {
    if (!inputs) return;
    if (i >= inputs->size()) continue;
    Ref<FlxActionInput> input = (*inputs)[i];
    if (!input || input->destroyed) {
      inputs->erase(inputs->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    input->update();
    if (input->check(this)) _checked = true;
  }
}

void FlxAction::update() { check(); }

void FlxAction::destroy() {
  if (inputs) {
    // Unlisted first: an input's destroy finds the action's list gone.
    std::vector<Ref<FlxActionInput>> owned = std::move(*inputs);
    inputs.reset();
    FlxDestroyUtil::destroyArray(owned);
  }
}

Ref<FlxAction> FlxAction::addGenericInput(const Ref<FlxActionInput>& input) {
  if (!inputs) inputs.emplace();
  if (std::find(inputs->begin(), inputs->end(), input) == inputs->end()) inputs->push_back(input);
  return this;
}

bool FlxAction::checkExists(const FlxActionInput* input) const {
  return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

void FlxAction::remove(const Ref<FlxActionInput>& input, bool destroy) {
  if (!input) return;
  if (inputs) {
    auto at = std::find(inputs->begin(), inputs->end(), input);
    if (at != inputs->end()) inputs->erase(at);
  }
  if (destroy) input->destroy();
}

void FlxAction::removeAll(bool destroy) {
  while (inputs && !inputs->empty()) {
    Ref<FlxActionInput> input = std::move(inputs->back());
    inputs->pop_back();
    if (destroy && input) input->destroy();
  }
}

bool FlxAction::match(const FlxAction* other) const {
  return other && name == other->name && steamHandle == other->steamHandle;
}

std::string FlxAction::toString() const { return "FlxAction(" + ::toString(type) + ") name:" + name; }

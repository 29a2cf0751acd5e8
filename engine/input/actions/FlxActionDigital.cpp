#include "engine/input/actions/FlxActionDigital.h"

#include <utility>

FlxActionDigital::FlxActionDigital(std::string name, FlxActionCallback<FlxActionDigital> callback)
    : FlxAction(FlxInputType::DIGITAL, std::move(name)), callback(std::move(callback)) {}

bool FlxActionDigital::check() { return checkAndCall(this, callback); }

void FlxActionDigital::destroy() {
  callback = nullptr;
  FlxAction::destroy();
}

FlxActionDigital* FlxActionDigital::add(const Ref<FlxActionInputDigital>& input) {
  addGenericInput(input);
  return this;
}

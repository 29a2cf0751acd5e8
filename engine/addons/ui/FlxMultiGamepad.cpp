#include "engine/addons/ui/FlxMultiGamepad.h"

#include <span>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "runtime/Reflect.h"

FlxMultiGamepad::FlxMultiGamepad(Ref<FlxGamepad> pad, int32_t input_, Codes combos_, Codes forbiddens_)
    : FlxBaseMultiInput(input_, std::move(combos_), std::move(forbiddens_)), gamepad(std::move(pad)) {}

void FlxMultiGamepad::destroy() {
  FlxBaseMultiInput::destroy();
  gamepad = nullptr;
}

bool FlxMultiGamepad::checkJustPressed() const {
  return gamepad && gamepad->checkStatus(input, FlxInputState::JUST_PRESSED);
}
bool FlxMultiGamepad::checkJustReleased() const {
  return gamepad && gamepad->checkStatus(input, FlxInputState::JUST_RELEASED);
}
bool FlxMultiGamepad::checkPressed() const { return gamepad && gamepad->checkStatus(input, FlxInputState::PRESSED); }

bool FlxMultiGamepad::listHeldIs(const Codes& codes, bool value) const {
  if (!gamepad) return false;
  const bool held = codes && gamepad->checkButtonArrayState(std::span<const int32_t>(*codes), FlxInputState::PRESSED);
  return value == held;
}
bool FlxMultiGamepad::sameSource(const FlxBaseMultiInput& other) const {
  return static_cast<const FlxMultiGamepad&>(other).gamepad == gamepad;
}

bool FlxMultiGamepad::checkCombos(bool value) const { return listHeldIs(combos, value); }
bool FlxMultiGamepad::checkForbiddens(bool value) const { return listHeldIs(forbiddens, value); }

BT_REFLECT(FlxMultiGamepad, "engine.addons.ui.FlxMultiGamepad") {
  c.scriptable();
  c.ctor<Ref<FlxGamepad>, int32_t, FlxBaseMultiInput::Codes, FlxBaseMultiInput::Codes>();
  c.field("gamepad", &FlxMultiGamepad::gamepad);
}

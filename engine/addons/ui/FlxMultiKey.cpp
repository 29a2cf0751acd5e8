#include "engine/addons/ui/FlxMultiKey.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "runtime/Reflect.h"

FlxMultiKey::FlxMultiKey(int32_t key, Codes combos_, Codes forbiddens_)
    : FlxBaseMultiInput(key, std::move(combos_), std::move(forbiddens_)) {}

namespace {
bool keyIs(int32_t code, int32_t state) { return FlxG::keys && FlxG::keys->checkStatus(code, state); }
// Whether any key of the list is held (false for an absent or empty list).
bool anyHeld(const FlxBaseMultiInput::Codes& codes) {
  return codes && FlxG::keys && FlxG::keys->checkKeyArrayState(*codes, FlxInputState::PRESSED);
}
}  // namespace

bool FlxMultiKey::checkJustPressed() const { return keyIs(input, FlxInputState::JUST_PRESSED); }
bool FlxMultiKey::checkJustReleased() const { return keyIs(input, FlxInputState::JUST_RELEASED); }
bool FlxMultiKey::checkPressed() const { return keyIs(input, FlxInputState::PRESSED); }
bool FlxMultiKey::checkCombos(bool value) const { return value == anyHeld(combos); }
bool FlxMultiKey::checkForbiddens(bool value) const { return value == anyHeld(forbiddens); }

BT_REFLECT(FlxMultiKey, "engine.addons.ui.FlxMultiKey") {
  c.scriptable();
  c.ctor<int32_t, FlxBaseMultiInput::Codes, FlxBaseMultiInput::Codes>();
}

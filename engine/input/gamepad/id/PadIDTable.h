#pragma once
// The by-name table of a raw-id class built on StandardPadID: the rows the
// model has (read through the model, so a row it numbers otherwise reads its
// own number), EXTRA_0 when it has one, and its sticks, which scripts may
// replace.

#include <utility>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/Reflect.h"

template <class PadID>
void bindPadID(ClassBuilder<PadID>& c) {
#define BT_PAD_ROW_BY_NAME(N) \
  if constexpr (isPadRow<decltype(PadID::N)>) c.staticProperty(#N, [] { return PadID::N; });
  BT_STANDARD_PAD_ROWS(BT_PAD_ROW_BY_NAME)
#undef BT_PAD_ROW_BY_NAME
  if constexpr (requires { PadID::EXTRA_0; }) c.staticProperty("EXTRA_0", [] { return PadID::EXTRA_0; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return PadID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { PadID::LEFT_ANALOG_STICK() = std::move(s); });
  if constexpr (requires { PadID::RIGHT_ANALOG_STICK(); }) {
    c.staticProperty(
        "RIGHT_ANALOG_STICK", [] { return PadID::RIGHT_ANALOG_STICK(); },
        [](Ref<FlxGamepadAnalogStick> s) { PadID::RIGHT_ANALOG_STICK() = std::move(s); });
  }
}

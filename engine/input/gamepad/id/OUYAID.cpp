#include "engine/input/gamepad/id/OUYAID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& OUYAID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 23, .down = 24, .left = 25, .right = 26});
  return stick;
}

Ref<FlxGamepadAnalogStick>& OUYAID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 27, .down = 28, .left = 29, .right = 30});
  return stick;
}

BT_REFLECT(OUYAID, "engine.input.gamepad.id.OUYAID") {
  c.staticProperty("A", [] { return OUYAID::A; });
  c.staticProperty("B", [] { return OUYAID::B; });
  c.staticProperty("X", [] { return OUYAID::X; });
  c.staticProperty("Y", [] { return OUYAID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return OUYAID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return OUYAID::RIGHT_SHOULDER; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return OUYAID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return OUYAID::RIGHT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return OUYAID::GUIDE; });
  c.staticProperty("DPAD_UP", [] { return OUYAID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return OUYAID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return OUYAID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return OUYAID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return OUYAID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return OUYAID::RIGHT_TRIGGER; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return OUYAID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { OUYAID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return OUYAID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { OUYAID::RIGHT_ANALOG_STICK() = std::move(s); });
}

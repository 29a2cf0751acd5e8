#include "engine/input/gamepad/id/XInputID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& XInputID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 21, .down = 22, .left = 23, .right = 24});
  return stick;
}

Ref<FlxGamepadAnalogStick>& XInputID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 25, .down = 26, .left = 27, .right = 28});
  return stick;
}

BT_REFLECT(XInputID, "engine.input.gamepad.id.XInputID") {
  c.staticProperty("A", [] { return XInputID::A; });
  c.staticProperty("B", [] { return XInputID::B; });
  c.staticProperty("X", [] { return XInputID::X; });
  c.staticProperty("Y", [] { return XInputID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return XInputID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return XInputID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return XInputID::BACK; });
  c.staticProperty("START", [] { return XInputID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return XInputID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return XInputID::RIGHT_STICK_CLICK; });
  c.staticProperty("DPAD_UP", [] { return XInputID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return XInputID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return XInputID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return XInputID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return XInputID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return XInputID::RIGHT_TRIGGER; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return XInputID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { XInputID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return XInputID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { XInputID::RIGHT_ANALOG_STICK() = std::move(s); });
}

#include "engine/input/gamepad/id/LogitechID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& LogitechID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 24, .down = 25, .left = 26, .right = 27});
  return stick;
}

Ref<FlxGamepadAnalogStick>& LogitechID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 28, .down = 29, .left = 30, .right = 31});
  return stick;
}

BT_REFLECT(LogitechID, "engine.input.gamepad.id.LogitechID") {
  c.staticProperty("A", [] { return LogitechID::A; });
  c.staticProperty("B", [] { return LogitechID::B; });
  c.staticProperty("X", [] { return LogitechID::X; });
  c.staticProperty("Y", [] { return LogitechID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return LogitechID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return LogitechID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return LogitechID::BACK; });
  c.staticProperty("START", [] { return LogitechID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return LogitechID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return LogitechID::RIGHT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return LogitechID::GUIDE; });
  c.staticProperty("DPAD_UP", [] { return LogitechID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return LogitechID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return LogitechID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return LogitechID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return LogitechID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return LogitechID::RIGHT_TRIGGER; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return LogitechID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { LogitechID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return LogitechID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { LogitechID::RIGHT_ANALOG_STICK() = std::move(s); });
}

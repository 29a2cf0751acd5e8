#include "engine/input/gamepad/id/SwitchProID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& SwitchProID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 22, .down = 23, .left = 24, .right = 25});
  return stick;
}

Ref<FlxGamepadAnalogStick>& SwitchProID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 26, .down = 27, .left = 28, .right = 29});
  return stick;
}

BT_REFLECT(SwitchProID, "engine.input.gamepad.id.SwitchProID") {
  c.staticProperty("A", [] { return SwitchProID::A; });
  c.staticProperty("B", [] { return SwitchProID::B; });
  c.staticProperty("X", [] { return SwitchProID::X; });
  c.staticProperty("Y", [] { return SwitchProID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return SwitchProID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return SwitchProID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return SwitchProID::BACK; });
  c.staticProperty("START", [] { return SwitchProID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return SwitchProID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return SwitchProID::RIGHT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return SwitchProID::GUIDE; });
  c.staticProperty("DPAD_UP", [] { return SwitchProID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return SwitchProID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return SwitchProID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return SwitchProID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return SwitchProID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return SwitchProID::RIGHT_TRIGGER; });
  c.staticProperty("EXTRA_0", [] { return SwitchProID::EXTRA_0; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return SwitchProID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { SwitchProID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return SwitchProID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { SwitchProID::RIGHT_ANALOG_STICK() = std::move(s); });
}

#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& SwitchJoyconLeftID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 22, .down = 23, .left = 24, .right = 25});
  return stick;
}

BT_REFLECT(SwitchJoyconLeftID, "engine.input.gamepad.id.SwitchJoyconLeftID") {
  c.staticProperty("A", [] { return SwitchJoyconLeftID::A; });
  c.staticProperty("B", [] { return SwitchJoyconLeftID::B; });
  c.staticProperty("X", [] { return SwitchJoyconLeftID::X; });
  c.staticProperty("Y", [] { return SwitchJoyconLeftID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return SwitchJoyconLeftID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return SwitchJoyconLeftID::RIGHT_SHOULDER; });
  c.staticProperty("START", [] { return SwitchJoyconLeftID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return SwitchJoyconLeftID::LEFT_STICK_CLICK; });
  c.staticProperty("LEFT_TRIGGER", [] { return SwitchJoyconLeftID::LEFT_TRIGGER; });
  c.staticProperty("EXTRA_0", [] { return SwitchJoyconLeftID::EXTRA_0; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return SwitchJoyconLeftID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { SwitchJoyconLeftID::LEFT_ANALOG_STICK() = std::move(s); });
}

#include "engine/input/gamepad/id/SwitchJoyconRightID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& SwitchJoyconRightID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 22, .down = 23, .left = 24, .right = 25});
  return stick;
}

BT_REFLECT(SwitchJoyconRightID, "engine.input.gamepad.id.SwitchJoyconRightID") {
  c.staticProperty("A", [] { return SwitchJoyconRightID::A; });
  c.staticProperty("B", [] { return SwitchJoyconRightID::B; });
  c.staticProperty("X", [] { return SwitchJoyconRightID::X; });
  c.staticProperty("Y", [] { return SwitchJoyconRightID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return SwitchJoyconRightID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return SwitchJoyconRightID::RIGHT_SHOULDER; });
  c.staticProperty("START", [] { return SwitchJoyconRightID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return SwitchJoyconRightID::LEFT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return SwitchJoyconRightID::GUIDE; });
  c.staticProperty("RIGHT_TRIGGER", [] { return SwitchJoyconRightID::RIGHT_TRIGGER; });
  c.staticProperty("EXTRA_0", [] { return SwitchJoyconRightID::EXTRA_0; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return SwitchJoyconRightID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { SwitchJoyconRightID::LEFT_ANALOG_STICK() = std::move(s); });
}

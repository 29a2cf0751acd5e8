#include "engine/input/gamepad/id/MFiID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& MFiID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 21, .down = 22, .left = 23, .right = 24});
  return stick;
}

Ref<FlxGamepadAnalogStick>& MFiID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 25, .down = 26, .left = 27, .right = 28});
  return stick;
}

BT_REFLECT(MFiID, "engine.input.gamepad.id.MFiID") {
  c.staticProperty("A", [] { return MFiID::A; });
  c.staticProperty("B", [] { return MFiID::B; });
  c.staticProperty("X", [] { return MFiID::X; });
  c.staticProperty("Y", [] { return MFiID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return MFiID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return MFiID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return MFiID::BACK; });
  c.staticProperty("START", [] { return MFiID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return MFiID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return MFiID::RIGHT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return MFiID::GUIDE; });
  c.staticProperty("DPAD_UP", [] { return MFiID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return MFiID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return MFiID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return MFiID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return MFiID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return MFiID::RIGHT_TRIGGER; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return MFiID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { MFiID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return MFiID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { MFiID::RIGHT_ANALOG_STICK() = std::move(s); });
}

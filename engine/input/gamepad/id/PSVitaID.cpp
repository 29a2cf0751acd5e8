#include "engine/input/gamepad/id/PSVitaID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& PSVitaID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 21, .down = 22, .left = 23, .right = 24});
  return stick;
}

Ref<FlxGamepadAnalogStick>& PSVitaID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 25, .down = 26, .left = 27, .right = 28});
  return stick;
}

BT_REFLECT(PSVitaID, "engine.input.gamepad.id.PSVitaID") {
  c.staticProperty("A", [] { return PSVitaID::A; });
  c.staticProperty("B", [] { return PSVitaID::B; });
  c.staticProperty("X", [] { return PSVitaID::X; });
  c.staticProperty("Y", [] { return PSVitaID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return PSVitaID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return PSVitaID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return PSVitaID::BACK; });
  c.staticProperty("START", [] { return PSVitaID::START; });
  c.staticProperty("DPAD_UP", [] { return PSVitaID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return PSVitaID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return PSVitaID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return PSVitaID::DPAD_RIGHT; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return PSVitaID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { PSVitaID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return PSVitaID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { PSVitaID::RIGHT_ANALOG_STICK() = std::move(s); });
}

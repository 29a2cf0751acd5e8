#include "engine/input/gamepad/id/PS4ID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& PS4ID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 22, .down = 23, .left = 24, .right = 25});
  return stick;
}

Ref<FlxGamepadAnalogStick>& PS4ID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 26, .down = 27, .left = 28, .right = 29});
  return stick;
}

BT_REFLECT(PS4ID, "engine.input.gamepad.id.PS4ID") {
  c.staticProperty("A", [] { return PS4ID::A; });
  c.staticProperty("B", [] { return PS4ID::B; });
  c.staticProperty("X", [] { return PS4ID::X; });
  c.staticProperty("Y", [] { return PS4ID::Y; });
  c.staticProperty("LEFT_SHOULDER", [] { return PS4ID::LEFT_SHOULDER; });
  c.staticProperty("RIGHT_SHOULDER", [] { return PS4ID::RIGHT_SHOULDER; });
  c.staticProperty("BACK", [] { return PS4ID::BACK; });
  c.staticProperty("START", [] { return PS4ID::START; });
  c.staticProperty("LEFT_STICK_CLICK", [] { return PS4ID::LEFT_STICK_CLICK; });
  c.staticProperty("RIGHT_STICK_CLICK", [] { return PS4ID::RIGHT_STICK_CLICK; });
  c.staticProperty("GUIDE", [] { return PS4ID::GUIDE; });
  c.staticProperty("DPAD_UP", [] { return PS4ID::DPAD_UP; });
  c.staticProperty("DPAD_DOWN", [] { return PS4ID::DPAD_DOWN; });
  c.staticProperty("DPAD_LEFT", [] { return PS4ID::DPAD_LEFT; });
  c.staticProperty("DPAD_RIGHT", [] { return PS4ID::DPAD_RIGHT; });
  c.staticProperty("LEFT_TRIGGER", [] { return PS4ID::LEFT_TRIGGER; });
  c.staticProperty("RIGHT_TRIGGER", [] { return PS4ID::RIGHT_TRIGGER; });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return PS4ID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { PS4ID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return PS4ID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { PS4ID::RIGHT_ANALOG_STICK() = std::move(s); });
}

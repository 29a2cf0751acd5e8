#include "engine/input/gamepad/id/WiiRemoteID.h"

#include "runtime/Reflect.h"

Ref<FlxGamepadAnalogStick>& WiiRemoteID::REMOTE_DPAD() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1,
                                  FlxGamepadAnalogStickSettings{.up = 22,
                                                                .down = 23,
                                                                .left = 24,
                                                                .right = 25,
                                                                .threshold = 0.5,
                                                                .mode = FlxAnalogToDigitalMode::ONLY_DIGITAL});
  return stick;
}

Ref<FlxGamepadAnalogStick>& WiiRemoteID::LEFT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(0, 1, FlxGamepadAnalogStickSettings{.up = 28, .down = 29, .left = 30, .right = 31});
  return stick;
}

Ref<FlxGamepadAnalogStick>& WiiRemoteID::RIGHT_ANALOG_STICK() {
  static Ref<FlxGamepadAnalogStick> stick =
      make<FlxGamepadAnalogStick>(2, 3, FlxGamepadAnalogStickSettings{.up = 32, .down = 33, .left = 34, .right = 35});
  return stick;
}

BT_REFLECT(WiiRemoteID, "engine.input.gamepad.id.WiiRemoteID") {
  c.scriptable();
  c.staticProperty("REMOTE_A", [] { return WiiRemoteID::REMOTE_A; });
  c.staticProperty("REMOTE_B", [] { return WiiRemoteID::REMOTE_B; });
  c.staticProperty("REMOTE_X", [] { return WiiRemoteID::REMOTE_X; });
  c.staticProperty("REMOTE_Y", [] { return WiiRemoteID::REMOTE_Y; });
  c.staticProperty("REMOTE_BACK", [] { return WiiRemoteID::REMOTE_BACK; });
  c.staticProperty("REMOTE_START", [] { return WiiRemoteID::REMOTE_START; });
  c.staticProperty("REMOTE_GUIDE", [] { return WiiRemoteID::REMOTE_GUIDE; });
  c.staticProperty("REMOTE_DPAD_UP", [] { return WiiRemoteID::REMOTE_DPAD_UP; });
  c.staticProperty("REMOTE_DPAD_DOWN", [] { return WiiRemoteID::REMOTE_DPAD_DOWN; });
  c.staticProperty("REMOTE_DPAD_LEFT", [] { return WiiRemoteID::REMOTE_DPAD_LEFT; });
  c.staticProperty("REMOTE_DPAD_RIGHT", [] { return WiiRemoteID::REMOTE_DPAD_RIGHT; });
  c.staticProperty("REMOTE_TILT_PITCH", [] { return WiiRemoteID::REMOTE_TILT_PITCH; });
  c.staticProperty("REMOTE_TILT_ROLL", [] { return WiiRemoteID::REMOTE_TILT_ROLL; });
  c.staticProperty("NUNCHUCK_A", [] { return WiiRemoteID::NUNCHUCK_A; });
  c.staticProperty("NUNCHUCK_B", [] { return WiiRemoteID::NUNCHUCK_B; });
  c.staticProperty("NUNCHUCK_X", [] { return WiiRemoteID::NUNCHUCK_X; });
  c.staticProperty("NUNCHUCK_Y", [] { return WiiRemoteID::NUNCHUCK_Y; });
  c.staticProperty("NUNCHUCK_LEFT_SHOULDER", [] { return WiiRemoteID::NUNCHUCK_LEFT_SHOULDER; });
  c.staticProperty("NUNCHUCK_BACK", [] { return WiiRemoteID::NUNCHUCK_BACK; });
  c.staticProperty("NUNCHUCK_START", [] { return WiiRemoteID::NUNCHUCK_START; });
  c.staticProperty("NUNCHUCK_GUIDE", [] { return WiiRemoteID::NUNCHUCK_GUIDE; });
  c.staticProperty("NUNCHUCK_DPAD_UP", [] { return WiiRemoteID::NUNCHUCK_DPAD_UP; });
  c.staticProperty("NUNCHUCK_DPAD_DOWN", [] { return WiiRemoteID::NUNCHUCK_DPAD_DOWN; });
  c.staticProperty("NUNCHUCK_DPAD_LEFT", [] { return WiiRemoteID::NUNCHUCK_DPAD_LEFT; });
  c.staticProperty("NUNCHUCK_DPAD_RIGHT", [] { return WiiRemoteID::NUNCHUCK_DPAD_RIGHT; });
  c.staticProperty("NUNCHUCK_LEFT_TRIGGER", [] { return WiiRemoteID::NUNCHUCK_LEFT_TRIGGER; });
  c.staticProperty("NUNCHUCK_TILT_PITCH", [] { return WiiRemoteID::NUNCHUCK_TILT_PITCH; });
  c.staticProperty("NUNCHUCK_TILT_ROLL", [] { return WiiRemoteID::NUNCHUCK_TILT_ROLL; });
  c.staticProperty("CLASSIC_A", [] { return WiiRemoteID::CLASSIC_A; });
  c.staticProperty("CLASSIC_B", [] { return WiiRemoteID::CLASSIC_B; });
  c.staticProperty("CLASSIC_X", [] { return WiiRemoteID::CLASSIC_X; });
  c.staticProperty("CLASSIC_Y", [] { return WiiRemoteID::CLASSIC_Y; });
  c.staticProperty("CLASSIC_LEFT_SHOULDER", [] { return WiiRemoteID::CLASSIC_LEFT_SHOULDER; });
  c.staticProperty("CLASSIC_RIGHT_SHOULDER", [] { return WiiRemoteID::CLASSIC_RIGHT_SHOULDER; });
  c.staticProperty("CLASSIC_BACK", [] { return WiiRemoteID::CLASSIC_BACK; });
  c.staticProperty("CLASSIC_START", [] { return WiiRemoteID::CLASSIC_START; });
  c.staticProperty("CLASSIC_GUIDE", [] { return WiiRemoteID::CLASSIC_GUIDE; });
  c.staticProperty("CLASSIC_DPAD_UP", [] { return WiiRemoteID::CLASSIC_DPAD_UP; });
  c.staticProperty("CLASSIC_DPAD_DOWN", [] { return WiiRemoteID::CLASSIC_DPAD_DOWN; });
  c.staticProperty("CLASSIC_DPAD_LEFT", [] { return WiiRemoteID::CLASSIC_DPAD_LEFT; });
  c.staticProperty("CLASSIC_DPAD_RIGHT", [] { return WiiRemoteID::CLASSIC_DPAD_RIGHT; });
  c.staticProperty("CLASSIC_LEFT_TRIGGER", [] { return WiiRemoteID::CLASSIC_LEFT_TRIGGER; });
  c.staticProperty("CLASSIC_RIGHT_TRIGGER", [] { return WiiRemoteID::CLASSIC_RIGHT_TRIGGER; });
  c.staticProperty("CLASSIC_EXTRA_0", [] { return WiiRemoteID::CLASSIC_EXTRA_0; });
  c.staticProperty("CLASSIC_EXTRA_1", [] { return WiiRemoteID::CLASSIC_EXTRA_1; });
  c.staticProperty(
      "REMOTE_DPAD", [] { return WiiRemoteID::REMOTE_DPAD(); },
      [](Ref<FlxGamepadAnalogStick> s) { WiiRemoteID::REMOTE_DPAD() = std::move(s); });
  c.staticProperty(
      "LEFT_ANALOG_STICK", [] { return WiiRemoteID::LEFT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { WiiRemoteID::LEFT_ANALOG_STICK() = std::move(s); });
  c.staticProperty(
      "RIGHT_ANALOG_STICK", [] { return WiiRemoteID::RIGHT_ANALOG_STICK(); },
      [](Ref<FlxGamepadAnalogStick> s) { WiiRemoteID::RIGHT_ANALOG_STICK() = std::move(s); });
}

#pragma once
// Raw ids of Wii remotes with their nunchuck and classic-controller tables: the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class WiiRemoteID {
  BT_INTERFACE(WiiRemoteID)

 public:
  WiiRemoteID() = delete;

  static constexpr int32_t REMOTE_A = 11;
  static constexpr int32_t REMOTE_B = 12;
  static constexpr int32_t REMOTE_X = 9;
  static constexpr int32_t REMOTE_Y = 10;
  static constexpr int32_t REMOTE_BACK = 14;
  static constexpr int32_t REMOTE_START = 13;
  static constexpr int32_t REMOTE_GUIDE = 15;
  static constexpr int32_t REMOTE_DPAD_UP = 22;
  static constexpr int32_t REMOTE_DPAD_DOWN = 23;
  static constexpr int32_t REMOTE_DPAD_LEFT = 24;
  static constexpr int32_t REMOTE_DPAD_RIGHT = 25;
  static constexpr int32_t REMOTE_TILT_PITCH = 2;
  static constexpr int32_t REMOTE_TILT_ROLL = 3;
  static constexpr int32_t NUNCHUCK_A = 9;
  static constexpr int32_t NUNCHUCK_B = 10;
  static constexpr int32_t NUNCHUCK_X = 13;
  static constexpr int32_t NUNCHUCK_Y = 14;
  static constexpr int32_t NUNCHUCK_LEFT_SHOULDER = 11;
  static constexpr int32_t NUNCHUCK_BACK = 16;
  static constexpr int32_t NUNCHUCK_START = 15;
  static constexpr int32_t NUNCHUCK_GUIDE = 17;
  static constexpr int32_t NUNCHUCK_DPAD_UP = 5;
  static constexpr int32_t NUNCHUCK_DPAD_DOWN = 6;
  static constexpr int32_t NUNCHUCK_DPAD_LEFT = 7;
  static constexpr int32_t NUNCHUCK_DPAD_RIGHT = 8;
  static constexpr int32_t NUNCHUCK_LEFT_TRIGGER = 12;
  static constexpr int32_t NUNCHUCK_TILT_PITCH = 3;
  static constexpr int32_t NUNCHUCK_TILT_ROLL = 2;
  static constexpr int32_t CLASSIC_A = 10;
  static constexpr int32_t CLASSIC_B = 9;
  static constexpr int32_t CLASSIC_X = 11;
  static constexpr int32_t CLASSIC_Y = 12;
  static constexpr int32_t CLASSIC_LEFT_SHOULDER = 15;
  static constexpr int32_t CLASSIC_RIGHT_SHOULDER = 16;
  static constexpr int32_t CLASSIC_BACK = 18;
  static constexpr int32_t CLASSIC_START = 17;
  static constexpr int32_t CLASSIC_GUIDE = 19;
  static constexpr int32_t CLASSIC_DPAD_UP = 5;
  static constexpr int32_t CLASSIC_DPAD_DOWN = 6;
  static constexpr int32_t CLASSIC_DPAD_LEFT = 7;
  static constexpr int32_t CLASSIC_DPAD_RIGHT = 8;
  static constexpr int32_t CLASSIC_LEFT_TRIGGER = 13;
  static constexpr int32_t CLASSIC_RIGHT_TRIGGER = 14;
  static constexpr int32_t CLASSIC_EXTRA_0 = 20;
  static constexpr int32_t CLASSIC_EXTRA_1 = 21;

  static Ref<FlxGamepadAnalogStick>& REMOTE_DPAD();
  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

#pragma once
// Raw ids of Logitech pads, whose raw ids 0 to 3 are both stick axes and face buttons (the table gives the buttons):
// the control numbers its devices report for each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class LogitechID {
  BT_INTERFACE(LogitechID)

 public:
  LogitechID() = delete;

  static constexpr int32_t A = 1;
  static constexpr int32_t B = 2;
  static constexpr int32_t X = 0;
  static constexpr int32_t Y = 3;
  static constexpr int32_t LEFT_SHOULDER = 4;
  static constexpr int32_t RIGHT_SHOULDER = 5;
  static constexpr int32_t BACK = 8;
  static constexpr int32_t START = 9;
  static constexpr int32_t LEFT_STICK_CLICK = 10;
  static constexpr int32_t RIGHT_STICK_CLICK = 11;
  static constexpr int32_t GUIDE = -5;
  static constexpr int32_t DPAD_UP = 16;
  static constexpr int32_t DPAD_DOWN = 17;
  static constexpr int32_t DPAD_LEFT = 18;
  static constexpr int32_t DPAD_RIGHT = 19;
  static constexpr int32_t LEFT_TRIGGER = 6;
  static constexpr int32_t RIGHT_TRIGGER = 7;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

#pragma once
// Raw ids of Switch Pro controllers (and a pair of Joy-Cons held together): the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class SwitchProID {
  BT_INTERFACE(SwitchProID)

 public:
  SwitchProID() = delete;

  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t LEFT_SHOULDER = 15;
  static constexpr int32_t RIGHT_SHOULDER = 16;
  static constexpr int32_t BACK = 10;
  static constexpr int32_t START = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t GUIDE = 11;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;
  static constexpr int32_t EXTRA_0 = 21;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

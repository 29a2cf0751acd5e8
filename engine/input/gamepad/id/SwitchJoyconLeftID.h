#pragma once
// Raw ids of a left Joy-Con held on its own; its one stick is the left stick: the control numbers its devices report
// for each input, and its sticks (built on first use, shared by every mapping of the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class SwitchJoyconLeftID {
  BT_INTERFACE(SwitchJoyconLeftID)

 public:
  SwitchJoyconLeftID() = delete;

  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t LEFT_SHOULDER = 15;
  static constexpr int32_t RIGHT_SHOULDER = 16;
  static constexpr int32_t START = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t EXTRA_0 = 10;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
};

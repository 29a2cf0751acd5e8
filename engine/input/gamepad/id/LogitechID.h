#pragma once
// Raw ids of Logitech pads: the control numbers its devices report for each input, and its sticks (built on first use,
// shared by every mapping of the model, replaceable by name). The platform lays every controller out alike (axes 0 to
// 5, buttons from 6), so the pad's buttons sit where the platform reports them and never on a stick's axis; only the
// labels name the pad's own numbered buttons.

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class LogitechID {
  BT_INTERFACE(LogitechID)

 public:
  LogitechID() = delete;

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

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

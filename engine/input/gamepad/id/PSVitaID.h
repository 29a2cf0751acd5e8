#pragma once
// Raw ids of PlayStation Vita controls, whose stick y axes report inverted: the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"
#include "runtime/ReflectDecl.h"

class PSVitaID {
  BT_INTERFACE(PSVitaID)

 public:
  PSVitaID() = delete;

  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t LEFT_SHOULDER = 15;
  static constexpr int32_t RIGHT_SHOULDER = 16;
  static constexpr int32_t BACK = 10;
  static constexpr int32_t START = 12;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

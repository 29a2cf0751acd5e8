#pragma once
// Raw ids of OUYA pads: the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class OUYAID : public StandardPadID {
  BT_INTERFACE(OUYAID)

 public:
  OUYAID() = delete;

  static constexpr NoPadRow BACK{};
  static constexpr NoPadRow START{};
  static constexpr int32_t GUIDE = 16777234;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

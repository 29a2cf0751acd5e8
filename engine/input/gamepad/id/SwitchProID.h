#pragma once
// Raw ids of Switch Pro controllers (and a pair of Joy-Cons held together): the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class SwitchProID : public StandardPadID {
  BT_INTERFACE(SwitchProID)

 public:
  SwitchProID() = delete;

  static constexpr int32_t EXTRA_0 = 21;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

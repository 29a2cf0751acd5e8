#pragma once
// Raw ids of MFi pads: the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class MFiID : public StandardPadID {
  BT_INTERFACE(MFiID)

 public:
  MFiID() = delete;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

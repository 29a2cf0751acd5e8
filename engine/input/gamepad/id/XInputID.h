#pragma once
// Raw ids of Xbox-style pads laid out as the platform's standard controller, also used for every device of unknown
// model: the control numbers its devices report for each input, and its sticks (built on first use, shared by every
// mapping of the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class XInputID : public StandardPadID {
  BT_INTERFACE(XInputID)

 public:
  XInputID() = delete;

  static constexpr NoPadRow GUIDE{};

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

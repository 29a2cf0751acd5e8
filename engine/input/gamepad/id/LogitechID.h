#pragma once
// Raw ids of Logitech pads: the control numbers its devices report for each input, and its sticks (built on first use,
// shared by every mapping of the model, replaceable by name). The platform lays every controller out alike (axes 0 to
// 5, buttons from 6), so the pad's buttons sit where the platform reports them and never on a stick's axis; only the
// labels name the pad's own numbered buttons.

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class LogitechID : public StandardPadID {
  BT_INTERFACE(LogitechID)

 public:
  LogitechID() = delete;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

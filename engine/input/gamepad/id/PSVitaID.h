#pragma once
// Raw ids of PlayStation Vita controls, whose stick y axes report inverted: the control numbers its devices report for
// each input, and its sticks (built on first use, shared by every mapping of
// the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class PSVitaID : public StandardPadID {
  BT_INTERFACE(PSVitaID)

 public:
  PSVitaID() = delete;

  static constexpr NoPadRow LEFT_STICK_CLICK{};
  static constexpr NoPadRow RIGHT_STICK_CLICK{};
  static constexpr NoPadRow GUIDE{};
  static constexpr NoPadRow LEFT_TRIGGER{};
  static constexpr NoPadRow RIGHT_TRIGGER{};

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
  static Ref<FlxGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

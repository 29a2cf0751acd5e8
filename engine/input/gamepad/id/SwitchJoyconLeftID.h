#pragma once
// Raw ids of a left Joy-Con held on its own; its one stick is the left stick: the control numbers its devices report
// for each input, and its sticks (built on first use, shared by every mapping of the model, replaceable by name).

#include <cstdint>

#include "engine/input/gamepad/id/StandardPadID.h"
#include "runtime/ReflectDecl.h"

class SwitchJoyconLeftID : public StandardPadID {
  BT_INTERFACE(SwitchJoyconLeftID)

 public:
  SwitchJoyconLeftID() = delete;

  static constexpr NoPadRow BACK{};
  static constexpr NoPadRow RIGHT_STICK_CLICK{};
  static constexpr NoPadRow GUIDE{};
  static constexpr NoPadRow DPAD_UP{};
  static constexpr NoPadRow DPAD_DOWN{};
  static constexpr NoPadRow DPAD_LEFT{};
  static constexpr NoPadRow DPAD_RIGHT{};
  static constexpr NoPadRow RIGHT_TRIGGER{};
  static constexpr int32_t EXTRA_0 = 10;

  static Ref<FlxGamepadAnalogStick>& LEFT_ANALOG_STICK();
};

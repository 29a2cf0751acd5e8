#pragma once
// A gamepad's stick, trigger and pointer values by name, after the
// gamepad's dead zone: `analog.value.LEFT_STICK_X`. 0 once the gamepad is
// gone.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepad;

class FlxGamepadAnalogValueList : public Object {
  BT_CLASS(FlxGamepadAnalogValueList, Object)

 public:
  explicit FlxGamepadAnalogValueList(FlxGamepad* gamepad);

  Weak<FlxGamepad> gamepad;

  double get_LEFT_STICK_X() const;
  double get_LEFT_STICK_Y() const;
  double get_RIGHT_STICK_X() const;
  double get_RIGHT_STICK_Y() const;
  double get_LEFT_TRIGGER() const;
  double get_RIGHT_TRIGGER() const;
  double get_POINTER_X() const;
  double get_POINTER_Y() const;
  double getAxis(int32_t ID) const;
  double getXAxis(int32_t ID) const;
  double getYAxis(int32_t ID) const;
};

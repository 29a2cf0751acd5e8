#pragma once
// A gamepad's tilt values, read only when its model has them (supportsMotion);
// 0 otherwise and once the gamepad is gone.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepad;

class FlxGamepadMotionValueList : public Object {
  BT_CLASS(FlxGamepadMotionValueList, Object)

 public:
  explicit FlxGamepadMotionValueList(FlxGamepad* gamepad);

  Weak<FlxGamepad> gamepad;

  bool get_isSupported() const;
  double get_TILT_PITCH() const;
  double get_TILT_ROLL() const;
  double getAxis(int32_t ID) const;
};

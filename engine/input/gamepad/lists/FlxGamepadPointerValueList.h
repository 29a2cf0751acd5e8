#pragma once
// A gamepad's pointer values, read only when its model has them (supportsPointer);
// 0 otherwise and once the gamepad is gone.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepad;

class FlxGamepadPointerValueList : public Object {
  BT_CLASS(FlxGamepadPointerValueList, Object)

 public:
  explicit FlxGamepadPointerValueList(FlxGamepad* gamepad);

  Weak<FlxGamepad> gamepad;

  bool get_isSupported() const;
  double get_X() const;
  double get_Y() const;
  double getAxis(int32_t ID) const;
};

#pragma once
// A gamepad's analog view: `value` (stick, trigger and pointer values),
// `justMoved` and `justReleased` (sticks entering and leaving the dead zone).

#include "engine/input/gamepad/lists/FlxGamepadAnalogStateList.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogValueList.h"

class FlxGamepadAnalogList : public Object {
  BT_CLASS(FlxGamepadAnalogList, Object)

 public:
  explicit FlxGamepadAnalogList(FlxGamepad* gamepad);

  Ref<FlxGamepadAnalogValueList> value;
  Ref<FlxGamepadAnalogStateList> justMoved;
  Ref<FlxGamepadAnalogStateList> justReleased;
};

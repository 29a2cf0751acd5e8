#pragma once
// Whether a gamepad's sticks entered (JUST_PRESSED: "justMoved") or left
// (JUST_RELEASED) the dead zone this step, by axis or by whole stick. A
// stick axis counts as pressed while its reading is outside the dead zone.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepad;

class FlxGamepadAnalogStateList : public Object {
  BT_CLASS(FlxGamepadAnalogStateList, Object)

 public:
  FlxGamepadAnalogStateList(int32_t status, FlxGamepad* gamepad);

  Weak<FlxGamepad> gamepad;
  int32_t status = 0;

  bool get_LEFT_STICK() const;
  bool get_LEFT_STICK_X() const;
  bool get_LEFT_STICK_Y() const;
  bool get_RIGHT_STICK() const;
  bool get_RIGHT_STICK_X() const;
  bool get_RIGHT_STICK_Y() const;

  // The button of a raw id in the given state (not the list's own).
  bool checkRaw(int32_t rawID, int32_t state) const;
  // The x or y axis of the stick an identifier names, in the list's state.
  bool checkX(int32_t ID) const;
  bool checkY(int32_t ID) const;
  // The whole stick: both axes in the state, or one in it while the other
  // is up.
  bool checkXY(int32_t ID) const;
};

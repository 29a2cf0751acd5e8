#pragma once
// The base of a gamepad's button lists: one input state and the gamepad it
// asks. Every answer is computed afresh from the gamepad's buttons; the list
// stores nothing else and never changes the gamepad. A list whose gamepad
// is gone answers false.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepad;

class FlxBaseGamepadList : public Object {
  BT_CLASS(FlxBaseGamepadList, Object)

 public:
  FlxBaseGamepadList(int32_t status, FlxGamepad* gamepad);

  int32_t status = 0;
  Weak<FlxGamepad> gamepad;

  // ANY: some button is in the state; NONE: none is; ALL: every button is
  // (also when there is none). Buttons are all raw inputs seen so far,
  // axes and stick directions included.
  bool get_ANY() const;
  bool get_ALL() const;
  bool get_NONE() const;
  // By identifier (ANY and NONE as above) or by raw id.
  bool check(int32_t ID) const;
  bool checkRaw(int32_t rawID) const;
};

#pragma once
// A gamepad's buttons in one state, by input identifier: `pressed.A`,
// `justReleased.START` (as `get_A()`... in C++). Each member is the button
// of the raw id the gamepad's mapping gives for the identifier; an
// identifier the model does not map is always false.

#include "engine/input/gamepad/lists/FlxBaseGamepadList.h"

// The identifiers that are members, in declaration order (38).
// clang-format off
#define BT_GAMEPAD_BUTTON_LIST_MEMBERS(M) \
  M(A) \
  M(B) \
  M(X) \
  M(Y) \
  M(LEFT_SHOULDER) \
  M(RIGHT_SHOULDER) \
  M(BACK) \
  M(START) \
  M(LEFT_STICK_CLICK) \
  M(RIGHT_STICK_CLICK) \
  M(GUIDE) \
  M(DPAD_UP) \
  M(DPAD_DOWN) \
  M(DPAD_LEFT) \
  M(DPAD_RIGHT) \
  M(LEFT_TRIGGER_BUTTON) \
  M(RIGHT_TRIGGER_BUTTON) \
  M(LEFT_TRIGGER) \
  M(RIGHT_TRIGGER) \
  M(LEFT_ANALOG_STICK) \
  M(RIGHT_ANALOG_STICK) \
  M(DPAD) \
  M(TILT_PITCH) \
  M(TILT_ROLL) \
  M(POINTER_X) \
  M(POINTER_Y) \
  M(EXTRA_0) \
  M(EXTRA_1) \
  M(EXTRA_2) \
  M(EXTRA_3) \
  M(LEFT_STICK_DIGITAL_UP) \
  M(LEFT_STICK_DIGITAL_RIGHT) \
  M(LEFT_STICK_DIGITAL_DOWN) \
  M(LEFT_STICK_DIGITAL_LEFT) \
  M(RIGHT_STICK_DIGITAL_UP) \
  M(RIGHT_STICK_DIGITAL_RIGHT) \
  M(RIGHT_STICK_DIGITAL_DOWN) \
  M(RIGHT_STICK_DIGITAL_LEFT)
// clang-format on

class FlxGamepadButtonList : public FlxBaseGamepadList {
  BT_CLASS(FlxGamepadButtonList, FlxBaseGamepadList)

 public:
  using FlxBaseGamepadList::FlxBaseGamepadList;

#define BT_GAMEPAD_BUTTON_GETTER(name) bool get_##name() const;
  BT_GAMEPAD_BUTTON_LIST_MEMBERS(BT_GAMEPAD_BUTTON_GETTER)
#undef BT_GAMEPAD_BUTTON_GETTER
};

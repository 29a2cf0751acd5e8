#pragma once
// The kinds of source an action input reads; the value is its index.
// `UNKNOWN`, `OTHER` and `ANDROID` are set by no input of the engine and are
// kept for callers; `ALL` and `NONE` address the mouse, keyboard and
// gamepads together when action sets are applied to devices.

#include <string>

#include "runtime/ReflectDecl.h"

enum class FlxInputDevice {
  UNKNOWN,
  MOUSE,
  MOUSE_WHEEL,
  KEYBOARD,
  GAMEPAD,
  STEAM_CONTROLLER,
  IFLXINPUT_OBJECT,
  OTHER,
  ANDROID,
  ALL,
  NONE
};
BT_ENUM(FlxInputDevice);

// The value's bare name ("GAMEPAD"); "" for a value outside the enumeration.
std::string toString(FlxInputDevice device);

#pragma once
// The model of a gamepad, which chooses the mapping between the device's raw
// control numbers and the engine's input identifiers. Every index from
// UNKNOWN upwards is read like XINPUT when a mapping is chosen.
// Values are shared singletons compared by identity; the C++ value is the
// index, and the text form is "FlxGamepadModel." and the value's name.

#include "runtime/ReflectDecl.h"

enum class FlxGamepadModel {
  LOGITECH,
  OUYA,
  PS4,
  PSVITA,
  XINPUT,
  MAYFLASH_WII_REMOTE,
  WII_REMOTE,
  MFI,
  SWITCH_PRO,
  SWITCH_JOYCON_LEFT,
  SWITCH_JOYCON_RIGHT,
  UNKNOWN
};
BT_ENUM(FlxGamepadModel);

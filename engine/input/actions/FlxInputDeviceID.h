#pragma once
// Stand-ins for a device's own id (which is 0 or more) in an action input's
// `deviceID`.

#include <cstdint>

struct FlxInputDeviceID {
  // Every device of the kind at once.
  static constexpr int32_t ALL = -1;
  // The first device of the kind that currently shows any input.
  static constexpr int32_t FIRST_ACTIVE = -2;
  // No device.
  static constexpr int32_t NONE = -3;
};

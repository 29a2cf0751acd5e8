#pragma once
// The engine's model-independent names of gamepad inputs. An identifier is a
// plain 32-bit integer: the constants below name some of them, any other
// number names nothing. Each model's mapping translates an identifier to the
// raw control number of its devices and back; -1 (`NONE`) is "no input" in
// both numberings, -2 (`ANY`) asks about every input at once.
//
// Numbers 22 to 25 are unused; the digital stick directions run up, right,
// down, left. The two name tables are filled on first use and never change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ReflectDecl.h"

class FlxGamepadInputID {
  BT_INTERFACE(FlxGamepadInputID)

 public:
  FlxGamepadInputID() = delete;

  static constexpr int32_t ANY = -2;
  static constexpr int32_t NONE = -1;
  static constexpr int32_t A = 0;
  static constexpr int32_t B = 1;
  static constexpr int32_t X = 2;
  static constexpr int32_t Y = 3;
  static constexpr int32_t LEFT_SHOULDER = 4;
  static constexpr int32_t RIGHT_SHOULDER = 5;
  static constexpr int32_t BACK = 6;
  static constexpr int32_t START = 7;
  static constexpr int32_t LEFT_STICK_CLICK = 8;
  static constexpr int32_t RIGHT_STICK_CLICK = 9;
  static constexpr int32_t GUIDE = 10;
  static constexpr int32_t DPAD_UP = 11;
  static constexpr int32_t DPAD_DOWN = 12;
  static constexpr int32_t DPAD_LEFT = 13;
  static constexpr int32_t DPAD_RIGHT = 14;
  static constexpr int32_t LEFT_TRIGGER_BUTTON = 15;
  static constexpr int32_t RIGHT_TRIGGER_BUTTON = 16;
  static constexpr int32_t LEFT_TRIGGER = 17;
  static constexpr int32_t RIGHT_TRIGGER = 18;
  static constexpr int32_t LEFT_ANALOG_STICK = 19;
  static constexpr int32_t RIGHT_ANALOG_STICK = 20;
  static constexpr int32_t DPAD = 21;
  static constexpr int32_t TILT_PITCH = 26;
  static constexpr int32_t TILT_ROLL = 27;
  static constexpr int32_t POINTER_X = 28;
  static constexpr int32_t POINTER_Y = 29;
  static constexpr int32_t EXTRA_0 = 30;
  static constexpr int32_t EXTRA_1 = 31;
  static constexpr int32_t EXTRA_2 = 32;
  static constexpr int32_t EXTRA_3 = 33;
  static constexpr int32_t LEFT_STICK_DIGITAL_UP = 34;
  static constexpr int32_t LEFT_STICK_DIGITAL_RIGHT = 35;
  static constexpr int32_t LEFT_STICK_DIGITAL_DOWN = 36;
  static constexpr int32_t LEFT_STICK_DIGITAL_LEFT = 37;
  static constexpr int32_t RIGHT_STICK_DIGITAL_UP = 38;
  static constexpr int32_t RIGHT_STICK_DIGITAL_RIGHT = 39;
  static constexpr int32_t RIGHT_STICK_DIGITAL_DOWN = 40;
  static constexpr int32_t RIGHT_STICK_DIGITAL_LEFT = 41;

  // The identifier of a name in any letter case ("dpad_up" is DPAD_UP);
  // NONE for any other text (no trimming, no partial match).
  static int32_t fromString(std::string_view name);
  // The name of an identifier; none for numbers that name nothing (NONE
  // itself, 22 to 25, below -2, above 41).
  static std::optional<std::string> toString(int32_t id);
};

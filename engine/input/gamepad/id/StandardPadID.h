#pragma once
// The numbering most pads share: the platform lays every controller out alike
// (axes 0 to 3 for the two sticks, 4 and 5 for the triggers, buttons from 6 in
// its standard order), so a model's raw-id class derives from this one and
// says only where it differs: a row it numbers otherwise, a row it adds, or a
// row it does not have (declared as `NoPadRow`, which no code can use as an
// id and which its by-name table and its mapping leave out).

#include <cstdint>
#include <type_traits>

#include "engine/input/gamepad/FlxGamepadAnalogStick.h"

struct NoPadRow {};

class StandardPadID {
 public:
  StandardPadID() = delete;

  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t LEFT_SHOULDER = 15;
  static constexpr int32_t RIGHT_SHOULDER = 16;
  static constexpr int32_t BACK = 10;
  static constexpr int32_t START = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t GUIDE = 11;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;

  // A stick on two axes whose digital directions (up, down, left, right)
  // take the four ids from `firstDigital`.
  static Ref<FlxGamepadAnalogStick> stick(int32_t axisX, int32_t axisY, int32_t firstDigital) {
    return make<FlxGamepadAnalogStick>(axisX, axisY,
                                       FlxGamepadAnalogStickSettings{.up = firstDigital, .down = firstDigital + 1,
                                                                     .left = firstDigital + 2, .right = firstDigital + 3});
  }
};

// Whether a model's row is one it has.
template <class Row>
inline constexpr bool isPadRow = !std::is_same_v<std::remove_cv_t<Row>, NoPadRow>;

// The standard rows in the order the tables list them (`ROW(name)` each).
#define BT_STANDARD_PAD_ROWS(ROW)                                                                                  \
  ROW(A) ROW(B) ROW(X) ROW(Y) ROW(LEFT_SHOULDER) ROW(RIGHT_SHOULDER) ROW(BACK) ROW(START) ROW(LEFT_STICK_CLICK) \
  ROW(RIGHT_STICK_CLICK) ROW(GUIDE) ROW(DPAD_UP) ROW(DPAD_DOWN) ROW(DPAD_LEFT) ROW(DPAD_RIGHT) ROW(LEFT_TRIGGER)  \
  ROW(RIGHT_TRIGGER)

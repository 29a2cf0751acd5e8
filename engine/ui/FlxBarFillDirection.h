#pragma once
// The eight ways a bar fills: from one edge, against the opposite edge, or
// about the centre (widening or narrowing with the value), on either axis.
// The C++ value is the ordinal the bar switches on.

#include <cstdint>

#include "runtime/ReflectDecl.h"

enum class FlxBarFillDirection : int32_t {
  LEFT_TO_RIGHT,
  RIGHT_TO_LEFT,
  TOP_TO_BOTTOM,
  BOTTOM_TO_TOP,
  HORIZONTAL_INSIDE_OUT,
  HORIZONTAL_OUTSIDE_IN,
  VERTICAL_INSIDE_OUT,
  VERTICAL_OUTSIDE_IN,
};
BT_ENUM(FlxBarFillDirection);

// Whether the direction fills along the x axis.
inline bool isHorizontalFill(FlxBarFillDirection direction) {
  switch (direction) {
    case FlxBarFillDirection::LEFT_TO_RIGHT:
    case FlxBarFillDirection::RIGHT_TO_LEFT:
    case FlxBarFillDirection::HORIZONTAL_INSIDE_OUT:
    case FlxBarFillDirection::HORIZONTAL_OUTSIDE_IN:
      return true;
    default:
      return false;
  }
}

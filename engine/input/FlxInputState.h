#pragma once
// The four states of a digital input, as the plain integers that key and
// button checks, recordings and saved settings use: down is 1 or 2, up is 0
// or -1. Any other integer is no state (a check for it answers false).

#include <cstdint>

#include "runtime/ReflectDecl.h"

class FlxInputState {
  BT_INTERFACE(FlxInputState)

 public:
  FlxInputState() = delete;

  static constexpr int32_t JUST_RELEASED = -1;
  static constexpr int32_t RELEASED = 0;
  static constexpr int32_t PRESSED = 1;
  static constexpr int32_t JUST_PRESSED = 2;
};

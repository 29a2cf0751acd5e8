#pragma once
// One of the four screen directions, as a 32-bit int.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ReflectDecl.h"

class FlxDirection {
  BT_INTERFACE(FlxDirection)

 public:
  // By name the value reads and writes as its Int code.
  using IntCode = int32_t;

  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;

  constexpr FlxDirection(int32_t value = LEFT) noexcept : value(value) {}
  constexpr operator int32_t() const noexcept { return value; }

  // "L", "R", "U" or "D"; none for any other value.
  std::optional<std::string> toString() const {
    switch (value) {
      case LEFT: return std::string("L");
      case RIGHT: return std::string("R");
      case UP: return std::string("U");
      case DOWN: return std::string("D");
      default: return std::nullopt;
    }
  }

  int32_t value;
};

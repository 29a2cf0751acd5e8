#pragma once
// A set of sides stored as bits a hexadecimal digit apart (down, up, right,
// left from the highest digit): touching and collision sides, and facing.

#include <cstdint>
#include <string>

#include "runtime/ReflectDecl.h"

class FlxDirectionFlags {
  BT_INTERFACE(FlxDirectionFlags)

 public:
  // By name the value reads and writes as its Int code.
  using IntCode = int32_t;

  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;
  static constexpr int32_t NONE = 0;
  static constexpr int32_t CEILING = UP;
  static constexpr int32_t FLOOR = DOWN;
  static constexpr int32_t WALL = LEFT | RIGHT;
  static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

  constexpr FlxDirectionFlags(int32_t value = NONE) noexcept : value(value) {}
  constexpr operator int32_t() const noexcept { return value; }

  // The facing's angle: LEFT 180, UP -90, DOWN 90, diagonals +-45 and +-135;
  // 0 for everything else (RIGHT and NONE included).
  double get_degrees() const noexcept;
  double get_radians() const noexcept;
  constexpr bool has(int32_t other) const noexcept { return (value & other) == other; }
  constexpr bool hasAny(int32_t other) const noexcept { return (value & other) > 0; }
  constexpr FlxDirectionFlags with(int32_t other) const noexcept { return value | other; }
  constexpr FlxDirectionFlags without(int32_t other) const noexcept { return value & ~other; }
  // "NONE" for 0, else the set letters joined by " | " ("L | D").
  std::string toString() const;
  static constexpr FlxDirectionFlags fromBools(bool left, bool right, bool up, bool down) noexcept {
    return (left ? LEFT : NONE) | (right ? RIGHT : NONE) | (up ? UP : NONE) | (down ? DOWN : NONE);
  }

  int32_t value;
};

#pragma once
// An axis choice: x, y, both or neither.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ReflectDecl.h"
#include <string_view>

class FlxAxes {
  BT_INTERFACE(FlxAxes)

 public:
  // By name the value reads and writes as its Int code.
  using IntCode = int32_t;

  static constexpr int32_t X = 0x01;
  static constexpr int32_t Y = 0x10;
  static constexpr int32_t XY = 0x11;
  static constexpr int32_t NONE = 0;

  constexpr FlxAxes(int32_t value = NONE) noexcept : value(value) {}
  constexpr operator int32_t() const noexcept { return value; }

  constexpr int32_t get_self() const noexcept { return value; }
  constexpr bool get_x() const noexcept { return value == X || value == XY; }
  constexpr bool get_y() const noexcept { return value == Y || value == XY; }
  // "none", "x", "y", "xy"; none for any other value.
  std::optional<std::string> toString() const;
  static constexpr FlxAxes fromBools(bool x, bool y) noexcept { return (x ? X : NONE) | (y ? Y : NONE); }
  // Case-insensitive "x", "y", "both"/"xy"/"yx", "none"/""; none gives NONE.
  // Raises "Invalid axes value: <text>" for anything else.
  static FlxAxes fromString(const std::optional<std::string>& text);

  int32_t value;
};

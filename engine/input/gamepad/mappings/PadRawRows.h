#pragma once
// A model mapping's raw-id table, read off its raw-id class: each standard
// identifier the model has, paired with the model's number for it, in the
// standard order, then EXTRA_0 when the model has one.

#include <array>
#include <cstddef>
#include <span>

#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/id/StandardPadID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"

struct PadRawRows {
  std::array<FlxGamepadMapping::RawRow, 18> rows{};
  size_t size = 0;
  operator std::span<const FlxGamepadMapping::RawRow>() const { return {rows.data(), size}; }
};

template <class PadID>
constexpr PadRawRows padRawRows() {
  PadRawRows t;
#define BT_PAD_RAW_ROW(N) \
  if constexpr (isPadRow<decltype(PadID::N)>) t.rows[t.size++] = {FlxGamepadInputID::N, PadID::N};
  BT_STANDARD_PAD_ROWS(BT_PAD_RAW_ROW)
#undef BT_PAD_RAW_ROW
  if constexpr (requires { PadID::EXTRA_0; }) t.rows[t.size++] = {FlxGamepadInputID::EXTRA_0, PadID::EXTRA_0};
  return t;
}

#pragma once
// Which gamepad the widget cursor's gamepad bindings listen to: none, the
// first active one, the last active one, or the one in a given slot.

#include <cstdint>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

struct GamepadAutoConnectPreference {
  enum class Kind : int32_t { Never = 0, FirstActive = 1, LastActive = 2, GamepadID = 3 };
  Kind kind = Kind::FirstActive;
  // The slot of `GamepadID`.
  int32_t id = 0;

  static GamepadAutoConnectPreference gamepadID(int32_t slot) { return {Kind::GamepadID, slot}; }
  bool operator==(const GamepadAutoConnectPreference&) const = default;

  // As an "engine.addons.ui.GamepadAutoConnectPreference" enumeration value,
  // and back (false for any other value).
  Dynamic toDynamic() const;
  static bool fromDynamic(const Dynamic& d, GamepadAutoConnectPreference& out);
};
BT_ENUM(GamepadAutoConnectPreference::Kind);

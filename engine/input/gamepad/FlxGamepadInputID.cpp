/*
 * Converts between identifier names and numbers through two lookup tables, both built from the
 * single list `kNames`, so the two directions cannot disagree. A name added to that list becomes
 * known to both conversions. Reflection exposes just these conversions.
 */
#include "engine/input/gamepad/FlxGamepadInputID.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "runtime/Reflect.h"

namespace {
using ID = FlxGamepadInputID;

// Every named identifier but NONE, in declaration order.
constexpr std::pair<const char*, int32_t> kNames[] = {
    {"ANY", ID::ANY},
    {"A", ID::A},
    {"B", ID::B},
    {"X", ID::X},
    {"Y", ID::Y},
    {"LEFT_SHOULDER", ID::LEFT_SHOULDER},
    {"RIGHT_SHOULDER", ID::RIGHT_SHOULDER},
    {"BACK", ID::BACK},
    {"START", ID::START},
    {"LEFT_STICK_CLICK", ID::LEFT_STICK_CLICK},
    {"RIGHT_STICK_CLICK", ID::RIGHT_STICK_CLICK},
    {"GUIDE", ID::GUIDE},
    {"DPAD_UP", ID::DPAD_UP},
    {"DPAD_DOWN", ID::DPAD_DOWN},
    {"DPAD_LEFT", ID::DPAD_LEFT},
    {"DPAD_RIGHT", ID::DPAD_RIGHT},
    {"LEFT_TRIGGER_BUTTON", ID::LEFT_TRIGGER_BUTTON},
    {"RIGHT_TRIGGER_BUTTON", ID::RIGHT_TRIGGER_BUTTON},
    {"LEFT_TRIGGER", ID::LEFT_TRIGGER},
    {"RIGHT_TRIGGER", ID::RIGHT_TRIGGER},
    {"LEFT_ANALOG_STICK", ID::LEFT_ANALOG_STICK},
    {"RIGHT_ANALOG_STICK", ID::RIGHT_ANALOG_STICK},
    {"DPAD", ID::DPAD},
    {"TILT_PITCH", ID::TILT_PITCH},
    {"TILT_ROLL", ID::TILT_ROLL},
    {"POINTER_X", ID::POINTER_X},
    {"POINTER_Y", ID::POINTER_Y},
    {"EXTRA_0", ID::EXTRA_0},
    {"EXTRA_1", ID::EXTRA_1},
    {"EXTRA_2", ID::EXTRA_2},
    {"EXTRA_3", ID::EXTRA_3},
    {"LEFT_STICK_DIGITAL_UP", ID::LEFT_STICK_DIGITAL_UP},
    {"LEFT_STICK_DIGITAL_RIGHT", ID::LEFT_STICK_DIGITAL_RIGHT},
    {"LEFT_STICK_DIGITAL_DOWN", ID::LEFT_STICK_DIGITAL_DOWN},
    {"LEFT_STICK_DIGITAL_LEFT", ID::LEFT_STICK_DIGITAL_LEFT},
    {"RIGHT_STICK_DIGITAL_UP", ID::RIGHT_STICK_DIGITAL_UP},
    {"RIGHT_STICK_DIGITAL_RIGHT", ID::RIGHT_STICK_DIGITAL_RIGHT},
    {"RIGHT_STICK_DIGITAL_DOWN", ID::RIGHT_STICK_DIGITAL_DOWN},
    {"RIGHT_STICK_DIGITAL_LEFT", ID::RIGHT_STICK_DIGITAL_LEFT},
};

// The list turned into one map per direction: by upper-case name, and by number.
struct Tables {
  std::unordered_map<std::string, int32_t> fromStringMap;
  std::map<int32_t, std::string> toStringMap;
};

const Tables& tables() {
  // A static local is initialized once, on the first call, even when threads race for it; later
  // calls return the same tables.
  static const Tables t = [] {
    Tables r;
    for (const auto& [name, id] : kNames) r.fromStringMap.emplace(name, id);
    // `emplace` keeps the first entry for a key, so if two names shared a number, the earlier one
    // in the list would be its text form.
    for (const auto& [name, id] : kNames) r.toStringMap.emplace(id, name);
    return r;
  }();
  return t;
}
}  // namespace

int32_t FlxGamepadInputID::fromString(std::string_view name) {
  std::string upper(name);
  // Works on a copy, since the view is read-only, and folds only ASCII letters, whatever the
  // locale. "Left_Trigger" becomes "LEFT_TRIGGER" and finds 17.
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  const auto& m = tables().fromStringMap;
  auto it = m.find(upper);
  // The text "NONE" is not in the table either; it gets its correct value, -1, through this
  // fallback.
  return it == m.end() ? NONE : it->second;
}

std::optional<std::string> FlxGamepadInputID::toString(int32_t id) {
  const auto& m = tables().toStringMap;
  auto it = m.find(id);
  if (it == m.end()) return std::nullopt;
  // Returns a copy, so callers hold no reference into the shared table.
  return it->second;
}

// Only the two conversions are reachable by name; the constants are not.
BT_REFLECT(FlxGamepadInputID, "engine.input.gamepad.FlxGamepadInputID") {
  c.scriptable();
  c.staticMethod("fromString", &FlxGamepadInputID::fromString);
  c.staticMethod("toString", &FlxGamepadInputID::toString);
}

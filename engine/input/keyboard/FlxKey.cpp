/*
 * Converts between key names and key codes, in both directions, and publishes the constants to
 * scripts. One table generated from the header's key list feeds two hash maps, so a key added to
 * that list reaches the lookups and the script fields together. A miss gives NONE when looking up
 * a name and an empty optional when looking up a code.
 */
#include "engine/input/keyboard/FlxKey.h"

#include <array>
#include <string>
#include <unordered_map>

#include "runtime/Reflect.h"

namespace {

constexpr FlxKey::Entry kTable[] = {
#define BT_FLX_KEY_ENTRY(name, code) {#name, code},
    BT_FLX_KEY_TABLE(BT_FLX_KEY_ENTRY)
#undef BT_FLX_KEY_ENTRY
};

// Both lookups are built on first use and never change afterwards.
const std::unordered_map<std::string_view, int32_t>& byName() {
  static const auto map = [] {
    std::unordered_map<std::string_view, int32_t> m;
    // The map keys are views of string literals, which live as long as the program, so nothing is
    // copied.
    for (const FlxKey::Entry& e : kTable) m.emplace(e.name, e.code);
    return m;
  }();
  return map;
}

const std::unordered_map<int32_t, std::string_view>& byCode() {
  static const auto map = [] {
    std::unordered_map<int32_t, std::string_view> m;
    // emplace keeps the first entry, so if two names shared a code, the earlier one in table order
    // would be returned.
    for (const FlxKey::Entry& e : kTable) m.emplace(e.code, e.name);
    return m;
  }();
  return map;
}

}  // namespace

std::span<const FlxKey::Entry> FlxKey::table() { return kTable; }

int32_t FlxKey::fromString(std::string_view name) {
  // Names are short ASCII words; anything longer than the longest is absent.
  std::array<char, 32> upper{};
  // A name of 32 characters still fits; 33 would overrun the buffer.
  if (name.size() > upper.size()) return NONE;
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    // Characters outside a to z pass unchanged: "scroll_lock" becomes "SCROLL_LOCK" and gives 145.
    upper[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  const auto& map = byName();
  auto it = map.find(std::string_view(upper.data(), name.size()));
  return it == map.end() ? NONE : it->second;
}

std::optional<std::string_view> FlxKey::toString(int32_t code) {
  const auto& map = byCode();
  auto it = map.find(code);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Scripts read the constants, both conversions and copies of both tables
// (a script that changes its copy changes nothing here).
BT_REFLECT(FlxKey, "engine.input.keyboard.FlxKey") {
  c.scriptable();
  c.staticField("NONE", &FlxKey::NONE);
#define BT_FLX_KEY_STATIC(name, code) c.staticField(#name, &FlxKey::name);
  BT_FLX_KEY_TABLE(BT_FLX_KEY_STATIC)
#undef BT_FLX_KEY_STATIC
  c.staticMethod("fromString", [](Args a) -> Dynamic {
    return FlxKey::fromString(a.size() > 0 && a[0].isString() ? a[0].asString() : std::string());
  });
  c.staticMethod("toString", [](Args a) -> Dynamic {
    int32_t code = 0;
    // A missing argument, or one that does not convert to an integer, gives null to the script.
    if (a.empty() || !DynTraits<int32_t>::from(a[0], code)) return Dynamic();
    auto name = FlxKey::toString(code);
    return name ? Dynamic(std::string(*name)) : Dynamic();
  });
  c.staticProperty("fromStringMap", [] {
    // Built anew on each read, so a script should keep the result instead of reading it in a loop.
    Dynamic m = Dynamic::stringMap();
    for (const FlxKey::Entry& e : kTable) m.stringMapBox()->entries.set(std::string(e.name), e.code);
    return m;
  });
  c.staticProperty("toStringMap", [] {
    Dynamic m = Dynamic::intMap();
    for (const FlxKey::Entry& e : kTable) m.intMapBox()->entries.set(e.code, std::string(e.name));
    return m;
  });
}

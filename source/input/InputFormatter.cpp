/*
 * Resolves a key code to display text by asking four sources in turn: the fixed table, the digit
 * row, the numpad digits and last the engine's own key name, recased for display. The first source
 * that has an answer ends the search, and no state is kept between calls.
 */
#include "source/input/InputFormatter.h"

#include <optional>
#include <string_view>

#include "engine/input/keyboard/FlxKey.h"
#include "runtime/Reflect.h"

namespace {

// The keys shown by abbreviation or symbol rather than by name.
std::optional<std::string_view> shortName(int32_t key) {
  switch (key) {
    case FlxKey::NONE: return "---";
    case FlxKey::BACKSPACE: return "BckSpc";
    case FlxKey::CONTROL: return "Ctrl";
    case FlxKey::ALT: return "Alt";
    case FlxKey::CAPSLOCK: return "Caps";
    case FlxKey::PAGEUP: return "PgUp";
    case FlxKey::PAGEDOWN: return "PgDown";
    case FlxKey::NUMPADMULTIPLY: return "#*";
    case FlxKey::NUMPADPLUS: return "#+";
    case FlxKey::NUMPADMINUS: return "#-";
    case FlxKey::NUMPADPERIOD: return "#.";
    case FlxKey::SEMICOLON: return ";";
    case FlxKey::COMMA: return ",";
    case FlxKey::PERIOD: return ".";
    case FlxKey::GRAVEACCENT: return "`";
    case FlxKey::LBRACKET: return "[";
    case FlxKey::RBRACKET: return "]";
    case FlxKey::QUOTE: return "'";
    case FlxKey::PRINTSCREEN: return "PrtScrn";
    default: return std::nullopt;
  }
}

}  // namespace

std::string InputFormatter::getKeyName(int32_t key) {
  if (std::optional<std::string_view> s = shortName(key)) return std::string(*s);
  // Relies on the digit codes being consecutive: the distance from ZERO is added to '0', so ZERO +
  // 7 gives "7".
  if (key >= FlxKey::ZERO && key <= FlxKey::NINE) return std::string(1, static_cast<char>('0' + (key - FlxKey::ZERO)));
  if (key >= FlxKey::NUMPADZERO && key <= FlxKey::NUMPADNINE)
    return std::string("#") + static_cast<char>('0' + (key - FlxKey::NUMPADZERO));
  const std::optional<std::string_view> name = FlxKey::toString(key);
  // An empty name is turned away as well, so text[0] below is a real character.
  if (!name || name->empty()) return "---";
  std::string text(*name);
  // Letters change case by plain ASCII arithmetic, so digits and other signs inside a name stay as
  // they are.
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + ('a' - 'A'));
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - ('a' - 'A'));
  return text;
}

BT_REFLECT(InputFormatter, "InputFormatter") { c.staticMethod("getKeyName", &InputFormatter::getKeyName); }

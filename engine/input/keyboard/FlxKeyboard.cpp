/*
 * Sets up one input per named key, corrects the codes of certain native key events, and saves or
 * restores key states for replays. Correction rows are held twice: as text in their given order
 * for scripts, and as a hash map from packed number pairs for event lookup. set_nativeCorrection
 * fills both, so rows must be changed through it. resolveKeyCode then needs a single map search
 * per event.
 */
#include "engine/input/keyboard/FlxKeyboard.h"

#include <charconv>

#include "engine/system/replay/CodeValuePair.h"
#include "platform/KeyboardEvent.h"
#include "runtime/Reflect.h"

namespace {
// Native events some keyboards send for these keys: "<charCode>_<keyCode>"
// and the engine code it stands for. "0_69" stands for no key at all.
const std::pair<const char*, int32_t> kCorrections[] = {
    {"0_64", FlxKey::INSERT},        {"0_65", FlxKey::END},          {"0_67", FlxKey::PAGEDOWN},
    {"0_69", FlxKey::NONE},          {"0_73", FlxKey::PAGEUP},       {"0_266", FlxKey::DELETE},
    {"123_222", FlxKey::LBRACKET},   {"125_187", FlxKey::RBRACKET},  {"126_233", FlxKey::GRAVEACCENT},
    {"0_80", FlxKey::F1},            {"0_81", FlxKey::F2},           {"0_82", FlxKey::F3},
    {"0_83", FlxKey::F4},            {"0_84", FlxKey::F5},           {"0_85", FlxKey::F6},
    {"0_86", FlxKey::F7},            {"0_87", FlxKey::F8},           {"0_88", FlxKey::F9},
    {"0_89", FlxKey::F10},           {"0_90", FlxKey::F11},          {"48_224", FlxKey::ZERO},
    {"49_38", FlxKey::ONE},          {"50_233", FlxKey::TWO},        {"51_34", FlxKey::THREE},
    {"52_222", FlxKey::FOUR},        {"53_40", FlxKey::FIVE},        {"54_189", FlxKey::SIX},
    {"55_232", FlxKey::SEVEN},       {"56_95", FlxKey::EIGHT},       {"57_231", FlxKey::NINE},
    {"48_64", FlxKey::NUMPADZERO},   {"49_65", FlxKey::NUMPADONE},   {"50_66", FlxKey::NUMPADTWO},
    {"51_67", FlxKey::NUMPADTHREE},  {"52_68", FlxKey::NUMPADFOUR},  {"53_69", FlxKey::NUMPADFIVE},
    {"54_70", FlxKey::NUMPADSIX},    {"55_71", FlxKey::NUMPADSEVEN}, {"56_72", FlxKey::NUMPADEIGHT},
    {"57_73", FlxKey::NUMPADNINE},   {"43_75", FlxKey::NUMPADPLUS},  {"45_77", FlxKey::NUMPADMINUS},
    {"47_79", FlxKey::SLASH},        {"46_78", FlxKey::NUMPADPERIOD}, {"42_74", FlxKey::NUMPADMULTIPLY},
};

// The two numbers of a row key, when it is exactly the text an event makes:
// "<charCode>_<keyCode>" in plain decimal.
bool parseRowKey(const std::string& key, int32_t& charCode, int32_t& keyCode) {
  // The split is at the first underscore, so "0_64_1" fails below: the second number ends before
  // the end of the text.
  const size_t sep = key.find('_');
  if (sep == std::string::npos) return false;
  const char* end = key.data() + key.size();
  auto a = std::from_chars(key.data(), key.data() + sep, charCode);
  auto b = std::from_chars(key.data() + sep + 1, end, keyCode);
  if (a.ec != std::errc() || b.ec != std::errc() || a.ptr != key.data() + sep || b.ptr != end) return false;
  // Building the text again rejects spellings that parse but that no event makes: "00_64" yields 0
  // and 64, which rebuild to "0_64" and differ.
  return key == std::to_string(charCode) + "_" + std::to_string(keyCode);
}
}  // namespace

BT_REFLECT(FlxKeyboard, "engine.input.keyboard.FlxKeyboard") {
  c.scriptable();
  c.ctor<>();
  c.property(
      "_nativeCorrection",
      [](FlxKeyboard& self) {
        Dynamic m = Dynamic::stringMap();
        for (const auto& [key, code] : self.get_nativeCorrection()) m.stringMapBox()->entries.set(key, code);
        return m;
      },
      [](FlxKeyboard& self, const Dynamic& v) {
        if (!v.isMap() || !v.stringMapBox())
          throw Error("expected a String map of key codes, got " + Reflect::valueTypeName(v));
        // Rows are gathered and checked before the setter runs, so a bad value throws with the old
        // corrections still in force.
        std::vector<std::pair<std::string, int32_t>> rows;
        for (const auto& [key, code] : v.stringMapBox()->entries.entries()) {
          int32_t c = 0;
          if (!DynTraits<int32_t>::from(code, c)) throw Error("expected a key code, got " + Reflect::valueTypeName(code));
          rows.emplace_back(key, c);
        }
        self.set_nativeCorrection(std::move(rows));
      });
  c.method("record", [](FlxKeyboard& self, Args) -> Dynamic {
    auto pairs = self.record();
    return pairs ? toDynamic(*pairs) : Dynamic();
  });
  c.method("playback", &FlxKeyboard::playback);
}

FlxKeyboard::FlxKeyboard()
    : FlxKeyManager([](int32_t status, FlxKeyManager* manager) { return make<FlxKeyList>(status, manager); }) {
  // ANY is a query code and not a physical key, so it gets no input of its own.
  for (const FlxKey::Entry& e : FlxKey::table())
    if (e.code != FlxKey::ANY && e.code != FlxKey::NONE) addKey(e.code);
  std::vector<std::pair<std::string, int32_t>> rows;
  for (const auto& [key, code] : kCorrections) rows.emplace_back(key, code);
  // Goes through the setter so that the lookup map is filled along with the rows.
  set_nativeCorrection(std::move(rows));
}

void FlxKeyboard::set_nativeCorrection(std::vector<std::pair<std::string, int32_t>> rows) {
  _nativeCorrection = std::move(rows);
  // Without this, rows dropped from the new list would go on correcting events.
  correctionByCodes_.clear();
  for (const auto& [key, code] : _nativeCorrection) {
    int32_t charCode = 0, keyCode = 0;
    // When a key appears twice, emplace lets the first row win, although both stay in the list
    // that scripts read.
    if (parseRowKey(key, charCode, keyCode)) correctionByCodes_.emplace(correctionKey(charCode, keyCode), code);
  }
}

int32_t FlxKeyboard::resolveKeyCode(platform::KeyboardEvent& event) {
  // Character code 0 with key code 65 becomes END (35), while 97 with 65 matches no row and stays
  // 65. The pair 0 and 69 gives NONE, which is -1.
  auto it = correctionByCodes_.find(correctionKey(event.charCode, event.keyCode));
  return it == correctionByCodes_.end() ? event.keyCode : it->second;
}

std::optional<std::vector<Ref<CodeValuePair>>> FlxKeyboard::record() const {
  // Keys released in this very frame count as up, so a recording holds just the pressed and
  // just-pressed ones.
  std::vector<Ref<CodeValuePair>> pairs;
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key && key->current != FlxInputState::RELEASED && key->current != FlxInputState::JUST_RELEASED)
      pairs.push_back(make<CodeValuePair>(key->ID, key->current));
  if (pairs.empty()) return std::nullopt;
  return pairs;
}

void FlxKeyboard::playback(const std::vector<Ref<CodeValuePair>>& pairs) {
  // Keys that no pair names keep their present state; nothing is released here on their behalf.
  for (const Ref<CodeValuePair>& pair : pairs)
    if (pair)
      if (FlxInput* key = getKey(pair->code)) key->current = pair->value;
}

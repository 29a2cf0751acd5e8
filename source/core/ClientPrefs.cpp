/*
 * Moves the user's settings between two saves and typed static fields, driven by one constant
 * table whose rows point at those fields. On load a stored value passes through `accepted`, which
 * tests kind and range; `assign` then writes it, or `reset` falls back to the default, and
 * `afterLoad` passes the result on. Saving walks the same rows through `value`. Key bindings and
 * gameplay modifiers are loaded entry by entry instead, so one damaged entry does not cost the
 * others. `initClass` has to run before `loadPrefs`, because those two maps are filled in place.
 * Access by name is registered from the same rows.
 */
#include "source/core/ClientPrefs.h"

#include <cmath>
#include <type_traits>
#include <optional>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// Doubles as the lower bound when key codes are checked, so an unbound slot passes `intList` like
// a real key; `copyKey` drops it again before the codes are used.
constexpr int32_t kNoKey = -1;
constexpr int32_t kMaxKeyCode = 511;

struct Binding {
  const char* control;
  int32_t first, second;
};
// The control names here are the full set that `checkedBindings` accepts, so a row added here is
// at once a valid control in a written map. The codes of the three volume rows are repeated in
// `initClass` and in the initial values of the volume key lists; change them together.
constexpr Binding kBindings[] = {
    {"note_left", 65, 37},   {"note_down", 83, 40},    {"note_up", 87, 38},        {"note_right", 68, 39},
    {"ui_left", 65, 37},     {"ui_down", 83, 40},      {"ui_up", 87, 38},          {"ui_right", 68, 39},
    {"accept", 32, 13},      {"back", 8, 27},          {"pause", 13, 27},          {"reset", 82, kNoKey},
    {"volume_mute", 48, kNoKey}, {"volume_up", 107, 187}, {"volume_down", 109, 189}, {"debug_1", 55, kNoKey},
    {"debug_2", 56, kNoKey},
};

// `outcome` says what the setting holds instead.
void refuse(const std::string& key, const Dynamic& value, const std::string& expected,
            const char* outcome = "keeping the current value") {
  // The shown value is cut so that a huge stored value cannot flood the log: 60 bytes are shown
  // whole, 61 become 57 plus three dots, which is 60 again.
  std::string shown = value.toString();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  BT_TRACE("ClientPrefs: the saved \"" + key + "\" (" + shown + ") is not " + expected + "; " + outcome);
}
// Passed to `refuse` where the default is written after a refusal. Callers that write nothing
// leave the argument out, so the message says the current value is kept.
constexpr const char* kUsingDefault = "using the default";

// A whole number in [min, max], a stored fraction truncated toward zero.
std::optional<int32_t> wholeNumber(const Dynamic& v, double min, double max) {
  if (!v.isNumber()) return std::nullopt;
  // Truncation comes before the range test, so the range applies to the whole part: with 30 to
  // 1000, a stored 1000.9 is taken as 1000 and 29.9 is refused as 29.
  const double d = std::trunc(v.asNumber());
  // The finite test is needed besides the comparisons, since NaN is neither below `min` nor above
  // `max` and would pass both. The cast below is only defined for values an int32_t can hold, so
  // callers must give bounds within that type.
  if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
  return static_cast<int32_t>(d);
}

std::optional<double> number(const Dynamic& v, double min, double max) {
  if (!v.isNumber()) return std::nullopt;
  const double d = v.asNumber();
  if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
  return d;
}

// A list of `count` whole numbers in [min, max], as a new list; none when the
// stored value has another shape.
std::optional<Dynamic> intList(const Dynamic& v, int32_t count, double min, double max) {
  // The length has to match exactly; a longer list is refused, not cut. One bad element refuses
  // the whole list, so a caller never gets a half-filled one.
  if (!v.isArray() || v.length() != count) return std::nullopt;
  Dynamic out = Dynamic::array();
  for (int32_t i = 0; i < count; ++i) {
    std::optional<int32_t> n = wholeNumber(v.at(i), min, max);
    if (!n) return std::nullopt;
    out.push(Dynamic(*n));
  }
  return out;
}

// Settings maps may arrive as a record or as a string map. Both are read through the same `keys`,
// `get` and `has` calls, so callers test with this and then need not tell them apart.
bool isKeyed(const Dynamic& v) { return v.isRecord() || v.stringMapBox(); }

constexpr const char* kHSVExpected = "four lists of hue, saturation and brightness";
constexpr const char* kComboOffsetExpected = "a list of four whole numbers";
constexpr const char* kModifiersExpected = "a map of gameplay modifiers, each of its kind and range";
constexpr const char* kBindingsExpected = "a map of the game's controls to lists of two key codes";

// All or nothing: four rows of three whole numbers, each from -360 to 360. A single 400 in the
// second row refuses all four. The rows are new lists, so the field does not share them with the
// value that was passed in.
std::optional<Dynamic> checkedHSV(const Dynamic& v, const Dynamic&) {
  if (!v.isArray() || v.length() != 4) return std::nullopt;
  Dynamic rows = Dynamic::array();
  for (int32_t i = 0; i < 4; ++i) {
    std::optional<Dynamic> row = intList(v.at(i), 3, -360, 360);
    if (!row) return std::nullopt;
    rows.push(*row);
  }
  return rows;
}

std::optional<Dynamic> checkedComboOffset(const Dynamic& v, const Dynamic&) { return intList(v, 4, -100000, 100000); }

bool acceptModifier(const std::string& key, const Dynamic& value);

// Used when the whole map is written by name: one unacceptable entry refuses it all, and modifiers
// left out are absent from the result, not filled in from the defaults. Loading from the save
// takes another path, the entry-by-entry merge in `loadSetting`.
std::optional<Dynamic> checkedModifiers(const Dynamic& v, const Dynamic&) {
  if (!isKeyed(v)) return std::nullopt;
  Dynamic map = Dynamic::stringMap();
  for (const std::string& key : v.keys()) {
    if (!acceptModifier(key, v.get(key))) return std::nullopt;
    map.set(key, v.get(key));
  }
  return map;
}

// Bindings of the game's own controls only, two key codes each; a control
// left out keeps its keys.
std::optional<Dynamic> checkedBindings(const Dynamic& v, const Dynamic& current) {
  if (!isKeyed(v)) return std::nullopt;
  const Dynamic controls = ClientPrefs::builtInKeyBinds();
  Dynamic map = Dynamic::stringMap();
  // The result starts from the current bindings and the new ones are laid over them. If only
  // `accept` is written, the other controls come out with the keys they had. A current entry that
  // is not two valid codes is not carried over.
  if (isKeyed(current))
    for (const std::string& control : current.keys())
      if (std::optional<Dynamic> keys = intList(current.get(control), 2, kNoKey, kMaxKeyCode)) map.set(control, *keys);
  for (const std::string& control : v.keys()) {
    std::optional<Dynamic> keys = intList(v.get(control), 2, kNoKey, kMaxKeyCode);
    // An unknown control or a malformed list refuses the whole map, and since only `map` was
    // changed so far, the current bindings stay as they were.
    if (!controls.has(control) || !keys) return std::nullopt;
    map.set(control, *keys);
  }
  return map;
}

// The default bindings when none are loaded yet: null, a map like
// `keyBinds` once `loadDefaultKeys` ran.
std::optional<Dynamic> checkedDefaultKeys(const Dynamic& v, const Dynamic& current) {
  // This is an accepted value that happens to be null, which differs from the `nullopt` that means
  // refused.
  if (v.isNull()) return Dynamic();
  return checkedBindings(v, current);
}

// Each row is a list of its own, so an edit in place of one row does not show up in the other
// three.
Dynamic defaultHSV() {
  Dynamic rows = Dynamic::array();
  for (int i = 0; i < 4; ++i) rows.push(Dynamic::array({Dynamic(0), Dynamic(0), Dynamic(0)}));
  return rows;
}
Dynamic defaultComboOffset() { return Dynamic::array({Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0)}); }
Dynamic noValue() { return Dynamic(); }

void afterShowFPS() {
  // The hook is null while no counter has registered itself, and loading settings must work then
  // too.
  if (ClientPrefs::showFPSHook) ClientPrefs::showFPSHook(ClientPrefs::showFPS);
}
void afterFramerate() { ClientPrefs::applyFramerate(ClientPrefs::framerate); }

// A stored gameplay modifier of a known key keeps the default's kind and a
// sensible range; a key the defaults lack is taken when it is a plain value.
bool acceptModifier(const std::string& key, const Dynamic& value) {
  // The kind of the built-in default decides what is allowed, so the literals in
  // `builtInGameplaySettings` are part of this check: turning 1.0 into a text there would make
  // stored numbers be refused.
  const Dynamic builtIn = ClientPrefs::builtInGameplaySettings().get(key);
  if (builtIn.isBool()) return value.isBool();
  if (key == "scrolltype")
    return value.isString() && (value.asString() == "multiplicative" || value.asString() == "constant");
  // The two health modifiers may go down to 0, while the other numeric ones stop at 0.05. So a
  // `healthloss` of 0 is taken, a `songspeed` of 0 is refused, and 10 is the top for each of them.
  if (builtIn.isNumber()) return number(value, key == "healthgain" || key == "healthloss" ? 0 : 0.05, 10).has_value();
  // Reached when a built-in default is neither a flag nor a number nor `scrolltype`: such a key
  // has no rule of its own and is refused rather than treated as an unknown one.
  if (!builtIn.isNull()) return false;
  return value.isBool() || (value.isNumber() && std::isfinite(value.asNumber())) ||
         (value.isString() && value.asString().size() <= 256);
}

// Makes and binds a new save object on each call, so loading and saving each work on their own one
// and nothing is kept open between them.
Ref<FlxSave> controlsSave() {
  Ref<FlxSave> save = make<FlxSave>();
  save->bind(std::string("controls_v2"));
  return save;
}

}  // namespace

// The map and each of its lists are new on every call, so the bindings made from it can be edited
// in place without changing what the next call returns.
Dynamic ClientPrefs::builtInKeyBinds() {
  Dynamic map = Dynamic::stringMap();
  for (const Binding& b : kBindings) map.set(b.control, Dynamic::array({Dynamic(b.first), Dynamic(b.second)}));
  return map;
}

Dynamic ClientPrefs::builtInGameplaySettings() {
  Dynamic map = Dynamic::stringMap();
  map.set("scrollspeed", Dynamic(1.0));
  map.set("scrolltype", Dynamic(std::string("multiplicative")));
  map.set("songspeed", Dynamic(1.0));
  map.set("healthgain", Dynamic(1.0));
  map.set("healthloss", Dynamic(1.0));
  map.set("instakill", Dynamic(false));
  map.set("practice", Dynamic(false));
  map.set("botplay", Dynamic(false));
  map.set("opponentplay", Dynamic(false));
  return map;
}

namespace {

using Kind = ClientPrefsSetting::Kind;
using Store = ClientPrefsSetting::Store;
using CP = ClientPrefs;

// Every setting, once: its field, kind and store, then its default, its range
// (whole numbers and numbers), the check of a dynamic value and what that
// check expects, and what runs after a loaded value was taken. The order is
// the order the main save is written and read in. A field's name is its save
// key and the name scripts and the options pages reach it by.
#define BT_SETTING(field, kind, store) #field, Kind::kind, Store::store, &ClientPrefs::field
// The literal's type picks the alternative held in `defaultOf`, and it must match the field:
// `healthBarAlpha` needs 1.0, since a plain 1 would be stored as an int32_t and
// `declaredDefault<double>` would then fail to compile. A default must also lie inside its own
// range, because `reset` assigns it unchecked. Rows of the `value` kind need a check function,
// which `accepted` calls without testing for null.
constexpr ClientPrefsSetting kSettings[] = {
    {BT_SETTING(downScroll, flag, main), false},
    {BT_SETTING(middleScroll, flag, main), false},
    {BT_SETTING(filtersEnabled, flag, main), true},
    {BT_SETTING(showFPS, flag, main), true, 0, 0, nullptr, nullptr, &afterShowFPS},
    {BT_SETTING(flashing, flag, main), true},
    {BT_SETTING(globalAntialiasing, flag, main), true},
    {BT_SETTING(noteSplashes, flag, main), true},
    {BT_SETTING(lowQuality, flag, main), false},
    {BT_SETTING(framerate, whole, main), 60, CP::kMinFramerate, CP::kMaxFramerate, nullptr, nullptr, &afterFramerate},
    {BT_SETTING(cursing, flag, never), true},
    {BT_SETTING(violence, flag, never), true},
    {BT_SETTING(camZooms, flag, main), true},
    {BT_SETTING(noteOffset, whole, main), 0, -CP::kMaxNoteOffset, CP::kMaxNoteOffset},
    {BT_SETTING(hideHud, flag, main), false},
    {BT_SETTING(arrowHSV, value, main), &defaultHSV, 0, 0, &checkedHSV, kHSVExpected},
    {BT_SETTING(imagesPersist, flag, mainWriteOnly), false},
    {BT_SETTING(ghostTapping, flag, main), true},
    {BT_SETTING(timeBarType, text, main), "Time Left"},
    {BT_SETTING(scoreZoom, flag, main), true},
    {BT_SETTING(noReset, flag, main), false},
    {BT_SETTING(healthBarAlpha, number, main), 1.0, 0, 1},
    {BT_SETTING(comboOffset, value, main), &defaultComboOffset, 0, 0, &checkedComboOffset, kComboOffsetExpected},
    {BT_SETTING(ratingOffset, whole, main), 0, -CP::kMaxRatingOffset, CP::kMaxRatingOffset},
    {BT_SETTING(sickWindow, whole, main), 45, CP::kMinHitWindow, CP::kMaxHitWindow},
    {BT_SETTING(goodWindow, whole, main), 90, CP::kMinHitWindow, CP::kMaxHitWindow},
    {BT_SETTING(badWindow, whole, main), 135, CP::kMinHitWindow, CP::kMaxHitWindow},
    {BT_SETTING(safeFrames, number, main), 10.0, CP::kMinSafeFrames, CP::kMaxSafeFrames},
    {BT_SETTING(gameplaySettings, value, mainMerged), &CP::builtInGameplaySettings, 0, 0, &checkedModifiers,
     kModifiersExpected},
    {BT_SETTING(controllerMode, flag, main), false},
    {BT_SETTING(hitsoundVolume, number, main), 0.0, 0, 1},
    {BT_SETTING(pauseMusic, text, main), "Quenlow"},
    {BT_SETTING(keyBinds, value, controls), &CP::builtInKeyBinds, 0, 0, &checkedBindings, kBindingsExpected},
    {BT_SETTING(defaultKeys, value, never), &noValue, 0, 0, &checkedDefaultKeys, kBindingsExpected},
};
#undef BT_SETTING

// The longest text a save may give a text setting.
constexpr size_t kMaxStoredText = 256;

// Loads one setting stored in the main save under its name.
void loadSetting(const ClientPrefsSetting& s, const Dynamic& stored) {
  // A null stored value leaves the setting as it is, without a diagnostic and without running
  // `afterLoad`.
  if (stored.isNull()) return;
  if (s.store == Store::mainMerged) {
    // The modifiers: each stored entry over the defaults, one by one.
    if (!isKeyed(stored)) return refuse(std::string(s.name), stored, "a map of gameplay modifiers");
    // The entries go into the live map, so modifiers the save does not mention keep what they
    // hold. A damaged known modifier gets its default: a stored `songspeed` of 50 becomes 1. A
    // damaged unknown one has no default to fall back on and is left out.
    Dynamic& map = *std::get<Dynamic*>(s.field);
    const Dynamic defaults = s.defaultValue();
    for (const std::string& key : stored.keys()) {
      const Dynamic v = stored.get(key);
      if (acceptModifier(key, v)) {
        map.set(key, v);
      } else if (defaults.has(key)) {
        map.set(key, defaults.get(key));
        refuse(std::string(s.name) + "." + key, v, "a value of that modifier's kind and range", kUsingDefault);
      } else {
        refuse(std::string(s.name) + "." + key, v, "a plain value");
      }
    }
    return;
  }
  // A damaged value gives the setting its default, whatever it held before.
  std::optional<Dynamic> taken = s.accepted(stored);
  // The length limit is applied here, on top of `accepted`, which tests only that the value is a
  // text. 256 bytes are still taken, 257 give the default.
  if (taken && s.kind == Kind::text && taken->asString().size() > kMaxStoredText) taken.reset();
  if (taken) {
    s.assign(*taken);
  } else {
    refuse(std::string(s.name), stored, s.expectedText(), kUsingDefault);
    s.reset();
  }
  // Runs after a fallback as well, since the field may have changed then too: a stored frame rate
  // of 0 puts the field at 60, and the engine is then set to 60.
  if (s.afterLoad) s.afterLoad();
}

// A flag's, number's or text's default as the table declares it, known while
// compiling, so that the fields below hold it before any code runs.
template <class T>
consteval T declaredDefault(std::string_view name) {
  // Being `consteval`, a misspelt name reaches the `throw` and a wrong `T` makes `std::get` throw;
  // either one stops the build instead of failing at run time.
  for (const ClientPrefsSetting& s : kSettings)
    if (s.name == name) return std::get<T>(s.defaultOf);
  throw "a field the settings table does not declare";
}

}  // namespace

constinit bool ClientPrefs::downScroll = declaredDefault<bool>("downScroll");
constinit bool ClientPrefs::middleScroll = declaredDefault<bool>("middleScroll");
constinit bool ClientPrefs::filtersEnabled = declaredDefault<bool>("filtersEnabled");
constinit bool ClientPrefs::showFPS = declaredDefault<bool>("showFPS");
constinit bool ClientPrefs::flashing = declaredDefault<bool>("flashing");
constinit bool ClientPrefs::globalAntialiasing = declaredDefault<bool>("globalAntialiasing");
constinit bool ClientPrefs::noteSplashes = declaredDefault<bool>("noteSplashes");
constinit bool ClientPrefs::lowQuality = declaredDefault<bool>("lowQuality");
constinit int32_t ClientPrefs::framerate = declaredDefault<int32_t>("framerate");
constinit bool ClientPrefs::cursing = declaredDefault<bool>("cursing");
constinit bool ClientPrefs::violence = declaredDefault<bool>("violence");
constinit bool ClientPrefs::camZooms = declaredDefault<bool>("camZooms");
constinit bool ClientPrefs::hideHud = declaredDefault<bool>("hideHud");
constinit int32_t ClientPrefs::noteOffset = declaredDefault<int32_t>("noteOffset");
Dynamic ClientPrefs::arrowHSV;
constinit bool ClientPrefs::imagesPersist = declaredDefault<bool>("imagesPersist");
constinit bool ClientPrefs::ghostTapping = declaredDefault<bool>("ghostTapping");
std::string ClientPrefs::timeBarType = declaredDefault<const char*>("timeBarType");
constinit bool ClientPrefs::scoreZoom = declaredDefault<bool>("scoreZoom");
constinit bool ClientPrefs::noReset = declaredDefault<bool>("noReset");
constinit double ClientPrefs::healthBarAlpha = declaredDefault<double>("healthBarAlpha");
constinit bool ClientPrefs::controllerMode = declaredDefault<bool>("controllerMode");
constinit double ClientPrefs::hitsoundVolume = declaredDefault<double>("hitsoundVolume");
std::string ClientPrefs::pauseMusic = declaredDefault<const char*>("pauseMusic");
Dynamic ClientPrefs::gameplaySettings;
Dynamic ClientPrefs::comboOffset;
constinit int32_t ClientPrefs::ratingOffset = declaredDefault<int32_t>("ratingOffset");
constinit int32_t ClientPrefs::sickWindow = declaredDefault<int32_t>("sickWindow");
constinit int32_t ClientPrefs::goodWindow = declaredDefault<int32_t>("goodWindow");
constinit int32_t ClientPrefs::badWindow = declaredDefault<int32_t>("badWindow");
constinit double ClientPrefs::safeFrames = declaredDefault<double>("safeFrames");
Dynamic ClientPrefs::keyBinds;
Dynamic ClientPrefs::defaultKeys;

// For the lists and maps this hands out the live value, not a copy of its contents, so an edit
// through the result reaches the field.
Dynamic ClientPrefsSetting::value() const {
  return std::visit([](auto* f) { return Dynamic(*f); }, field);
}

Dynamic ClientPrefsSetting::defaultValue() const {
  return std::visit(
      [](auto d) {
        // The parameter is taken by value so that `decltype(d)` is the bare type; a reference
        // would match neither comparison. A function default is called here, which gives each
        // caller a new list or map.
        if constexpr (std::is_same_v<decltype(d), Dynamic (*)()>) return d();
        else if constexpr (std::is_same_v<decltype(d), const char*>) return Dynamic(std::string(d));
        else return Dynamic(d);
      },
      defaultOf);
}

// Does not run `afterLoad`, so resetting `framerate` or `showFPS` changes the field alone and
// leaves the engine's rates and the counter as they are.
void ClientPrefsSetting::reset() const { assign(defaultValue()); }

std::string ClientPrefsSetting::expectedText() const {
  auto shown = [](double n) {
    std::string t = std::to_string(n);
    // `std::to_string` writes six decimals, so 1000 arrives as "1000.000000". Erasing the trailing
    // zeros stops at the point and leaves "1000.", whose point then goes too; the zeros of 1000
    // itself are not touched.
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
  };
  switch (kind) {
    case Kind::flag: return "true or false";
    case Kind::whole: return "a whole number from " + shown(min) + " to " + shown(max);
    case Kind::number: return "a number from " + shown(min) + " to " + shown(max);
    case Kind::text: return "a text";
    case Kind::value: return expected ? expected : "a value";
  }
  return "a value";
}

std::optional<Dynamic> ClientPrefsSetting::accepted(const Dynamic& stored) const {
  switch (kind) {
    case Kind::flag:
      if (!stored.isBool()) return std::nullopt;
      return stored;
    case Kind::whole:
      if (std::optional<int32_t> n = wholeNumber(stored, min, max)) return Dynamic(*n);
      return std::nullopt;
    case Kind::number:
      if (std::optional<double> n = number(stored, min, max)) return Dynamic(*n);
      return std::nullopt;
    case Kind::text:
      if (!stored.isString()) return std::nullopt;
      return stored;
    // The current value goes along because a check may build on it, as `checkedBindings` does for
    // the controls a new map leaves out.
    case Kind::value: return check(stored, value());
  }
  return std::nullopt;
}

// Does no checking of its own. For a list or map the field is pointed at the new value, so code
// still holding the earlier one no longer edits the setting.
void ClientPrefsSetting::assign(const Dynamic& v) const {
  std::visit(
      [&v](auto* f) {
        using T = std::remove_pointer_t<decltype(f)>;
        if constexpr (std::is_same_v<T, bool>) *f = v.boolValue();
        else if constexpr (std::is_same_v<T, int32_t>) *f = v.asInt();
        else if constexpr (std::is_same_v<T, double>) *f = v.asNumber();
        else if constexpr (std::is_same_v<T, std::string>) *f = v.asString();
        else *f = v;
      },
      field);
}

std::span<const ClientPrefsSetting> ClientPrefs::settings() { return kSettings; }

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const ClientPrefsSetting* ClientPrefs::setting(std::string_view name) {
  for (const ClientPrefsSetting& s : kSettings)
    if (s.name == name) return &s;
  return nullptr;
}

// Gives the lists and maps their first values and puts every other field back to its default. The
// volume keys are set by hand because they are not in the table; `reloadControls` later derives
// them from `keyBinds`. The hooks are left alone.
void ClientPrefs::initClass() {
  muteKeys = {48};
  volumeDownKeys = {109, 189};
  volumeUpKeys = {107, 187};
  for (const ClientPrefsSetting& s : kSettings) s.reset();
}

void ClientPrefs::shutdownClass() {
  initClass();
  // After the reset only the lists and maps are set to null, which releases this class's hold on
  // them; flags, numbers and texts stay at their defaults.
  for (const ClientPrefsSetting& s : kSettings)
    if (s.kind == Kind::value) s.assign(Dynamic());
}

void ClientPrefs::loadPrefs() {
  // Without a main save `data` is null, both branches below are skipped, and the bindings are
  // still loaded from their own save.
  const Dynamic data = FlxG::save ? FlxG::save->data : Dynamic();
  if (isKeyed(data)) {
    // `imagesPersist` is written by `saveSettings` but not read back here, because its store is
    // `mainWriteOnly`.
    for (const ClientPrefsSetting& s : kSettings)
      if (s.store == Store::main || s.store == Store::mainMerged) loadSetting(s, data.get(s.name));

    const Dynamic volume = data.get("volume");
    if (!volume.isNull()) {
      // Volume and mute belong to the sound front end and have no row in the table, hence no
      // default: a bad value is reported and the current one kept. A valid value is passed over
      // without a message when there is no sound front end.
      if (std::optional<double> n = number(volume, 0, 1); n && FlxG::sound) FlxG::sound->set_volume(*n);
      else if (!n) refuse("volume", volume, "a number from 0 to 1");
    }
    const Dynamic mute = data.get("mute");
    if (!mute.isNull()) {
      if (!mute.isBool()) refuse("mute", mute, "true or false");
      else if (FlxG::sound) FlxG::sound->muted = mute.boolValue();
    }
  } else if (!data.isNull()) {
    BT_TRACE("ClientPrefs: the main save's data is not a record; keeping the current settings");
  }

  Ref<FlxSave> save = controlsSave();
  const Dynamic stored = save->data.isNull() ? Dynamic() : save->data.get("customControls");
  if (isKeyed(stored)) {
    // Bindings are taken one by one rather than through `checkedBindings`, which would refuse them
    // all for one bad entry. With a stored `note_left` of [74, 37] and a `jump` the game lacks,
    // `note_left` is changed and `jump` is reported.
    for (const std::string& control : stored.keys()) {
      const Dynamic v = stored.get(control);
      if (!keyBinds.has(control)) {
        refuse("customControls." + control, v, "a control of the game");
        continue;
      }
      if (std::optional<Dynamic> keys = intList(v, 2, kNoKey, kMaxKeyCode)) keyBinds.set(control, *keys);
      else refuse("customControls." + control, v, "a list of two key codes");
    }
  } else if (!stored.isNull()) {
    refuse("customControls", stored, "a map of key bindings");
  }
  // Also without saved bindings: the first player's keys are then those of
  // `keyBinds` as they stand, whatever changed them since the set was made.
  reloadControls();
}

void ClientPrefs::saveSettings() {
  if (FlxG::save && isKeyed(FlxG::save->data)) {
    Dynamic& data = FlxG::save->data;
    for (const ClientPrefsSetting& s : kSettings)
      if (s.store == Store::main || s.store == Store::mainWriteOnly || s.store == Store::mainMerged)
        data.set(s.name, s.value());
    // Runs before the flush and on the same data, so achievements and settings reach the save in
    // one write.
    if (writeAchievementsHook) writeAchievementsHook(data);
    FlxG::save->flush();
  } else {
    BT_TRACE("ClientPrefs: the main save is not bound; the settings are not saved");
  }
  // The bindings are written whether or not the main save was bound, as the two saves do not
  // depend on each other.
  Ref<FlxSave> save = controlsSave();
  if (isKeyed(save->data)) {
    save->data.set("customControls", keyBinds);
    save->flush();
  }
}

void ClientPrefs::applyFramerate(int32_t rate) {
  // Going from 60 to 120 the pair passes through 120 updates and 60 draws, and going back through
  // the same pair, so updates never fall below draws on the way. An equal rate takes the second
  // branch, where the order makes no difference.
  if (rate > FlxG::get_drawFramerate()) {
    FlxG::set_updateFramerate(rate);
    FlxG::set_drawFramerate(rate);
  } else {
    FlxG::set_drawFramerate(rate);
    FlxG::set_updateFramerate(rate);
  }
}

void ClientPrefs::loadDefaultKeys() {
  // Made before the test below, so `defaultKeys` is an empty map rather than null when there are
  // no bindings to copy.
  defaultKeys = Dynamic::stringMap();
  if (!isKeyed(keyBinds)) return;
  for (const std::string& control : keyBinds.keys()) {
    const Dynamic keys = keyBinds.get(control);
    Dynamic copy = Dynamic::array();
    for (int32_t i = 0; i < keys.length(); ++i) copy.push(keys.at(i));
    defaultKeys.set(control, keys.isArray() ? copy : keys);
  }
}

std::vector<int32_t> ClientPrefs::muteKeys{48};              // ZERO
std::vector<int32_t> ClientPrefs::volumeDownKeys{109, 189};  // NUMPADMINUS, MINUS
std::vector<int32_t> ClientPrefs::volumeUpKeys{107, 187};    // NUMPADPLUS, PLUS
void (*ClientPrefs::showFPSHook)(bool) = nullptr;
void (*ClientPrefs::writeAchievementsHook)(Dynamic&) = nullptr;
void (*ClientPrefs::applyBindingsHook)() = nullptr;

// The controls take the bindings first, even if `keyBinds` is not a map; only the volume keys need
// one. The static lists are updated before the sound front end is looked at, so they are right
// even when there is none.
void ClientPrefs::reloadControls() {
  if (applyBindingsHook) applyBindingsHook();
  if (!isKeyed(keyBinds)) return;
  muteKeys = copyKey(keyBinds.get("volume_mute"));
  volumeDownKeys = copyKey(keyBinds.get("volume_down"));
  volumeUpKeys = copyKey(keyBinds.get("volume_up"));
  if (!FlxG::sound) return;
  FlxG::sound->muteKeys = muteKeys;
  FlxG::sound->volumeDownKeys = volumeDownKeys;
  FlxG::sound->volumeUpKeys = volumeUpKeys;
}

// [48, -1] gives {48}, and [-1, -1] gives an empty list, which leaves that action without a key.
// Entries that are not numbers are skipped.
std::vector<int32_t> ClientPrefs::copyKey(const Dynamic& keys) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < keys.length(); ++i) {
    const Dynamic k = keys.at(i);
    if (!k.isNumber()) continue;
    const int32_t code = k.asInt();
    if (code != kNoKey) out.push_back(code);
  }
  return out;
}

// The fallback is the caller's own, not the built-in default, and is used only when the map is
// missing or lacks the name.
Dynamic ClientPrefs::getGameplaySetting(std::string_view name, const Dynamic& defaultValue) {
  if (isKeyed(gameplaySettings) && gameplaySettings.has(name)) return gameplaySettings.get(name);
  return defaultValue;
}

BT_REFLECT(ClientPrefs, "ClientPrefs") {
  c.scriptable();
  // Every setting by its name: flags and texts as fields, numbers as fields
  // that refuse a value outside the setting's range, the lists and maps as
  // properties that refuse a value of another shape (bindings: the game's
  // controls only, two key codes each; the controls a written map leaves out
  // keep their keys).
  for (const ClientPrefsSetting& s : kSettings) {
    // `afterLoad` is not registered with the fields, so a write by name changes the field alone;
    // it runs only on loading.
    switch (s.kind) {
      case Kind::whole: c.staticField(s.name, std::get<int32_t*>(s.field)).range(s.min, s.max); break;
      case Kind::number: c.staticField(s.name, std::get<double*>(s.field)).range(s.min, s.max); break;
      case Kind::flag: c.staticField(s.name, std::get<bool*>(s.field)); break;
      case Kind::text: c.staticField(s.name, std::get<std::string*>(s.field)); break;
      case Kind::value:
        c.staticProperty(
            s.name, [setting = &s] { return setting->value(); },
            [setting = &s](const Dynamic& v) {
              // The check comes before the assignment, so a refused write throws and leaves the
              // field untouched. The captured `setting` points into the static table and therefore
              // outlives this loop.
              std::optional<Dynamic> taken = setting->accepted(v);
              if (!taken)
                throw Error("Invalid value for ClientPrefs." + std::string(setting->name) + ": expected " +
                            setting->expectedText() + ", got " + Reflect::valueTypeName(v));
              setting->assign(*taken);
            });
        break;
    }
  }
  c.staticMethod("loadPrefs", &ClientPrefs::loadPrefs);
  c.staticMethod("saveSettings", &ClientPrefs::saveSettings);
  c.staticMethod("loadDefaultKeys", &ClientPrefs::loadDefaultKeys);
  c.staticMethod("reloadControls", &ClientPrefs::reloadControls);
  c.staticMethod("copyKey", [](Args a) -> Dynamic {
    // A call without arguments is given a null value in place of the missing one, so the argument
    // list is never read past its end; `getGameplaySetting` below does the same for its two.
    return toDynamic(ClientPrefs::copyKey(a.empty() ? Dynamic() : a[0]));
  });
  c.staticMethod("getGameplaySetting", [](Args a) -> Dynamic {
    return ClientPrefs::getGameplaySetting(a.empty() ? "" : a[0].toString(), a.size() > 1 ? a[1] : Dynamic());
  });
}

#include "source/core/ClientPrefs.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

bool ClientPrefs::downScroll = false;
bool ClientPrefs::middleScroll = false;
bool ClientPrefs::filtersEnabled = true;
bool ClientPrefs::showFPS = true;
bool ClientPrefs::flashing = true;
bool ClientPrefs::globalAntialiasing = true;
bool ClientPrefs::noteSplashes = true;
bool ClientPrefs::lowQuality = false;
int32_t ClientPrefs::framerate = 60;
bool ClientPrefs::cursing = true;
bool ClientPrefs::violence = true;
bool ClientPrefs::camZooms = true;
bool ClientPrefs::hideHud = false;
int32_t ClientPrefs::noteOffset = 0;
Dynamic ClientPrefs::arrowHSV;
bool ClientPrefs::imagesPersist = false;
bool ClientPrefs::ghostTapping = true;
std::string ClientPrefs::timeBarType = "Time Left";
bool ClientPrefs::scoreZoom = true;
bool ClientPrefs::noReset = false;
double ClientPrefs::healthBarAlpha = 1;
bool ClientPrefs::controllerMode = false;
double ClientPrefs::hitsoundVolume = 0;
std::string ClientPrefs::pauseMusic = "Quenlow";
Dynamic ClientPrefs::gameplaySettings;
Dynamic ClientPrefs::comboOffset;
int32_t ClientPrefs::ratingOffset = 0;
int32_t ClientPrefs::sickWindow = 45;
int32_t ClientPrefs::goodWindow = 90;
int32_t ClientPrefs::badWindow = 135;
double ClientPrefs::safeFrames = 10;
Dynamic ClientPrefs::keyBinds;
Dynamic ClientPrefs::defaultKeys;

namespace {

constexpr int32_t kNoKey = -1;
constexpr int32_t kMaxKeyCode = 511;

struct Binding {
  const char* control;
  int32_t first, second;
};
constexpr Binding kBindings[] = {
    {"note_left", 65, 37},   {"note_down", 83, 40},    {"note_up", 87, 38},        {"note_right", 68, 39},
    {"ui_left", 65, 37},     {"ui_down", 83, 40},      {"ui_up", 87, 38},          {"ui_right", 68, 39},
    {"accept", 32, 13},      {"back", 8, 27},          {"pause", 13, 27},          {"reset", 82, kNoKey},
    {"volume_mute", 48, kNoKey}, {"volume_up", 107, 187}, {"volume_down", 109, 189}, {"debug_1", 55, kNoKey},
    {"debug_2", 56, kNoKey},
};

void refuse(const std::string& key, const Dynamic& value, const char* expected) {
  std::string shown = value.toString();
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  BT_TRACE("ClientPrefs: the saved \"" + key + "\" (" + shown + ") is not " + expected + "; keeping the current value");
}

// A whole number in [min, max], a stored fraction truncated toward zero.
std::optional<int32_t> wholeNumber(const Dynamic& v, double min, double max) {
  if (!v.isNumber()) return std::nullopt;
  const double d = std::trunc(v.asNumber());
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
  if (!v.isArray() || v.length() != count) return std::nullopt;
  Dynamic out = Dynamic::array();
  for (int32_t i = 0; i < count; ++i) {
    std::optional<int32_t> n = wholeNumber(v.at(i), min, max);
    if (!n) return std::nullopt;
    out.push(Dynamic(*n));
  }
  return out;
}

bool isKeyed(const Dynamic& v) { return v.isRecord() || v.stringMapBox(); }

// The saved settings of one kind: the key, how a stored value is checked and
// applied; a false answer leaves the field as it was.
struct Setting {
  const char* key;
  const char* expected;
  std::function<bool(const Dynamic&)> apply;
};

std::function<bool(const Dynamic&)> boolField(bool& field) {
  return [&field](const Dynamic& v) {
    if (!v.isBool()) return false;
    field = v.boolValue();
    return true;
  };
}
std::function<bool(const Dynamic&)> intField(int32_t& field, double min, double max) {
  return [&field, min, max](const Dynamic& v) {
    std::optional<int32_t> n = wholeNumber(v, min, max);
    if (n) field = *n;
    return n.has_value();
  };
}
std::function<bool(const Dynamic&)> numberField(double& field, double min, double max) {
  return [&field, min, max](const Dynamic& v) {
    std::optional<double> n = number(v, min, max);
    if (n) field = *n;
    return n.has_value();
  };
}

// A setting whose stored value is checked as a whole: `check` gives a new
// value of the right shape, or none.
using Check = std::optional<Dynamic> (*)(const Dynamic&);
std::function<bool(const Dynamic&)> checkedField(Dynamic& field, Check check) {
  return [&field, check](const Dynamic& v) {
    std::optional<Dynamic> checked = check(v);
    if (checked) field = *checked;
    return checked.has_value();
  };
}

constexpr const char* kHSVExpected = "four lists of hue, saturation and brightness";
constexpr const char* kComboOffsetExpected = "a list of four whole numbers";
constexpr const char* kModifiersExpected = "a map of gameplay modifiers, each of its kind and range";
constexpr const char* kBindingsExpected = "a map of the game's controls to lists of two key codes";

std::optional<Dynamic> checkedHSV(const Dynamic& v) {
  if (!v.isArray() || v.length() != 4) return std::nullopt;
  Dynamic rows = Dynamic::array();
  for (int32_t i = 0; i < 4; ++i) {
    std::optional<Dynamic> row = intList(v.at(i), 3, -360, 360);
    if (!row) return std::nullopt;
    rows.push(*row);
  }
  return rows;
}

std::optional<Dynamic> checkedComboOffset(const Dynamic& v) { return intList(v, 4, -100000, 100000); }

bool acceptModifier(const std::string& key, const Dynamic& value);

std::optional<Dynamic> checkedModifiers(const Dynamic& v) {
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
  if (isKeyed(current))
    for (const std::string& control : current.keys())
      if (std::optional<Dynamic> keys = intList(current.get(control), 2, kNoKey, kMaxKeyCode)) map.set(control, *keys);
  for (const std::string& control : v.keys()) {
    std::optional<Dynamic> keys = intList(v.get(control), 2, kNoKey, kMaxKeyCode);
    if (!controls.has(control) || !keys) return std::nullopt;
    map.set(control, *keys);
  }
  return map;
}

[[noreturn]] void refuseByName(const char* key, const char* expected, const Dynamic& v) {
  throw Error(std::string("Invalid value for ClientPrefs.") + key + ": expected " + expected + ", got " +
              Reflect::valueTypeName(v));
}

Dynamic checkedByName(const char* key, const char* expected, Check check, const Dynamic& v) {
  std::optional<Dynamic> checked = check(v);
  if (!checked) refuseByName(key, expected, v);
  return *checked;
}

std::function<bool(const Dynamic&)> textField(std::string& field) {
  return [&field](const Dynamic& v) {
    if (!v.isString() || v.asString().size() > 256) return false;
    field = v.asString();
    return true;
  };
}

// A stored gameplay modifier of a known key keeps the default's kind and a
// sensible range; a key the defaults lack is taken when it is a plain value.
bool acceptModifier(const std::string& key, const Dynamic& value) {
  const Dynamic builtIn = ClientPrefs::builtInGameplaySettings().get(key);
  if (builtIn.isBool()) return value.isBool();
  if (key == "scrolltype")
    return value.isString() && (value.asString() == "multiplicative" || value.asString() == "constant");
  if (builtIn.isNumber()) return number(value, key == "healthgain" || key == "healthloss" ? 0 : 0.05, 10).has_value();
  if (!builtIn.isNull()) return false;
  return value.isBool() || (value.isNumber() && std::isfinite(value.asNumber())) ||
         (value.isString() && value.asString().size() <= 256);
}

Ref<FlxSave> controlsSave() {
  Ref<FlxSave> save = make<FlxSave>();
  save->bind(std::string("controls_v2"));
  return save;
}

}  // namespace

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

void ClientPrefs::initClass() {
  muteKeys = {48};
  volumeDownKeys = {109, 189};
  volumeUpKeys = {107, 187};
  downScroll = false;
  middleScroll = false;
  filtersEnabled = true;
  showFPS = true;
  flashing = true;
  globalAntialiasing = true;
  noteSplashes = true;
  lowQuality = false;
  framerate = 60;
  cursing = true;
  violence = true;
  camZooms = true;
  hideHud = false;
  noteOffset = 0;
  arrowHSV = Dynamic::array();
  for (int i = 0; i < 4; ++i) arrowHSV.push(Dynamic::array({Dynamic(0), Dynamic(0), Dynamic(0)}));
  imagesPersist = false;
  ghostTapping = true;
  timeBarType = "Time Left";
  scoreZoom = true;
  noReset = false;
  healthBarAlpha = 1;
  controllerMode = false;
  hitsoundVolume = 0;
  pauseMusic = "Quenlow";
  gameplaySettings = builtInGameplaySettings();
  comboOffset = Dynamic::array({Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0)});
  ratingOffset = 0;
  sickWindow = 45;
  goodWindow = 90;
  badWindow = 135;
  safeFrames = 10;
  keyBinds = builtInKeyBinds();
  defaultKeys = Dynamic();
}

void ClientPrefs::shutdownClass() {
  initClass();
  arrowHSV = Dynamic();
  gameplaySettings = Dynamic();
  comboOffset = Dynamic();
  keyBinds = Dynamic();
}

void ClientPrefs::loadPrefs() {
  const Dynamic data = FlxG::save ? FlxG::save->data : Dynamic();
  if (isKeyed(data)) {
    const Setting settings[] = {
        {"downScroll", "true or false", boolField(downScroll)},
        {"middleScroll", "true or false", boolField(middleScroll)},
        {"filtersEnabled", "true or false", boolField(filtersEnabled)},
        {"showFPS", "true or false",
         [](const Dynamic& v) {
           if (!v.isBool()) return false;
           showFPS = v.boolValue();
           if (showFPSHook) showFPSHook(showFPS);
           return true;
         }},
        {"flashing", "true or false", boolField(flashing)},
        {"globalAntialiasing", "true or false", boolField(globalAntialiasing)},
        {"noteSplashes", "true or false", boolField(noteSplashes)},
        {"lowQuality", "true or false", boolField(lowQuality)},
        {"framerate", "a frame rate from 30 to 1000",
         [](const Dynamic& v) {
           std::optional<int32_t> n = wholeNumber(v, kMinFramerate, kMaxFramerate);
           if (!n) return false;
           framerate = *n;
           applyFramerate(framerate);
           return true;
         }},
        {"camZooms", "true or false", boolField(camZooms)},
        {"hideHud", "true or false", boolField(hideHud)},
        {"noteOffset", "a whole number of milliseconds from -10000 to 10000",
         intField(noteOffset, -kMaxNoteOffset, kMaxNoteOffset)},
        {"arrowHSV", kHSVExpected, checkedField(arrowHSV, &checkedHSV)},
        {"ghostTapping", "true or false", boolField(ghostTapping)},
        {"timeBarType", "a text", textField(timeBarType)},
        {"scoreZoom", "true or false", boolField(scoreZoom)},
        {"noReset", "true or false", boolField(noReset)},
        {"healthBarAlpha", "a number from 0 to 1", numberField(healthBarAlpha, 0, 1)},
        {"comboOffset", kComboOffsetExpected, checkedField(comboOffset, &checkedComboOffset)},
        {"ratingOffset", "a whole number of milliseconds from -1000 to 1000",
         intField(ratingOffset, -kMaxRatingOffset, kMaxRatingOffset)},
        {"sickWindow", "a whole number of milliseconds from 1 to 1000",
         intField(sickWindow, kMinHitWindow, kMaxHitWindow)},
        {"goodWindow", "a whole number of milliseconds from 1 to 1000",
         intField(goodWindow, kMinHitWindow, kMaxHitWindow)},
        {"badWindow", "a whole number of milliseconds from 1 to 1000",
         intField(badWindow, kMinHitWindow, kMaxHitWindow)},
        {"safeFrames", "a number from 1 to 60", numberField(safeFrames, kMinSafeFrames, kMaxSafeFrames)},
        {"controllerMode", "true or false", boolField(controllerMode)},
        {"hitsoundVolume", "a number from 0 to 1", numberField(hitsoundVolume, 0, 1)},
        {"pauseMusic", "a text", textField(pauseMusic)},
    };
    for (const Setting& s : settings) {
      const Dynamic v = data.get(s.key);
      if (v.isNull()) continue;
      if (!s.apply(v)) refuse(s.key, v, s.expected);
    }

    const Dynamic modifiers = data.get("gameplaySettings");
    if (isKeyed(modifiers)) {
      for (const std::string& key : modifiers.keys()) {
        const Dynamic v = modifiers.get(key);
        if (acceptModifier(key, v)) gameplaySettings.set(key, v);
        else refuse("gameplaySettings." + key, v, "a value of that modifier's kind and range");
      }
    } else if (!modifiers.isNull()) {
      refuse("gameplaySettings", modifiers, "a map of gameplay modifiers");
    }

    const Dynamic volume = data.get("volume");
    if (!volume.isNull()) {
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
    data.set("downScroll", downScroll);
    data.set("middleScroll", middleScroll);
    data.set("filtersEnabled", filtersEnabled);
    data.set("showFPS", showFPS);
    data.set("flashing", flashing);
    data.set("globalAntialiasing", globalAntialiasing);
    data.set("noteSplashes", noteSplashes);
    data.set("lowQuality", lowQuality);
    data.set("framerate", framerate);
    data.set("camZooms", camZooms);
    data.set("noteOffset", noteOffset);
    data.set("hideHud", hideHud);
    data.set("arrowHSV", arrowHSV);
    data.set("imagesPersist", imagesPersist);
    data.set("ghostTapping", ghostTapping);
    data.set("timeBarType", timeBarType);
    data.set("scoreZoom", scoreZoom);
    data.set("noReset", noReset);
    data.set("healthBarAlpha", healthBarAlpha);
    data.set("comboOffset", comboOffset);
    if (writeAchievementsHook) writeAchievementsHook(data);
    data.set("ratingOffset", ratingOffset);
    data.set("sickWindow", sickWindow);
    data.set("goodWindow", goodWindow);
    data.set("badWindow", badWindow);
    data.set("safeFrames", safeFrames);
    data.set("gameplaySettings", gameplaySettings);
    data.set("controllerMode", controllerMode);
    data.set("hitsoundVolume", hitsoundVolume);
    data.set("pauseMusic", pauseMusic);
    FlxG::save->flush();
  } else {
    BT_TRACE("ClientPrefs: the main save is not bound; the settings are not saved");
  }
  Ref<FlxSave> save = controlsSave();
  if (isKeyed(save->data)) {
    save->data.set("customControls", keyBinds);
    save->flush();
  }
}

void ClientPrefs::applyFramerate(int32_t rate) {
  if (rate > FlxG::get_drawFramerate()) {
    FlxG::set_updateFramerate(rate);
    FlxG::set_drawFramerate(rate);
  } else {
    FlxG::set_drawFramerate(rate);
    FlxG::set_updateFramerate(rate);
  }
}

void ClientPrefs::loadDefaultKeys() {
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

Dynamic ClientPrefs::getGameplaySetting(std::string_view name, const Dynamic& defaultValue) {
  if (isKeyed(gameplaySettings) && gameplaySettings.has(name)) return gameplaySettings.get(name);
  return defaultValue;
}

BT_REFLECT(ClientPrefs, "ClientPrefs") {
  c.scriptable();
  c.staticField("downScroll", &ClientPrefs::downScroll);
  c.staticField("middleScroll", &ClientPrefs::middleScroll);
  c.staticField("filtersEnabled", &ClientPrefs::filtersEnabled);
  c.staticField("showFPS", &ClientPrefs::showFPS);
  c.staticField("flashing", &ClientPrefs::flashing);
  c.staticField("globalAntialiasing", &ClientPrefs::globalAntialiasing);
  c.staticField("noteSplashes", &ClientPrefs::noteSplashes);
  c.staticField("lowQuality", &ClientPrefs::lowQuality);
  c.staticField("framerate", &ClientPrefs::framerate).range(kMinFramerate, kMaxFramerate);
  c.staticField("cursing", &ClientPrefs::cursing);
  c.staticField("violence", &ClientPrefs::violence);
  c.staticField("camZooms", &ClientPrefs::camZooms);
  c.staticField("hideHud", &ClientPrefs::hideHud);
  c.staticField("noteOffset", &ClientPrefs::noteOffset).range(-kMaxNoteOffset, kMaxNoteOffset);
  c.staticProperty(
      "arrowHSV", [] { return ClientPrefs::arrowHSV; },
      [](const Dynamic& v) { ClientPrefs::arrowHSV = checkedByName("arrowHSV", kHSVExpected, &checkedHSV, v); });
  c.staticField("imagesPersist", &ClientPrefs::imagesPersist);
  c.staticField("ghostTapping", &ClientPrefs::ghostTapping);
  c.staticField("timeBarType", &ClientPrefs::timeBarType);
  c.staticField("scoreZoom", &ClientPrefs::scoreZoom);
  c.staticField("noReset", &ClientPrefs::noReset);
  c.staticField("healthBarAlpha", &ClientPrefs::healthBarAlpha).range(0, 1);
  c.staticField("controllerMode", &ClientPrefs::controllerMode);
  c.staticField("hitsoundVolume", &ClientPrefs::hitsoundVolume).range(0, 1);
  c.staticField("pauseMusic", &ClientPrefs::pauseMusic);
  c.staticProperty(
      "gameplaySettings", [] { return ClientPrefs::gameplaySettings; },
      [](const Dynamic& v) {
        ClientPrefs::gameplaySettings = checkedByName("gameplaySettings", kModifiersExpected, &checkedModifiers, v);
      });
  c.staticProperty(
      "comboOffset", [] { return ClientPrefs::comboOffset; },
      [](const Dynamic& v) {
        ClientPrefs::comboOffset = checkedByName("comboOffset", kComboOffsetExpected, &checkedComboOffset, v);
      });
  c.staticField("ratingOffset", &ClientPrefs::ratingOffset).range(-kMaxRatingOffset, kMaxRatingOffset);
  c.staticField("sickWindow", &ClientPrefs::sickWindow).range(kMinHitWindow, kMaxHitWindow);
  c.staticField("goodWindow", &ClientPrefs::goodWindow).range(kMinHitWindow, kMaxHitWindow);
  c.staticField("badWindow", &ClientPrefs::badWindow).range(kMinHitWindow, kMaxHitWindow);
  c.staticField("safeFrames", &ClientPrefs::safeFrames).range(kMinSafeFrames, kMaxSafeFrames);
  // Bindings by name: the game's controls only, two key codes each; the
  // controls a written map leaves out keep their keys.
  c.staticProperty(
      "keyBinds", [] { return ClientPrefs::keyBinds; },
      [](const Dynamic& v) {
        std::optional<Dynamic> keys = checkedBindings(v, ClientPrefs::keyBinds);
        if (!keys) refuseByName("keyBinds", kBindingsExpected, v);
        ClientPrefs::keyBinds = *keys;
      });
  c.staticProperty(
      "defaultKeys", [] { return ClientPrefs::defaultKeys; },
      [](const Dynamic& v) {
        if (v.isNull()) {
          ClientPrefs::defaultKeys = Dynamic();
          return;
        }
        std::optional<Dynamic> keys = checkedBindings(v, ClientPrefs::defaultKeys);
        if (!keys) refuseByName("defaultKeys", kBindingsExpected, v);
        ClientPrefs::defaultKeys = *keys;
      });
  c.staticMethod("loadPrefs", &ClientPrefs::loadPrefs);
  c.staticMethod("saveSettings", &ClientPrefs::saveSettings);
  c.staticMethod("loadDefaultKeys", &ClientPrefs::loadDefaultKeys);
  c.staticMethod("reloadControls", &ClientPrefs::reloadControls);
  c.staticMethod("copyKey", [](Args a) -> Dynamic {
    return toDynamic(ClientPrefs::copyKey(a.empty() ? Dynamic() : a[0]));
  });
  c.staticMethod("getGameplaySetting", [](Args a) -> Dynamic {
    return ClientPrefs::getGameplaySetting(a.empty() ? "" : a[0].toString(), a.size() > 1 ? a[1] : Dynamic());
  });
}

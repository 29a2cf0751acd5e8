#pragma once
// The user's settings and saved key bindings: static fields with built-in
// defaults, saved in the main save ("tavrel", `FlxG.save`) under their own
// field names, the bindings in the save "controls_v2" under
// "customControls". Options pages and scripts reach every field by its name.
// Each setting is declared once, in one table (`settings()`), which reset,
// load, save, the by-name binding and the options rows all read.
//
// A save is untrusted: `loadPrefs` applies a stored value only when it has
// the field's type and lies in the field's range (a frame rate of 0 or a
// list of the wrong length never reaches a field); anything else gives the
// field its default and writes one diagnostic line naming the key. A saved
// binding that is damaged keeps the control's current keys.
//
// The lists and maps (`arrowHSV`, `comboOffset`, `gameplaySettings`,
// `keyBinds`, `defaultKeys`) are dynamic values shared by reference, as the
// options pages and scripts edit them in place.
//
// Everything here is static and main-thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

// One setting as the table declares it: its name (the field's, its save key
// and its key by name), how it is stored and checked, its default, and where
// it is saved. Reset, load, save, the by-name binding and the options rows
// all read it.
struct ClientPrefsSetting {
  // What the field holds: a flag, a whole number or a number in [min, max],
  // a text (at most 256 bytes when loaded), or a checked dynamic value.
  enum class Kind { flag, whole, number, text, value };
  // Where it lives between runs: read from and written to the main save,
  // written there only, merged entry by entry over its default on load,
  // in the controls save ("customControls"), or nowhere.
  enum class Store { main, mainWriteOnly, mainMerged, controls, never };
  // A stored or written dynamic value of the right shape, as a new value;
  // none when it has another. `current` is the field's value as it stands.
  using Check = std::optional<Dynamic> (*)(const Dynamic& value, const Dynamic& current);

  std::string_view name;
  Kind kind;
  Store store;
  std::variant<bool*, int32_t*, double*, std::string*, Dynamic*> field;
  // The default: a flag, whole number, number or text as itself; a dynamic
  // value from a function that makes a new one each time.
  std::variant<bool, int32_t, double, const char*, Dynamic (*)()> defaultOf;
  double min = 0, max = 0;  // whole and number kinds
  Check check = nullptr;    // value kind
  const char* expected = nullptr;  // value kind: what a diagnostic says it should be
  // Runs after a loaded value was taken (the frame-rate counter, the engine's rates).
  void (*afterLoad)() = nullptr;

  // The field's value and its default, as dynamic values.
  Dynamic value() const;
  Dynamic defaultValue() const;
  // The field takes its default.
  void reset() const;
  // What a diagnostic says a stored value must be ("true or false", ...).
  std::string expectedText() const;
  // A value read from a save or written by name, checked against the kind
  // and range; none when the field cannot take it.
  std::optional<Dynamic> accepted(const Dynamic& stored) const;
  // Takes a value that `accepted` gave.
  void assign(const Dynamic& value) const;
};

class ClientPrefs : public Object {
  BT_CLASS(ClientPrefs, Object)

 public:
  // Every field to its default (program start, tests).
  static void initClass();
  // Every setting of the table, in the order the main save is written.
  static std::span<const ClientPrefsSetting> settings();
  // The setting of a field name; null for a name the table lacks.
  static const ClientPrefsSetting* setting(std::string_view name);
  static void shutdownClass();

  // The settings' storage. Their defaults, ranges, save keys and by-name
  // binding are declared once each, in the table of ClientPrefs.cpp (see
  // `settings()`); a field is also reached by name under its own name. The
  // flags, numbers and texts hold their defaults from the program's start,
  // the lists and maps are null until `initClass`.
  static bool downScroll;
  static bool middleScroll;
  static bool filtersEnabled;
  static bool showFPS;
  static bool flashing;
  static bool globalAntialiasing;
  static bool noteSplashes;
  static bool lowQuality;
  static int32_t framerate;
  static bool cursing;
  static bool violence;
  static bool camZooms;
  static bool hideHud;
  static int32_t noteOffset;
  static Dynamic arrowHSV;  // 4 lists of 3 integers (hue, saturation, brightness)
  static bool imagesPersist;
  static bool ghostTapping;
  static std::string timeBarType;
  static bool scoreZoom;
  static bool noReset;
  static double healthBarAlpha;
  static bool controllerMode;
  static double hitsoundVolume;
  static std::string pauseMusic;
  static Dynamic gameplaySettings;  // string map
  static Dynamic comboOffset;       // 4 integers
  static int32_t ratingOffset;
  static int32_t sickWindow;
  static int32_t goodWindow;
  static int32_t badWindow;
  static double safeFrames;
  static Dynamic keyBinds;     // string map: control -> list of 2 key codes (-1: none)
  static Dynamic defaultKeys;  // like keyBinds; null until loadDefaultKeys

  // Ranges the table declares that other classes also use.
  static constexpr int32_t kMinFramerate = 30;
  static constexpr int32_t kMaxFramerate = 1000;
  static constexpr int32_t kMaxNoteOffset = 10000;    // ms either way
  static constexpr int32_t kMaxRatingOffset = 1000;   // ms either way
  static constexpr int32_t kMinHitWindow = 1, kMaxHitWindow = 1000;  // ms
  static constexpr double kMinSafeFrames = 1, kMaxSafeFrames = 60;

  // Reads the settings from the main save, then the bindings from
  // "controls_v2", then applies the bindings (`reloadControls`).
  static void loadPrefs();
  // Writes the settings to the main save and flushes it, then the bindings.
  static void saveSettings();
  // `defaultKeys` becomes a copy of `keyBinds` (its lists copied too, so an
  // edit of a binding never changes the defaults).
  static void loadDefaultKeys();
  // Applies `keyBinds` to the first player's controls (scheme Solo, earlier
  // keys dropped) and to the volume keys of the sound front end.
  static void reloadControls();
  // Runs the engine at `rate` updates and draws a second at once: raising
  // it sets the update rate first, lowering it the draw rate, so a step is
  // never longer than a drawn frame in between.
  static void applyFramerate(int32_t rate);
  // The keys without their -1 (no key) entries, in order.
  static std::vector<int32_t> copyKey(const Dynamic& keys);
  static Dynamic getGameplaySetting(std::string_view name, const Dynamic& defaultValue);

  // The built-in bindings, as a new map.
  static Dynamic builtInKeyBinds();
  // The built-in gameplay modifiers, as a new map.
  static Dynamic builtInGameplaySettings();

  // The volume keys the bindings give (mute, down, up), which the title
  // screen's by-name lists read and write.
  static std::vector<int32_t> muteKeys;
  static std::vector<int32_t> volumeDownKeys;
  static std::vector<int32_t> volumeUpKeys;

  // What the settings do to the classes above them goes through these: the
  // class that answers sets its hook in its own set-up and clears it in its
  // tear-down, so the settings know none of them (null: nobody answers).
  // The frame-rate counter is shown or hidden as `showFPS` loads.
  static void (*showFPSHook)(bool shown);
  // The main save takes the achievements' keys beside the settings.
  static void (*writeAchievementsHook)(Dynamic& data);
  // Player one's controls take the bindings (scheme Solo, earlier keys dropped).
  static void (*applyBindingsHook)();
};

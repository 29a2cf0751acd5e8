/*
 * Checks how settings travel between ClientPrefs's static fields, the main save, the separate
 * controls_v2 save and access by name through Reflect. The earlier tests spell out single settings
 * and their expected values; the later ones loop over ClientPrefs::settings() and take the kind,
 * range, default and store from each entry, with otherValue supplying a value that differs from
 * the default. A round trip changes fields, calls saveSettings, resets with initClass, replaces
 * FlxG::save through reopen and then calls loadPrefs, so that nothing left in memory can pass for
 * a loaded value. The fixture binds the main save first, because many tests write into its data
 * directly. A TraceCapture has to exist before the load whose messages it is asked about.
 */
#include "source/core/ClientPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/util/FlxSave.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "source/data/Achievements.h"
#include "source/input/Controls.h"
#include "source/input/PlayerSettings.h"
#include "source/menus/MainMenuState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Every saved setting with a value other than its default, as the save's
// text format would bring it back.
struct Stored {
  // The entry's name in the save, which is also looked for, in quotes, in the message about a
  // refused value.
  const char* key;
  Dynamic value;
};

// A value of `setting` that the setting takes and that is not its default:
// a flag turned over, the far end of a range, a longer text, a list or map
// with its first number changed.
Dynamic otherValue(const ClientPrefsSetting& setting) {
  using Kind = ClientPrefsSetting::Kind;
  // The result is built from the declared default and never from the current value, so a later
  // call for the same setting gives the same value again. The tests rely on this when they compare
  // after a load.
  const Dynamic d = setting.defaultValue();
  switch (setting.kind) {
    case Kind::flag: return Dynamic(!d.boolValue());
    // Takes max unless the default already sits there, then min: with a range of 0 to 1, a default
    // of 0 gives 1 and a default of 1 gives 0. The comparison is done on plain numbers, and the
    // cast brings the result back to a whole one.
    case Kind::whole: return Dynamic(static_cast<int32_t>(d.asNumber() == setting.max ? setting.min : setting.max));
    case Kind::number: return Dynamic(d.asNumber() == setting.max ? setting.min : setting.max);
    case Kind::text: return Dynamic(d.asString() + " (changed)");
    // Lists, maps and null defaults have no range to choose from and are handled after the switch.
    case Kind::value: break;
  }
  // A null default holds no number to change, so the built-in key bindings serve as the different
  // value.
  if (d.isNull()) return ClientPrefs::builtInKeyBinds();
  // The trip through JSON text gives a deep copy. Lists and maps are shared between Dynamic
  // values, so changing `d` in place could also change the default that the tests compare with.
  Dynamic copy = Json::parse(Json::stringify(d));
  // The first number of the list or map, however deep, becomes 7.
  std::function<bool(Dynamic&)> change = [&](Dynamic& v) {
    // A depth-first search that ends at the first number: true means one was replaced, and each
    // level passes that up without looking further. The list [0,0,0,0] becomes [7,0,0,0].
    if (v.isNumber()) {
      v = Dynamic(7);
      return true;
    }
    if (v.isArray()) {
      for (int32_t i = 0; i < v.length(); ++i) {
        Dynamic item = v.at(i);
        if (change(item)) {
          // `item` is a local value. If it was itself a number, the 7 is only in that local, so it
          // has to be stored back into the list.
          v.setAt(i, item);
          return true;
        }
      }
    }
    // For a list the loop gets no keys, since its items were already searched above; only other
    // values are walked by key.
    for (const std::string& key : v.isArray() ? std::vector<std::string>{} : v.keys()) {
      Dynamic item = v.get(key);
      if (change(item)) {
        v.set(key, item);
        return true;
      }
    }
    // No number here or deeper, so the caller goes on with its next item. At the top level the
    // copy would come back unchanged.
    return false;
  };
  change(copy);
  return copy;
}

// Settings are compared as JSON text, so flags, numbers, lists and maps are all judged by content
// with one kind of check, and a failure prints readable values.
std::string shown(const Dynamic& v) { return Json::stringify(v); }

class ClientPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a main save
    // that is not bound.
    ASSERT_TRUE(FlxG::save->bind(std::string("tavrel")));
  }
  // A fresh main save read back from its file, as the next start sees it.
  void reopen() {
    // Dropping the old object drops its data in memory, so what is loaded next comes from the
    // file. The ASSERT below leaves only this helper when it fails; the calling test still goes
    // on.
    FlxG::save = make<FlxSave>();
    ASSERT_TRUE(FlxG::save->bind(std::string("tavrel")));
  }
  // Builds a dynamic list of whole numbers, the form of the stored key pairs and offsets. In a key
  // pair -1 stands for an empty slot.
  static Dynamic ints(std::initializer_list<int32_t> values) {
    Dynamic list = Dynamic::array();
    for (int32_t v : values) list.push(Dynamic(v));
    return list;
  }
  // As a member it is built before SetUp and destroyed after the test body, so it is in place for
  // every bind and flush of a test.
  GameFolder folder;
};

TEST_F(ClientPrefsTest, AnEmptySaveLeavesEveryDefault) {
  // The save is bound but nothing was put in it, so each value below has to come from the
  // defaults.
  ClientPrefs::loadPrefs();
  EXPECT_FALSE(ClientPrefs::downScroll);
  EXPECT_TRUE(ClientPrefs::showFPS);
  EXPECT_EQ(ClientPrefs::framerate, 60);
  EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
  EXPECT_EQ(ClientPrefs::pauseMusic, "Quenlow");
  EXPECT_EQ(ClientPrefs::sickWindow, 45);
  EXPECT_EQ(ClientPrefs::goodWindow, 90);
  EXPECT_EQ(ClientPrefs::badWindow, 135);
  EXPECT_EQ(ClientPrefs::safeFrames, 10);
  EXPECT_EQ(ClientPrefs::arrowHSV.length(), 4);
  EXPECT_EQ(ClientPrefs::arrowHSV.at(3).toString(), "[0,0,0]");
  EXPECT_EQ(ClientPrefs::comboOffset.toString(), "[0,0,0,0]");
  // The keys are compared as an ordered list, so this fixes the order of the entries as well as
  // their names.
  EXPECT_EQ(ClientPrefs::gameplaySettings.keys(),
            (std::vector<std::string>{"scrollspeed", "scrolltype", "songspeed", "healthgain", "healthloss",
                                      "instakill", "practice", "botplay", "opponentplay"}));
  // The built-in bindings, from the table of the game's controls.
  const std::pair<const char*, const char*> bindings[] = {
      {"note_left", "[65,37]"}, {"note_down", "[83,40]"}, {"note_up", "[87,38]"}, {"note_right", "[68,39]"},
      {"ui_left", "[65,37]"},   {"ui_down", "[83,40]"},   {"ui_up", "[87,38]"},   {"ui_right", "[68,39]"},
      {"accept", "[32,13]"},    {"back", "[8,27]"},       {"pause", "[13,27]"},   {"reset", "[82,-1]"},
      {"volume_mute", "[48,-1]"}, {"volume_up", "[107,187]"}, {"volume_down", "[109,189]"},
      {"debug_1", "[55,-1]"},   {"debug_2", "[56,-1]"}};
  // The loop goes over the expected table and could not notice an extra control in keyBinds; the
  // count does.
  ASSERT_EQ(ClientPrefs::keyBinds.keys().size(), std::size(bindings));
  for (const auto& [control, keys] : bindings) EXPECT_EQ(ClientPrefs::keyBinds.get(control).toString(), keys) << control;
}

TEST_F(ClientPrefsTest, EverySettingIsSavedUnderItsNameAndLoadedBack) {
  // The values are chosen to differ from the defaults, such as 144 against 60 or -25 against 0, so
  // a setting lost on the way shows up as its default after the reload.
  ClientPrefs::downScroll = true;
  ClientPrefs::middleScroll = true;
  ClientPrefs::filtersEnabled = false;
  ClientPrefs::showFPS = false;
  ClientPrefs::flashing = false;
  ClientPrefs::globalAntialiasing = false;
  ClientPrefs::noteSplashes = false;
  ClientPrefs::lowQuality = true;
  ClientPrefs::framerate = 144;
  ClientPrefs::camZooms = false;
  ClientPrefs::hideHud = true;
  ClientPrefs::noteOffset = -25;
  // Changes a number inside a nested list in place instead of assigning a new list; the save has
  // to pick up such edits too.
  ClientPrefs::arrowHSV.at(1).setAt(0, Dynamic(-40));
  ClientPrefs::imagesPersist = true;
  ClientPrefs::ghostTapping = false;
  ClientPrefs::timeBarType = "Song Name";
  ClientPrefs::scoreZoom = false;
  ClientPrefs::noReset = true;
  ClientPrefs::healthBarAlpha = 0.5;
  ClientPrefs::controllerMode = true;
  ClientPrefs::hitsoundVolume = 0.25;
  ClientPrefs::pauseMusic = "Tea Time";
  ClientPrefs::gameplaySettings.set("botplay", Dynamic(true));
  ClientPrefs::comboOffset.setAt(2, Dynamic(12));
  ClientPrefs::ratingOffset = 7;
  ClientPrefs::sickWindow = 40;
  ClientPrefs::goodWindow = 80;
  ClientPrefs::badWindow = 120;
  ClientPrefs::safeFrames = 8.5;
  ClientPrefs::cursing = false;
  // Bindings go to the controls_v2 save, so keyBinds is not among the main save's keys below and
  // is checked only after the load.
  ClientPrefs::keyBinds.set("note_left", ints({74, -1}));
  // The achievements belong to another class, yet saveSettings writes them into the main save with
  // the preferences.
  Achievements::achievementsMap.set("hype", Dynamic(true));
  ClientPrefs::saveSettings();

  // Written under the fields' own names; the two content flags never are.
  const Dynamic data = FlxG::save->data;
  // Only the presence of the keys is checked here, on the data still in memory; most of the values
  // are compared after the reload.
  for (const char* key : {"downScroll", "middleScroll", "filtersEnabled", "showFPS", "flashing", "globalAntialiasing",
                          "noteSplashes", "lowQuality", "framerate", "camZooms", "noteOffset", "hideHud", "arrowHSV",
                          "imagesPersist", "ghostTapping", "timeBarType", "scoreZoom", "noReset", "healthBarAlpha",
                          "comboOffset", "achievementsMap", "henchmenDeath", "ratingOffset", "sickWindow",
                          "goodWindow", "badWindow", "safeFrames", "gameplaySettings", "controllerMode",
                          "hitsoundVolume", "pauseMusic"})
    EXPECT_TRUE(data.has(key)) << key;
  EXPECT_FALSE(data.has("cursing"));
  EXPECT_FALSE(data.has("violence"));

  // The order matters: the fields go back to their defaults, the save is read anew from its file,
  // and only then are the settings loaded. Without the reset, the checks below would pass on
  // values still in memory.
  ClientPrefs::initClass();
  reopen();
  ClientPrefs::loadPrefs();
  EXPECT_TRUE(ClientPrefs::downScroll);
  EXPECT_TRUE(ClientPrefs::middleScroll);
  EXPECT_FALSE(ClientPrefs::filtersEnabled);
  EXPECT_FALSE(ClientPrefs::showFPS);
  EXPECT_FALSE(ClientPrefs::flashing);
  EXPECT_FALSE(ClientPrefs::globalAntialiasing);
  EXPECT_FALSE(ClientPrefs::noteSplashes);
  EXPECT_TRUE(ClientPrefs::lowQuality);
  EXPECT_EQ(ClientPrefs::framerate, 144);
  // The loaded rate has to reach the engine's draw and update rates, not only the field.
  EXPECT_EQ(FlxG::get_drawFramerate(), 144);
  EXPECT_EQ(FlxG::get_updateFramerate(), 144);
  EXPECT_FALSE(ClientPrefs::camZooms);
  EXPECT_TRUE(ClientPrefs::hideHud);
  EXPECT_EQ(ClientPrefs::noteOffset, -25);
  EXPECT_EQ(ClientPrefs::arrowHSV.at(1).toString(), "[-40,0,0]");
  EXPECT_FALSE(ClientPrefs::imagesPersist) << "written, never read back";
  EXPECT_FALSE(ClientPrefs::ghostTapping);
  EXPECT_EQ(ClientPrefs::timeBarType, "Song Name");
  EXPECT_FALSE(ClientPrefs::scoreZoom);
  EXPECT_TRUE(ClientPrefs::noReset);
  EXPECT_EQ(ClientPrefs::healthBarAlpha, 0.5);
  EXPECT_TRUE(ClientPrefs::controllerMode);
  EXPECT_EQ(ClientPrefs::hitsoundVolume, 0.25);
  EXPECT_EQ(ClientPrefs::pauseMusic, "Tea Time");
  // The fallback given is false, so true can only come from the loaded map.
  EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay", Dynamic(false)).asBool());
  // The stored map is merged over the defaults, and botplay is one of the nine default keys, so
  // the count stays at nine.
  EXPECT_EQ(ClientPrefs::gameplaySettings.keys().size(), 9u);
  EXPECT_EQ(ClientPrefs::comboOffset.toString(), "[0,0,12,0]");
  EXPECT_EQ(ClientPrefs::ratingOffset, 7);
  EXPECT_EQ(ClientPrefs::sickWindow, 40);
  EXPECT_EQ(ClientPrefs::goodWindow, 80);
  EXPECT_EQ(ClientPrefs::badWindow, 120);
  EXPECT_EQ(ClientPrefs::safeFrames, 8.5);
  EXPECT_TRUE(ClientPrefs::cursing) << "not saved";
  EXPECT_EQ(ClientPrefs::keyBinds.get("note_left").toString(), "[74,-1]") << "from controls_v2";
  // A control that was not rebound comes back from the same save with its built-in pair.
  EXPECT_EQ(ClientPrefs::keyBinds.get("note_down").toString(), "[83,40]");
}

TEST_F(ClientPrefsTest, DamagedValuesAreRefusedOneByOneAndTheRestApplies) {
  Dynamic& data = FlxG::save->data;
  // The rows cover different kinds of damage: numbers outside their range (0, 7.0, -5), values of
  // the wrong kind, lists of three or two items where four are needed, and NaN, for which both
  // "below the minimum" and "above the maximum" are false.
  const Stored damaged[] = {
      {"framerate", Dynamic(0)},
      {"downScroll", Dynamic(std::string("yes"))},
      {"noteOffset", Dynamic(std::string("12"))},
      {"arrowHSV", ints({1, 2, 3})},
      {"comboOffset", ints({1, 2})},
      {"healthBarAlpha", Dynamic(std::nan(""))},
      {"hitsoundVolume", Dynamic(7.0)},
      {"sickWindow", Dynamic(-5)},
      {"safeFrames", Dynamic(0)},
      {"timeBarType", Dynamic(3)},
      {"gameplaySettings", Dynamic(std::string("fast"))},
  };
  for (const Stored& s : damaged) data.set(s.key, s.value);
  data.set("middleScroll", Dynamic(true));  // a sound value among them
  data.set("ratingOffset", Dynamic(12.9));  // a fraction is truncated

  // Moves the engine to 144 first, so finding 60 after the load shows that the default was passed
  // on and was not simply still there.
  ClientPrefs::applyFramerate(144);
  TraceCapture traces;
  ClientPrefs::loadPrefs();
  // The quotes belong to the search, so a key cannot match as part of a longer name.
  for (const Stored& s : damaged) EXPECT_TRUE(traces.mentions(std::string("\"") + s.key + "\"")) << s.key;
  EXPECT_EQ(ClientPrefs::framerate, 60);
  EXPECT_EQ(FlxG::get_drawFramerate(), 60) << "the default reaches the engine, never the rate of 0";
  EXPECT_FALSE(ClientPrefs::downScroll);
  EXPECT_EQ(ClientPrefs::noteOffset, 0);
  EXPECT_EQ(ClientPrefs::arrowHSV.length(), 4);
  EXPECT_EQ(ClientPrefs::comboOffset.length(), 4);
  EXPECT_EQ(ClientPrefs::healthBarAlpha, 1);
  EXPECT_EQ(ClientPrefs::hitsoundVolume, 0);
  EXPECT_EQ(ClientPrefs::sickWindow, 45);
  EXPECT_EQ(ClientPrefs::safeFrames, 10);
  EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
  EXPECT_EQ(ClientPrefs::gameplaySettings.keys().size(), 9u);
  EXPECT_TRUE(ClientPrefs::middleScroll);
  EXPECT_EQ(ClientPrefs::ratingOffset, 12);
}

TEST_F(ClientPrefsTest, FrameRateChangesOrderTheEngineRatesSoTheBacklogCapFollowsTheNewRate) {
  // The game's backlog cap is 2000 / draw rate - 1 ms, raised to the step
  // length when that is longer. Raising 60 to 144 update rate first leaves
  // 2000 / 144 - 1 = 12.89 ms; the draw rate first would keep the old 16.67 ms
  // step as the cap.
  Ref<FlxGame> game = make<FlxGame>(1280, 720, nullptr, 60, 60, true);
  struct Case {
    int32_t stored;
    double cap;
  };
  // The second case lowers the rate: 2000 / 30 - 1 = 65.67 ms, well above the 33.33 ms step at 30,
  // so the step length does not take over as the cap.
  for (const Case c : {Case{144, 2000.0 / 144 - 1}, Case{30, 2000.0 / 30 - 1}}) {
    // Both rates go back to 60 before each load, so the second case starts from 60 and not from
    // the 144 the first one left.
    FlxG::set_updateFramerate(60);
    FlxG::set_drawFramerate(60);
    FlxG::save->data.set("framerate", Dynamic(c.stored));
    ClientPrefs::loadPrefs();
    EXPECT_EQ(FlxG::get_updateFramerate(), c.stored);
    EXPECT_EQ(FlxG::get_drawFramerate(), c.stored);
    EXPECT_NEAR(game->_maxAccumulation, c.cap, 1e-9) << c.stored;
  }
}

TEST_F(ClientPrefsTest, GameplaySettingsMergeOverTheDefaults) {
  // The entries cover the outcomes of the merge: a fitting value replaces the default, an
  // unfitting one gives way to it, and a key that has no default is kept.
  Dynamic stored = Dynamic::record();
  stored.set("botplay", Dynamic(true));
  stored.set("scrolltype", Dynamic(std::string("sideways")));  // not a scroll type
  stored.set("scrollspeed", Dynamic(2.5));
  stored.set("custom", Dynamic(3));
  FlxG::save->data.set("gameplaySettings", stored);
  ClientPrefs::loadPrefs();
  EXPECT_TRUE(ClientPrefs::gameplaySettings.get("botplay").asBool());
  EXPECT_EQ(ClientPrefs::gameplaySettings.get("scrolltype").asString(), "multiplicative");
  EXPECT_EQ(ClientPrefs::gameplaySettings.get("scrollspeed").asNumber(), 2.5);
  EXPECT_EQ(ClientPrefs::gameplaySettings.get("custom").asInt(), 3);
  EXPECT_EQ(ClientPrefs::gameplaySettings.get("healthgain").asNumber(), 1);
  // songspeed was not stored, but the merge left its default of 1 in the map, so the fallback of 2
  // goes unused. Once the entry is removed, the same call gives 2.
  EXPECT_EQ(ClientPrefs::getGameplaySetting("songspeed", Dynamic(2)).asNumber(), 1);
  ClientPrefs::gameplaySettings.remove("songspeed");
  EXPECT_EQ(ClientPrefs::getGameplaySetting("songspeed", Dynamic(2)).asNumber(), 2);
}

TEST_F(ClientPrefsTest, KeyBindingsAreCopiedAsDefaultsAndReloadedFromTheirOwnSave) {
  // Records the defaults before the edit. If they shared their lists with keyBinds, the edit below
  // would turn the recorded [32,13] into [70,13].
  ClientPrefs::loadDefaultKeys();
  // An edit in place of a binding leaves the recorded defaults alone.
  ClientPrefs::keyBinds.get("accept").setAt(0, Dynamic(70));
  EXPECT_EQ(ClientPrefs::defaultKeys.get("accept").toString(), "[32,13]");
  EXPECT_EQ(ClientPrefs::defaultKeys.keys().size(), 17u);

  // The test fills the controls save through an object of its own. loadPrefs is never handed that
  // object, so the record has to be flushed for the load to find it.
  Ref<FlxSave> controls = make<FlxSave>();
  ASSERT_TRUE(controls->bind(std::string("controls_v2")));
  Dynamic custom = Dynamic::record();
  custom.set("note_left", ints({74, -1}));
  custom.set("note_up", ints({1, 2, 3}));        // not two keys
  custom.set("ui_up", Dynamic(std::string("W")));  // not a list
  custom.set("fly", ints({70, 71}));             // no such control
  // Either slot of a pair may be the empty one, so this pair is accepted as it stands.
  custom.set("volume_up", ints({-1, 100}));
  controls->data.set("customControls", custom);
  ASSERT_TRUE(controls->flush());

  TraceCapture traces;
  // Undoes the edit of accept and puts the built-in pairs back, which are what the refused entries
  // are expected to keep.
  ClientPrefs::initClass();
  ClientPrefs::loadPrefs();
  EXPECT_EQ(ClientPrefs::keyBinds.get("note_left").toString(), "[74,-1]");
  EXPECT_EQ(ClientPrefs::keyBinds.get("note_up").toString(), "[87,38]");
  EXPECT_EQ(ClientPrefs::keyBinds.get("ui_up").toString(), "[87,38]");
  // An unknown control is reported and left out, not added to the bindings.
  EXPECT_FALSE(ClientPrefs::keyBinds.has("fly"));
  EXPECT_TRUE(traces.mentions("note_up"));
  EXPECT_TRUE(traces.mentions("ui_up"));
  EXPECT_TRUE(traces.mentions("fly"));
  EXPECT_EQ(ClientPrefs::keyBinds.get("volume_up").toString(), "[-1,100]");
}

// Loading the settings applies the bindings to the first player's keys,
// saved or not; the first screen makes the players before it loads them.
TEST_F(ClientPrefsTest, LoadingTheSettingsAppliesTheBindingsToTheFirstPlayer) {
  MainMenuState::loadSettings();
  ASSERT_TRUE(PlayerSettings::player1);
  // This reference is used across later loads, so loadSettings must keep the player's Controls
  // object when it runs again; the address is compared after the second call.
  Controls& c = *PlayerSettings::player1->controls;
  EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::keys()), (std::vector<int32_t>{65, 37}));
  // Changed in memory with nothing saved: the next load applies them too.
  ClientPrefs::keyBinds.set("accept", ints({70, -1}));
  ClientPrefs::loadPrefs();
  // The pair [70,-1] reaches the controls as the single key 70: the empty slot is dropped on the
  // way.
  EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::keys()), (std::vector<int32_t>{70}));

  Ref<FlxSave> controls = make<FlxSave>();
  ASSERT_TRUE(controls->bind(std::string("controls_v2")));
  Dynamic custom = Dynamic::record();
  custom.set("note_left", ints({74, -1}));
  controls->data.set("customControls", custom);
  ASSERT_TRUE(controls->flush());
  MainMenuState::loadSettings();
  EXPECT_EQ(PlayerSettings::player1->controls.get(), &c);
  // The saved pair replaces 65 and 37 and is not added to them. UI_LEFT starts with the same two
  // keys and must not change along with NOTE_LEFT.
  EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::keys()), (std::vector<int32_t>{74}));
  EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::keys()), (std::vector<int32_t>{65, 37}));
  EXPECT_EQ(c.keyboardScheme, KeyboardScheme::solo());
}

TEST_F(ClientPrefsTest, CopyKeyDropsTheEmptySlots) {
  // The remaining keys keep their order, and the list need not be a pair: [-1,5,-1,6] gives 5 and
  // 6. With nothing but empty slots the result is an empty list.
  EXPECT_EQ(ClientPrefs::copyKey(ints({74, -1})), (std::vector<int32_t>{74}));
  EXPECT_EQ(ClientPrefs::copyKey(ints({-1, -1})), (std::vector<int32_t>{}));
  EXPECT_EQ(ClientPrefs::copyKey(ints({65, 37})), (std::vector<int32_t>{65, 37}));
  EXPECT_EQ(ClientPrefs::copyKey(ints({-1, 5, -1, 6})), (std::vector<int32_t>{5, 6}));
}

TEST_F(ClientPrefsTest, AMainSaveThatIsNotARecordChangesNothing) {
  // The whole data value becomes text, so there are no entries to judge one by one. The load has
  // to report this and leave the settings as they are.
  FlxG::save->data = Dynamic(std::string("garbage"));
  TraceCapture traces;
  ClientPrefs::loadPrefs();
  EXPECT_EQ(ClientPrefs::framerate, 60);
  EXPECT_TRUE(traces.mentions("not a record"));
}

TEST_F(ClientPrefsTest, OptionsPagesReachEveryFieldByName) {
  const Dynamic cls = Dynamic(Reflect::resolveClass("ClientPrefs"));
  ASSERT_TRUE(cls.isClass());
  Reflect::setField(cls, "downScroll", Dynamic(true));
  EXPECT_TRUE(ClientPrefs::downScroll);
  EXPECT_EQ(Reflect::field(cls, "timeBarType").asString(), "Time Left");
  // The lists are shared: an edit through the value read by name is the field's.
  Reflect::field(cls, "arrowHSV").at(2).setAt(1, Dynamic(15));
  EXPECT_EQ(ClientPrefs::arrowHSV.at(2).toString(), "[0,15,0]");
  // Text for a number throws instead of being converted, and the field must still hold 60
  // afterwards.
  EXPECT_THROW(Reflect::setField(cls, "framerate", Dynamic(std::string("fast"))), Error);
  EXPECT_EQ(ClientPrefs::framerate, 60);
  // Static methods can be called by name too; the vector of copyKey comes back as a dynamic list,
  // compared here as text.
  EXPECT_EQ(Reflect::callMethod(cls, "copyKey", std::vector<Dynamic>{ints({-1, 9})}).toString(), "[9]");
}

// ---- every setting of the declaration

TEST_F(ClientPrefsTest, ResettingGivesEverySettingItsDeclaredDefault) {
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) s.assign(otherValue(s));
  // A second pass after all the assignments, so it would also notice one setting's assignment
  // putting another back to its default. Without this check the comparison after the reset could
  // pass with nothing to undo.
  for (const ClientPrefsSetting& s : ClientPrefs::settings())
    EXPECT_NE(shown(s.value()), shown(s.defaultValue())) << s.name << ": the test needs a value of its own";
  ClientPrefs::initClass();
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) EXPECT_EQ(shown(s.value()), shown(s.defaultValue())) << s.name;
}

TEST_F(ClientPrefsTest, EverySettingRoundTripsThroughItsSave) {
  using Store = ClientPrefsSetting::Store;
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) s.assign(otherValue(s));
  ClientPrefs::saveSettings();
  ClientPrefs::initClass();
  reopen();
  ClientPrefs::loadPrefs();
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) {
    SCOPED_TRACE(std::string(s.name));
    // Settings of these three stores must have an entry in the main save, and those of the others
    // must not, so the key bindings may not turn up there.
    const bool inMainSave = s.store == Store::main || s.store == Store::mainWriteOnly || s.store == Store::mainMerged;
    EXPECT_EQ(FlxG::save->data.has(s.name), inMainSave);
    // mainWriteOnly is left out: such a setting has its entry in the file but comes back as its
    // default. The controls store is included, because the bindings are read from their own save.
    const bool readBack = s.store == Store::main || s.store == Store::mainMerged || s.store == Store::controls;
    EXPECT_EQ(shown(s.value()), shown(readBack ? otherValue(s) : s.defaultValue()));
  }
}

// Whatever a setting held, a damaged stored value gives it its default, with
// one diagnostic naming its key; a sound value beside it still loads.
TEST_F(ClientPrefsTest, ADamagedStoredValueGivesTheSettingItsDefault) {
  using Kind = ClientPrefsSetting::Kind;
  using Store = ClientPrefsSetting::Store;
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) {
    // Merged maps and key bindings are judged entry by entry, with tests of their own above; here
    // one bad value has to cost the setting its whole stored value.
    if (s.store != Store::main) continue;
    SCOPED_TRACE(std::string(s.name));
    std::vector<Dynamic> damaged;
    switch (s.kind) {
      case Kind::flag: damaged = {Dynamic(std::string("yes")), Dynamic(1)}; break;
      case Kind::whole:
      case Kind::number:
        // One step beyond each end of the range, then NaN and a number written as text. The ends
        // themselves are not damage: otherValue uses one of them as a value the setting takes.
        damaged = {Dynamic(s.min - 1), Dynamic(s.max + 1), Dynamic(std::nan("")), Dynamic(std::string("12"))};
        break;
      // Text has no range, but a length of 300 is refused, as is a number.
      case Kind::text: damaged = {Dynamic(3), Dynamic(std::string(300, 'x'))}; break;
      case Kind::value: damaged = {Dynamic(std::string("fast")), Dynamic::array()}; break;
    }
    for (const Dynamic& value : damaged) {
      SCOPED_TRACE(shown(value));
      // Moves the field off its default before each load. Otherwise a load that merely skipped the
      // bad value would pass just like one that puts the default back.
      s.assign(otherValue(s));
      FlxG::save->data.set(s.name, value);
      // Made anew for each value, so a message about an earlier one cannot satisfy the check
      // below.
      TraceCapture traces;
      ClientPrefs::loadPrefs();
      EXPECT_EQ(shown(s.value()), shown(s.defaultValue()));
      EXPECT_TRUE(traces.mentions(std::string("\"") + std::string(s.name) + "\""));
      // Overwrites the bad value with null, so it is not still in the save when later settings are
      // loaded.
      FlxG::save->data.set(s.name, Dynamic());
    }
  }
}

// By name (scripts, the options pages) a number outside its range or a value
// of another kind is refused and the setting keeps its value.
TEST_F(ClientPrefsTest, WritesByNameKeepToEachSettingsKindAndRange) {
  using Kind = ClientPrefsSetting::Kind;
  const Dynamic cls = Dynamic(Reflect::resolveClass("ClientPrefs"));
  for (const ClientPrefsSetting& s : ClientPrefs::settings()) {
    SCOPED_TRACE(std::string(s.name));
    // For numbers this writes an end of the range, so it also shows that the limits themselves are
    // accepted by name.
    Reflect::setField(cls, std::string(s.name), otherValue(s));
    EXPECT_EQ(shown(s.value()), shown(otherValue(s)));
    // Text settings have no branch below and leave this list empty, so for them only the accepted
    // write is checked.
    std::vector<Dynamic> refused;
    if (s.kind == Kind::whole || s.kind == Kind::number)
      refused = {Dynamic(s.min - 1), Dynamic(s.max + 1), Dynamic(std::string("1"))};
    else if (s.kind == Kind::flag)
      refused = {Dynamic(std::string("true"))};
    else if (s.kind == Kind::value)
      refused = {Dynamic(std::string("fast"))};
    for (const Dynamic& value : refused) {
      // A load answers a bad value with the default, but a write by name throws and must leave the
      // earlier value, here the one just written.
      EXPECT_THROW(Reflect::setField(cls, std::string(s.name), value), Error) << shown(value);
      EXPECT_EQ(shown(s.value()), shown(otherValue(s)));
    }
  }
}

}  // namespace

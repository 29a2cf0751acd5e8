/*
 * Keeps the table of achievements, the map of unlocked ids and the henchmen death count, and moves
 * the last two in and out of the save data. `initClass` builds the table and registers `writeTo`
 * as the hook of `ClientPrefs`; `loadAchievements` then reads the save over those starting values.
 * A saved map or count that cannot be read is reported and remembered, so that `writeTo` leaves
 * the stored value in place until there is real progress to put over it. Scripts reach the same
 * fields through the reflection block and may replace them with anything, so the methods test a
 * value's type before using it.
 */
#include "source/data/Achievements.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/util/FlxSave.h"
#include "platform/Sound.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"

Dynamic Achievements::achievementsStuff;
Dynamic Achievements::achievementsMap;
int32_t Achievements::henchmenDeath = 0;
// The empty map that took the place of an unreadable saved one, or null. It refers to the same map
// object as `achievementsMap`, which is how `writeTo` tells that the map was neither replaced nor
// filled since.
Dynamic Achievements::unreadMapStandIn_;
// True while the saved count was refused and no good one has been read or written since.
bool Achievements::countUnread_ = false;

namespace {

// The member order is also the element order of the arrays `initClass` builds;
// `getAchievementIndex` relies on the id being element 2.
struct Row {
  const char* name;
  const char* description;
  const char* id;
  bool flag;
};

constexpr Row kTable[] = {
    {"Freaky on a Quindi Zuvez", "Play on a Quindi... Zuvez.", "quindi_zuvez_play", true},
    {"She Calls Me Daddy Too", "Beat Week 1 on Hard with no Misses.", "week1_nomiss", false},
    {"No More Tricks", "Beat Week 2 on Hard with no Misses.", "week2_nomiss", false},
    {"Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", "week3_nomiss", false},
    {"Lady Killer", "Beat Week 4 on Hard with no Misses.", "week4_nomiss", false},
    {"Missless Christmas", "Beat Week 5 on Hard with no Misses.", "week5_nomiss", false},
    {"Highscore!!", "Beat Week 6 on Hard with no Misses.", "week6_nomiss", false},
    {"You'll Pay For That...", "Beat Week 7 on Hard with no Misses.", "week7_nomiss", true},
    {"What a Tavrel' Disaster!", "Complete a Song with a rating lower than 20%.", "ur_bad", false},
    {"Perfectionist", "Complete a Song with a rating of 100%.", "ur_good", false},
    {"Roadkill Enthusiast", "Watch the Henchmen die over 100 times.", "roadkill_enthusiast", false},
    {"Oversinging Much...?", "Hold down a note for 10 seconds.", "oversinging", false},
    {"Hyperactive", "Finish a Song without going Idle.", "hype", false},
    {"Just the Two of Us", "Finish a Song pressing only two keys.", "two_keys", false},
    {"Toaster Gamer", "Have you tried to run the game on a toaster?", "toastie", false},
    {"Debugger", "Beat the \"Test\" Stage from the Chart Editor.", "debugger", true},
};

// A saved value as it shows in a diagnostic line (short: a hostile save may
// hold anything).
std::string achievementsShown(const Dynamic& value) {
  std::string shown = value.toString();
  // Cuts to 57 bytes plus the three dots, so the result never exceeds 60: a text of 61 bytes comes
  // out as 60.
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  return shown;
}

void achievementsRefuse(const std::string& what, const Dynamic& value, const char* expected) {
  BT_TRACE("Achievements: the saved " + what + " (" + achievementsShown(value) + ") is not " + expected +
           "; it is left out");
}

// The entries one load leaves out: the first few each get their line, the
// rest one line with their number (a few bytes of save text can hold a
// million null entries).
class AchievementsEntryRefusals {
 public:
  static constexpr int kReportedOneByOne = 8;
  // `what` is a callable, so the label is only built for entries that get their own line. With 10
  // bad entries, 8 are named and the closing line says 2 more.
  template <class What>
  void add(What&& what, const Dynamic& value, const char* expected) {
    if (reported_ < kReportedOneByOne) {
      ++reported_;
      achievementsRefuse(what(), value, expected);
    } else {
      ++more_;
    }
  }
  // Runs when `loadAchievements` returns, so the total covers both the map and the id list.
  ~AchievementsEntryRefusals() {
    if (more_) BT_TRACE("Achievements: " + std::to_string(more_) + " more saved entries of the wrong type are left out");
  }

 private:
  int reported_ = 0;
  int64_t more_ = 0;
};

// The stored map as a string map of ids to true/false: a string map or a
// record (the form a map takes after passing through a text format); entries
// that are not true/false are left out and reported. Anything else is not a
// map of ids.
std::optional<Dynamic> achievementsIdMap(const Dynamic& stored, AchievementsEntryRefusals& refusals) {
  if (!stored.stringMapBox() && !stored.isRecord()) return std::nullopt;
  Dynamic map = Dynamic::stringMap();
  for (const std::string& key : stored.keys()) {
    // Building a new map, rather than editing the stored one, leaves the save data as it was read.
    const Dynamic value = stored.get(key);
    if (value.isBool()) map.set(key, value);
    else refusals.add([&] { return "\"achievementsMap." + key + "\""; }, value, "true or false");
  }
  return map;
}

}  // namespace

void Achievements::initClass() {
  achievementsStuff = Dynamic::array();
  for (const Row& row : kTable) {
    achievementsStuff.push(Dynamic::array({Dynamic(std::string(row.name)), Dynamic(std::string(row.description)),
                                           Dynamic(std::string(row.id)), Dynamic(row.flag)}));
  }
  achievementsMap = Dynamic::stringMap();
  henchmenDeath = 0;
  unreadMapStandIn_ = Dynamic();
  ClientPrefs::writeAchievementsHook = &Achievements::writeTo;
  countUnread_ = false;
}

void Achievements::shutdownClass() {
  achievementsStuff = Dynamic();
  achievementsMap = Dynamic();
  henchmenDeath = 0;
  unreadMapStandIn_ = Dynamic();
  countUnread_ = false;
  ClientPrefs::writeAchievementsHook = nullptr;
}

void Achievements::unlockAchievement(const std::string& name) {
  if (!achievementsMap.stringMapBox() && !achievementsMap.isRecord()) {
    BT_TRACE("Achievements: the map of unlocked ids was replaced by " + achievementsShown(achievementsMap) +
             "; starting a new one");
    achievementsMap = Dynamic::stringMap();
  }
  // Sets the id in the existing map object. That makes the map non-empty, which is enough for
  // `writeTo` to save it even after an unreadable one was met.
  achievementsMap.set(name, Dynamic(true));
  if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
}

bool Achievements::isAchievementUnlocked(const std::optional<std::string>& name) {
  if (!name || (!achievementsMap.stringMapBox() && !achievementsMap.isRecord())) return false;
  if (!achievementsMap.has(*name)) return false;
  // A script can put any value under an id; only a real boolean true counts as unlocked, not a
  // number or a text.
  const Dynamic value = achievementsMap.get(*name);
  return value.isBool() && value.boolValue();
}

// Returns the row's position in the current table, or -1. With the starting table, "ur_bad" gives
// 8.
int32_t Achievements::getAchievementIndex(const std::optional<std::string>& name) {
  const int32_t rows = achievementsStuff.length();
  for (int32_t i = 0; i < rows; ++i) {
    // Rows are untyped: one a script replaced by something else is skipped.
    const Dynamic row = achievementsStuff.at(i);
    if (!row.isArray()) continue;
    const Dynamic id = row.at(2);
    // A row whose id is null matches only a call without a name; otherwise the id is compared as
    // text.
    if (id.isNull() ? !name : (name && id.toString() == *name)) return i;
  }
  return -1;
}

void Achievements::loadAchievements() {
  if (!FlxG::save) return;
  const Dynamic& data = FlxG::save->data;
  if (!data.stringMapBox() && !data.isRecord()) return;
  AchievementsEntryRefusals refusals;
  const Dynamic stored = data.get("achievementsMap");
  if (!stored.isNull()) {
    if (std::optional<Dynamic> map = achievementsIdMap(stored, refusals)) {
      achievementsMap = *map;
      // A readable map ends the protection left by an earlier failed load.
      unreadMapStandIn_ = Dynamic();
    } else {
      achievementsRefuse("\"achievementsMap\"", stored, "a map of ids to true/false");
      if (!achievementsMap.stringMapBox()) achievementsMap = Dynamic::stringMap();
      // Must follow the line above, so that both fields refer to the same map object.
      unreadMapStandIn_ = achievementsMap;
    }
  }
  const Dynamic unlocked = data.get("achievementsUnlocked");
  if (unlocked.isArray()) {
    // These ids are added on top of the map loaded above, which has to be a string map by now.
    if (!achievementsMap.stringMapBox()) achievementsMap = Dynamic::stringMap();
    for (int32_t i = 0; i < unlocked.length(); ++i) {
      const Dynamic id = unlocked.at(i);
      if (id.isString()) achievementsMap.set(id.asString(), Dynamic(true));
      else refusals.add([i] { return "\"achievementsUnlocked\"[" + std::to_string(i) + "]"; }, id, "an id");
    }
  } else if (!unlocked.isNull()) {
    achievementsRefuse("\"achievementsUnlocked\"", unlocked, "a list of ids");
  }
  const Dynamic count = data.get("henchmenDeath");
  // A count already running in this session is not overwritten by the saved one.
  if (henchmenDeath == 0 && !count.isNull()) {
    // Drops the fraction, so 12.9 loads as 12. Anything but a number becomes NaN, which fails the
    // finite test below and is refused. The range test must come before the cast, since converting
    // an out-of-range double to int32_t is undefined.
    const double value = count.isNumber() ? std::trunc(count.asNumber()) : std::nan("");
    if (std::isfinite(value) && value >= 0 && value <= std::numeric_limits<int32_t>::max()) {
      henchmenDeath = static_cast<int32_t>(value);
      countUnread_ = false;
    } else {
      achievementsRefuse("\"henchmenDeath\"", count, "a count from 0 up");
      countUnread_ = true;
    }
  }
}

void Achievements::writeTo(Dynamic& data) {
  // Same map object and still empty: nothing was unlocked since the
  // unreadable one was met.
  const bool keepMap = !unreadMapStandIn_.isNull() && achievementsMap.stringMapBox() &&
                       achievementsMap.stringMapBox() == unreadMapStandIn_.stringMapBox() &&
                       achievementsMap.keys().empty();
  // Skipping the write leaves the unreadable value in `data`. One unlocked id, or a different map
  // object, is enough to have it replaced.
  if (!keepMap) {
    data.set("achievementsMap", achievementsMap);
    unreadMapStandIn_ = Dynamic();
  }
  // After a refused count, 0 means nothing was counted since, so the stored value stays. The first
  // death makes it 1, and that is written.
  if (!(countUnread_ && henchmenDeath == 0)) {
    data.set("henchmenDeath", henchmenDeath);
    countUnread_ = false;
  }
}

BT_REFLECT(Achievements, "Achievements") {
  c.staticField("achievementsStuff", &Achievements::achievementsStuff);
  c.staticField("achievementsMap", &Achievements::achievementsMap);
  c.staticField("henchmenDeath", &Achievements::henchmenDeath);
  c.staticMethod("getAchievementIndex", [](Args a) -> Dynamic {
    // A missing or null argument becomes no name; other types are turned into text.
    return Achievements::getAchievementIndex(a.empty() || a[0].isNull() ? std::nullopt
                                                                        : std::optional(a[0].toString()));
  });
  c.staticMethod("isAchievementUnlocked", [](Args a) -> Dynamic {
    return Achievements::isAchievementUnlocked(a.empty() || a[0].isNull() ? std::nullopt
                                                                          : std::optional(a[0].toString()));
  });
  c.staticMethod("unlockAchievement", [](Args a) -> Dynamic {
    // Stricter than the look-ups above: an id is not converted from another type, so no odd key
    // enters the map this way.
    if (a.empty() || !a[0].isString()) throw ArgumentError("unlockAchievement expects an id (String)");
    Achievements::unlockAchievement(a[0].asString());
    return Dynamic();
  });
  c.staticMethod("loadAchievements", [](Args) -> Dynamic {
    Achievements::loadAchievements();
    return Dynamic();
  });
}

/*
 * Keeps the achievement table, the map of unlocked ids and the henchmen death count as static
 * state, and fills the last two from the save. initClass must run first, since it resets all of
 * them; loadAchievements then lays the saved values on top. Lookups by id read that shared state,
 * and the reflection block at the end exposes it by name.
 */
#include "source/Achievements.h"

#include <cmath>
#include <limits>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "runtime/Reflect.h"

Dynamic Achievements::achievementsStuff;
Dynamic Achievements::achievementsMap;
int32_t Achievements::henchmenDeath = 0;

namespace {

struct Row {
  const char* name;
  const char* description;
  const char* id;
  bool flag;
};

// The order of rows matters: getAchievementIndex returns a row's position, so inserting a row in
// the middle shifts the index of those after it. The ids are also the keys of the unlocked map, so
// renaming one cuts it off from existing saves.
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

// A stored map as a string map: a string map is taken as it is, a record
// (the form a map takes after passing through a text format) is copied.
// Anything else is not a map of ids.
std::optional<Dynamic> asIdMap(const Dynamic& stored) {
  if (stored.stringMapBox()) return stored;
  if (stored.isRecord()) {
    Dynamic map = Dynamic::stringMap();
    for (const std::string& key : stored.keys()) map.set(key, stored.get(key));
    return map;
  }
  return std::nullopt;
}

}  // namespace

// Rebuilds the table as arrays of name, description, id and flag, which puts the id at position 2,
// where getAchievementIndex reads it. Running it again drops unlocks and the count held in memory.
void Achievements::initClass() {
  achievementsStuff = Dynamic::array();
  for (const Row& row : kTable) {
    achievementsStuff.push(Dynamic::array({Dynamic(std::string(row.name)), Dynamic(std::string(row.description)),
                                           Dynamic(std::string(row.id)), Dynamic(row.flag)}));
  }
  achievementsMap = Dynamic::stringMap();
  henchmenDeath = 0;
}

bool Achievements::isAchievementUnlocked(const std::optional<std::string>& name) {
  if (!name || !achievementsMap.stringMapBox()) return false;
  if (!achievementsMap.has(*name)) return false;
  const Dynamic value = achievementsMap.get(*name);
  // Only a real boolean true counts; a number or a string under the id is not converted and reads
  // as locked.
  return value.isBool() && value.boolValue();
}

int32_t Achievements::getAchievementIndex(const std::optional<std::string>& name) {
  const int32_t rows = achievementsStuff.length();
  for (int32_t i = 0; i < rows; ++i) {
    const Dynamic id = achievementsStuff.at(i).at(2);
    // A missing name matches only a row whose id is null, and a null id never matches a name. With
    // the built-in table "quindi_zuvez_play" gives 0 and "hype" gives 12.
    if (id.isNull() ? !name : (name && id.toString() == *name)) return i;
  }
  return -1;
}

void Achievements::loadAchievements() {
  if (!FlxG::save) return;
  const Dynamic& data = FlxG::save->data;
  if (data.isNull()) return;
  const Dynamic stored = data.get("achievementsMap");
  if (!stored.isNull()) {
    // A usable saved map replaces the current one as a whole; a value of another shape leaves the
    // current map alone.
    if (std::optional<Dynamic> map = asIdMap(stored)) achievementsMap = *map;
  }
  // The list of unlocked ids is applied after the map, so an id in it ends up true even where the
  // saved map says false. Entries that are not strings are skipped.
  const Dynamic unlocked = data.get("achievementsUnlocked");
  if (unlocked.isArray()) {
    if (!achievementsMap.stringMapBox()) achievementsMap = Dynamic::stringMap();
    for (int32_t i = 0; i < unlocked.length(); ++i) {
      const Dynamic id = unlocked.at(i);
      if (id.isString()) achievementsMap.set(id.asString(), Dynamic(true));
    }
  }
  const Dynamic count = data.get("henchmenDeath");
  // The saved count is taken only while the one in memory is still zero, so loading again does not
  // overwrite deaths already counted.
  if (henchmenDeath == 0 && count.isNumber()) {
    const double value = count.asNumber();
    // Converting a double outside the int32_t range is undefined in C++, so infinities, NaN and
    // values too large or small are ignored. A fraction is cut off: 12.7 loads as 12.
    if (std::isfinite(value) && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      henchmenDeath = static_cast<int32_t>(value);
    }
  }
}

BT_REFLECT(Achievements, "Achievements") {
  c.staticField("achievementsStuff", &Achievements::achievementsStuff);
  c.staticField("achievementsMap", &Achievements::achievementsMap);
  c.staticField("henchmenDeath", &Achievements::henchmenDeath);
  c.staticMethod("getAchievementIndex", [](Args a) -> Dynamic {
    // A missing or null argument becomes nullopt before toString is called, so it stays distinct
    // from a name given as text.
    return Achievements::getAchievementIndex(a.empty() || a[0].isNull() ? std::nullopt
                                                                        : std::optional(a[0].toString()));
  });
  c.staticMethod("isAchievementUnlocked", [](Args a) -> Dynamic {
    return Achievements::isAchievementUnlocked(a.empty() || a[0].isNull() ? std::nullopt
                                                                          : std::optional(a[0].toString()));
  });
  c.staticMethod("loadAchievements", [](Args) -> Dynamic {
    Achievements::loadAchievements();
    return Dynamic();
  });
}

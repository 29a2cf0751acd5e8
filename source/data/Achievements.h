#pragma once
// The game's achievements: the fixed table (display name, description, id,
// flag; a row's index is also its frame in the icon sheet), the map of
// unlocked ids and the henchmen-death count. Everything is static and lives
// for the whole run; the settings save writes the map and the count, and
// `loadAchievements` brings them back from the main save. Scripts reach the
// three fields by name ("Achievements.achievementsMap", ...).

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class Achievements : public Object {
  BT_CLASS(Achievements, Object)

 public:
  // Fills the table and empties the map and the count (program start).
  static void initClass();
  static void shutdownClass();

  // A list of rows, each a list [display name, description, id, flag].
  static Dynamic achievementsStuff;
  // String map from id to true/false; an id mapped to true is unlocked.
  static Dynamic achievementsMap;
  static int32_t henchmenDeath;

  // Marks `name` unlocked (any id, in the table or not, unlocked or not) and
  // plays the confirm sound; the unlock reaches the save with the next
  // settings save.
  static void unlockAchievement(const std::string& name);
  // True only when the map holds `name` and its value is true.
  static bool isAchievementUnlocked(const std::optional<std::string>& name);
  // Index of the first row whose id, as text, equals `name` (a null id
  // matches only a null name); -1 when none does.
  static int32_t getAchievementIndex(const std::optional<std::string>& name);
  // Reads "achievementsMap", the older "achievementsUnlocked" list and
  // "henchmenDeath" (only while the count is 0) from the main save's data.
  // A value of the wrong type (or a map entry that is not true/false, a
  // listed id that is not text, a count that is not a whole number from 0
  // up) is reported on one line and left out; memory keeps what it had.
  static void loadAchievements();
  // Writes the map and the count under their keys into the main save's data
  // (the settings save). A stored value that could not be read stays as it
  // is for as long as memory still holds only the default in its place, so
  // a damaged or foreign save is not overwritten merely by being opened.
  static void writeTo(Dynamic& data);

 private:
  // What `loadAchievements` found unreadable: the map then in memory (null
  // when the stored map was readable) and whether the stored count was.
  static Dynamic unreadMapStandIn_;
  static bool countUnread_;
};

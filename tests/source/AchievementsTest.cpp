/*
 * Checks the registry of achievements: its table of rows, its map of unlocked ids and its death
 * count, all static and shared by every caller. The first fixture fills the save data in memory
 * and calls the registry directly or by name through Reflect, as a script does. The second goes
 * through a save file: change the registry, save the settings, restart, load. Both start from
 * freshly initialised state, because a test would otherwise see the unlocks of the one before it.
 * Damaged values must leave the defaults in place and be reported in the trace.
 */
#include "source/data/Achievements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Goes through the reflection lookup by name, so a method missing from the class's registration
// fails here even though direct C++ calls to it would still compile.
Dynamic call(const Dynamic& cls, std::string_view name, std::vector<Dynamic> args = {}) {
  return Reflect::callMethod(cls, name, args);
}

// A fresh registry and an unbound main save whose data the test fills.
class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts the static table, map and count back to their starting values, undoing what an earlier
    // test changed.
    Achievements::initClass();
    saved_ = FlxG::save;
    FlxG::save = make<FlxSave>();
    // A plain record stands in for loaded data; as the save is not bound, filling it involves no
    // file.
    FlxG::save->data = Dynamic::record();
  }
  void TearDown() override { FlxG::save = saved_; }
  Dynamic& data() { return FlxG::save->data; }

  // The main save that was in place before the test, put back by TearDown because FlxG::save is
  // global.
  Ref<FlxSave> saved_;
};

TEST_F(AchievementsTest, IndexIsTheRowOfTheIdInTheFixedTable) {
  struct Case {
    std::optional<std::string> name;
    int32_t index;
  };
  // The id is column 2 of a row and the displayed name is column 0. "debugger" is an id and gives
  // 15, while "Debugger" is the name in that same row and gives -1, since matching is by id and
  // case counts.
  for (const Case& c : {Case{"quindi_zuvez_play", 0}, Case{"week1_nomiss", 1}, Case{"ur_bad", 8},
                        Case{"roadkill_enthusiast", 10}, Case{"debugger", 15}, Case{"Debugger", -1},
                        Case{"", -1}, Case{"nothing", -1}, Case{std::nullopt, -1}}) {
    EXPECT_EQ(Achievements::getAchievementIndex(c.name), c.index) << c.name.value_or("<null>");
  }
  ASSERT_EQ(Achievements::achievementsStuff.length(), 16);
  const Dynamic last = Achievements::achievementsStuff.at(15);
  EXPECT_EQ(last.at(0).asString(), "Debugger");
  EXPECT_EQ(last.at(1).asString(), "Beat the \"Test\" Stage from the Chart Editor.");
  EXPECT_TRUE(last.at(3).isBool() && last.at(3).boolValue());
  EXPECT_FALSE(Achievements::achievementsStuff.at(1).at(3).boolValue());

  // Rows changed by a script: ids compare as text, a null id matches null,
  // and an empty table has no index.
  Achievements::achievementsStuff.at(2).setAt(2, Dynamic(42));
  // The cell holds the number 42 and the search is for the text "42"; they match at row 2 because
  // the cell is compared in its text form.
  EXPECT_EQ(Achievements::getAchievementIndex(std::string("42")), 2);
  Achievements::achievementsStuff.at(3).setAt(2, Dynamic());
  // No id is null in the untouched table, so the same call gave -1 above; now it finds row 3.
  EXPECT_EQ(Achievements::getAchievementIndex(std::nullopt), 3);
  Achievements::achievementsStuff = Dynamic::array();
  EXPECT_EQ(Achievements::getAchievementIndex(std::string("debugger")), -1);
}

TEST_F(AchievementsTest, OnlyAnIdMappedToTrueIsUnlocked) {
  Achievements::achievementsMap.set("ur_good", Dynamic(true));
  Achievements::achievementsMap.set("hype", Dynamic(false));
  Achievements::achievementsMap.set("toastie", Dynamic(1));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("ur_good")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("hype")));
  // The number 1 does not count as true: the stored value has to be a boolean.
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("toastie")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("two_keys")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::nullopt));
}

TEST_F(AchievementsTest, LoadingTakesTheStoredMapAndAddsTheOlderList) {
  // What the settings save writes goes through the save text format.
  Dynamic stored = Dynamic::stringMap();
  stored.set("week1_nomiss", Dynamic(true));
  stored.set("ur_bad", Dynamic(false));
  // Writing and reading back gives the map the form it has after a real load, instead of the one
  // built here in memory.
  data().set("achievementsMap", SaveTextReader::run(SaveTextWriter::run(stored)));
  // The older format is a bare list of ids. The 7 and the null are not text, so "hype" is the
  // single id taken from it.
  data().set("achievementsUnlocked", Dynamic::array({Dynamic(std::string("hype")), Dynamic(7), Dynamic()}));
  // Fractions are cut off, not rounded: 12.9 loads as 12.
  data().set("henchmenDeath", Dynamic(12.9));
  // In memory but not in the stored map, to tell replacing the map from merging into it.
  Achievements::achievementsMap.set("oversinging", Dynamic(true));

  Achievements::loadAchievements();
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("week1_nomiss")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("ur_bad")));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("hype")));
  // The stored map replaced the one in memory; only ids were taken from the list.
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("oversinging")));
  // The order shows the steps: the stored map is taken first, with its false entry kept, and ids
  // from the list are added after it.
  EXPECT_EQ(Achievements::achievementsMap.keys(), (std::vector<std::string>{"week1_nomiss", "ur_bad", "hype"}));
  EXPECT_EQ(Achievements::henchmenDeath, 12);

  // A count already above 0 stays.
  data().set("henchmenDeath", Dynamic(99));
  Achievements::loadAchievements();
  EXPECT_EQ(Achievements::henchmenDeath, 12);
}

TEST_F(AchievementsTest, NothingStoredOrDamagedEntriesLeaveMemoryAsItIs) {
  Achievements::achievementsMap.set("two_keys", Dynamic(true));
  Achievements::loadAchievements();
  EXPECT_EQ(Achievements::achievementsMap.keys(), std::vector<std::string>{"two_keys"});
  EXPECT_EQ(Achievements::henchmenDeath, 0);

  // Wrong types from a damaged or edited save are not applied, and each is
  // reported by its key.
  data().set("achievementsMap", Dynamic(std::string("everything")));
  data().set("achievementsUnlocked", Dynamic(std::string("debugger")));
  // Each value fails for its own reason: text is not parsed even when it is numeric, NaN and 1e300
  // have no int32 value, a count cannot be negative, and a boolean is not a number.
  for (const Dynamic& count :
       {Dynamic(std::string("12")), Dynamic(std::nan("")), Dynamic(1e300), Dynamic(-4), Dynamic(true)}) {
    data().set("henchmenDeath", count);
    // Made anew for each value, so a report from an earlier pass cannot satisfy the checks of this
    // one.
    TraceCapture traces;
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::henchmenDeath, 0) << count.toString();
    EXPECT_TRUE(traces.mentions("\"henchmenDeath\"")) << count.toString();
    EXPECT_TRUE(traces.mentions("\"achievementsMap\""));
    EXPECT_TRUE(traces.mentions("\"achievementsUnlocked\""));
  }
  EXPECT_EQ(Achievements::achievementsMap.keys(), std::vector<std::string>{"two_keys"});
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("debugger")));

  // Without a main save there is nothing to read.
  FlxG::save = nullptr;
  // A null save must be left alone and the map in memory kept.
  Achievements::loadAchievements();
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("two_keys")));
}

// Save text writes a run of nulls in a few bytes: a list of a hundred
// thousand of them once wrote a line each, on every load of the menus.
TEST_F(AchievementsTest, ManyEntriesOfTheWrongTypeAreReportedInFewLines) {
  // The list ends up with "hype" at 0, nulls from 1 to 100000 and "toastie" at 100001. The valid
  // id at the far end shows that reading goes on after reporting has stopped.
  Dynamic listed = Dynamic::array({Dynamic(std::string("hype"))});
  for (int i = 0; i < 100000; ++i) listed.push(Dynamic());
  listed.push(Dynamic(std::string("toastie")));
  data().set("achievementsUnlocked", listed);
  Dynamic map = Dynamic::record();
  map.set("ur_good", Dynamic(true));
  map.set("ur_bad", Dynamic(3));
  data().set("achievementsMap", map);

  TraceCapture traces;
  Achievements::loadAchievements();
  // ur_bad holds a number and is missing, while the entries around it are kept: one bad entry does
  // not spoil its map.
  EXPECT_EQ(Achievements::achievementsMap.keys(), (std::vector<std::string>{"ur_good", "hype", "toastie"}));
  // The first refusals by their keys, then one line with the number of the rest.
  EXPECT_TRUE(traces.mentions("\"achievementsMap.ur_bad\""));
  EXPECT_TRUE(traces.mentions("\"achievementsUnlocked\"[1]"));
  EXPECT_LE(traces.size(), 10u);
  const int32_t reported = traces.count("is left out");
  // In all 100001 entries are refused, the 100000 nulls and ur_bad. With 8 of them reported
  // singly, for example, the closing line has to say 99993 more, so reported and summed entries
  // add up exactly.
  EXPECT_TRUE(traces.mentions(std::to_string(100000 + 1 - reported) + " more"))
      << ::testing::PrintToString(traces.lines());
}

TEST_F(AchievementsTest, ScriptsReachTheRegistryByName) {
  const Dynamic cls(Reflect::resolveClass("Achievements"));
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(call(cls, "getAchievementIndex", {Dynamic(std::string("hype"))}).asInt(), 12);
  // A null argument from a script arrives as a missing id and gives -1 instead of an error.
  EXPECT_EQ(call(cls, "getAchievementIndex", {Dynamic()}).asInt(), -1);
  // The field gives access to the registry's own map and not to a copy, so an entry set through it
  // counts as an unlock at once.
  Reflect::field(cls, "achievementsMap").set("hype", Dynamic(true));
  EXPECT_TRUE(call(cls, "isAchievementUnlocked", {Dynamic(std::string("hype"))}).boolValue());
  Reflect::setField(cls, "henchmenDeath", Dynamic(5));
  EXPECT_EQ(Achievements::henchmenDeath, 5);
  data().set("achievementsUnlocked", Dynamic::array({Dynamic(std::string("ur_good"))}));
  // A method without a result gives null to a script.
  EXPECT_TRUE(call(cls, "loadAchievements").isNull());
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("ur_good")));
}

TEST_F(AchievementsTest, UnlockingAddsAnyIdAndOnlyTrueUnlocks) {
  Achievements::unlockAchievement("hype");
  // A second unlock of the same id has no effect; the key list below holds it once.
  Achievements::unlockAchievement("hype");
  // Ids are not checked against the table, so content that brings its own achievements can unlock
  // them. Such an id has no row, hence the index -1.
  Achievements::unlockAchievement("not_in_the_table");
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("hype")));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("not_in_the_table")));
  EXPECT_EQ(Achievements::getAchievementIndex(std::string("not_in_the_table")), -1);
  EXPECT_EQ(Achievements::achievementsMap.keys(), (std::vector<std::string>{"hype", "not_in_the_table"}));

  // A script that replaced the map with something else gets a new map.
  Achievements::achievementsMap = Dynamic(3);
  TraceCapture traces;
  Achievements::unlockAchievement("ur_good");
  EXPECT_TRUE(traces.mentions("map of unlocked ids"));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("ur_good")));

  const Dynamic cls(Reflect::resolveClass("Achievements"));
  call(cls, "unlockAchievement", {Dynamic(std::string("toastie"))});
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("toastie")));
  // Unlocking needs an id, unlike the lookups, which accept null and answer -1 or false.
  EXPECT_THROW(call(cls, "unlockAchievement", {Dynamic()}), Error);
}

// The registry against the real main save on disk: what the settings save
// writes comes back at the next start, and a save holding values of the
// wrong types loads as the defaults, says so, and keeps its values until
// there is something to write in their place.
class AchievementsSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the bind, which uses FlxG::save.
    initGameClasses();
    ASSERT_TRUE(FlxG::save->bind(std::string("tavrel")));
  }
  // The next start: a fresh registry and the main save read from its file.
  void restart() {
    // Clears the registry but does not load it: each test calls loadAchievements itself, so it can
    // look at the state before and after.
    Achievements::initClass();
    FlxG::save = make<FlxSave>();
    // A failed ASSERT leaves only this helper and not the test that called it, so the test goes on
    // and fails at its later checks as well.
    ASSERT_TRUE(FlxG::save->bind(std::string("tavrel")));
  }
  // As a member it is constructed before SetUp runs and destroyed after TearDown, so it spans all
  // use of the save.
  GameFolder folder;
};

TEST_F(AchievementsSaveTest, TheSettingsSaveWritesTheMapAndCountThatTheNextStartReads) {
  Achievements::unlockAchievement("week1_nomiss");
  Achievements::unlockAchievement("an_id_of_a_mod");
  // A false entry is stored as well, so that the test can tell "known but locked" from "absent"
  // after the restart.
  Achievements::achievementsMap.set("ur_bad", Dynamic(false));
  Achievements::henchmenDeath = 101;
  ClientPrefs::saveSettings();

  restart();
  // Still locked before loading, which proves that the unlock seen further down comes from the
  // file and not from memory.
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("week1_nomiss")));
  TraceCapture traces;
  Achievements::loadAchievements();
  // A save written by the game itself must load without a single complaint; otherwise players
  // would get reports at every start.
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("week1_nomiss")));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("an_id_of_a_mod")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("ur_bad")));
  EXPECT_TRUE(Achievements::achievementsMap.has("ur_bad"));
  EXPECT_EQ(Achievements::henchmenDeath, 101);
}

TEST_F(AchievementsSaveTest, AHostileSaveLoadsAsDefaultsAndIsKeptUntilThereIsSomethingToWrite) {
  struct Case {
    const char* key;
    Dynamic stored;
  };
  const Case cases[] = {
      {"achievementsMap", Dynamic(std::string("everything"))},
      {"achievementsMap", Dynamic(42)},
      {"achievementsMap", Dynamic(true)},
      {"achievementsMap", Dynamic::array({Dynamic(std::string("hype"))})},
      {"henchmenDeath", Dynamic(std::string("12"))},
      {"henchmenDeath", Dynamic(-3)},
      {"henchmenDeath", Dynamic(1e300)},
      {"henchmenDeath", Dynamic(true)},
      {"henchmenDeath", Dynamic::array({Dynamic(5)})},
      {"henchmenDeath", Dynamic::record({{"n", Dynamic(5)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString());
    // Leaves each case with a save that holds just its own damaged value.
    FlxG::save->erase();
    FlxG::save->data.set(c.key, c.stored);
    ASSERT_TRUE(FlxG::save->flush());
    restart();
    // Taken after the restart, so the later comparison is between two values that have both been
    // read from the file.
    const std::string storedText = FlxG::save->data.get(c.key).toString();

    TraceCapture traces;
    Achievements::loadAchievements();
    EXPECT_TRUE(traces.mentions(std::string("\"") + c.key + "\""));
    EXPECT_TRUE(Achievements::achievementsMap.keys().empty());
    EXPECT_EQ(Achievements::henchmenDeath, 0);

    // Saving the settings with nothing new keeps what the file holds.
    ClientPrefs::saveSettings();
    restart();
    // With an empty map and a count of 0 the settings save leaves both keys alone. Writing the
    // defaults would have destroyed the stored value, which may still be repairable.
    EXPECT_EQ(FlxG::save->data.get(c.key).toString(), storedText);

    // Once there is an unlock or a count, it is written.
    Achievements::loadAchievements();
    // Both the map and the count are changed in every case, so the damaged key gets a proper value
    // whichever of the two it was.
    Achievements::unlockAchievement("hype");
    Achievements::henchmenDeath = 7;
    ClientPrefs::saveSettings();
    restart();
    Achievements::loadAchievements();
    EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("hype")));
    EXPECT_EQ(Achievements::henchmenDeath, 7);
  }
}

TEST_F(AchievementsSaveTest, MapEntriesAndListedIdsOfTheWrongTypeAreLeftOutOneByOne) {
  // A record and not a string map, so loading has to accept this form too.
  Dynamic map = Dynamic::record();
  map.set("week2_nomiss", Dynamic(true));
  map.set("week3_nomiss", Dynamic(std::string("yes")));
  map.set("week4_nomiss", Dynamic(1));
  map.set("week5_nomiss", Dynamic(false));
  FlxG::save->data.set("achievementsMap", map);
  FlxG::save->data.set("achievementsUnlocked",
                       Dynamic::array({Dynamic(std::string("hype")), Dynamic(7), Dynamic::array()}));
  ASSERT_TRUE(FlxG::save->flush());
  restart();

  TraceCapture traces;
  Achievements::loadAchievements();
  EXPECT_TRUE(traces.mentions("\"achievementsMap.week3_nomiss\""));
  EXPECT_TRUE(traces.mentions("\"achievementsMap.week4_nomiss\""));
  EXPECT_TRUE(traces.mentions("\"achievementsUnlocked\"[1]"));
  EXPECT_TRUE(traces.mentions("\"achievementsUnlocked\"[2]"));
  // Exactly one line for each refused entry, two from the map and two from the list. Four are few
  // enough to be named singly, with no closing line that sums up the rest.
  EXPECT_EQ(traces.lines().size(), 4u) << ::testing::PrintToString(traces.lines());
  // week5_nomiss stays although it is false: a boolean of either value is a valid entry, while
  // "yes" and 1 are not.
  EXPECT_EQ(Achievements::achievementsMap.keys(),
            (std::vector<std::string>{"week2_nomiss", "week5_nomiss", "hype"}));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("week2_nomiss")));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("hype")));
}

}  // namespace

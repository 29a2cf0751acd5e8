#include "source/Achievements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "engine/util/SaveTextReader.h"
#include "engine/util/SaveTextWriter.h"
#include "runtime/Reflect.h"

namespace {

Dynamic call(const Dynamic& cls, std::string_view name, std::vector<Dynamic> args = {}) {
  return Reflect::callMethod(cls, name, args);
}

// A fresh registry and an unbound main save whose data the test fills.
class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Achievements::initClass();
    saved_ = FlxG::save;
    FlxG::save = make<FlxSave>();
    FlxG::save->data = Dynamic::record();
  }
  void TearDown() override { FlxG::save = saved_; }
  Dynamic& data() { return FlxG::save->data; }

  Ref<FlxSave> saved_;
};

TEST_F(AchievementsTest, IndexIsTheRowOfTheIdInTheFixedTable) {
  struct Case {
    std::optional<std::string> name;
    int32_t index;
  };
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
  EXPECT_EQ(Achievements::getAchievementIndex(std::string("42")), 2);
  Achievements::achievementsStuff.at(3).setAt(2, Dynamic());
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
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("toastie")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("two_keys")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::nullopt));
}

TEST_F(AchievementsTest, LoadingTakesTheStoredMapAndAddsTheOlderList) {
  // What the settings save writes goes through the save text format.
  Dynamic stored = Dynamic::stringMap();
  stored.set("week1_nomiss", Dynamic(true));
  stored.set("ur_bad", Dynamic(false));
  data().set("achievementsMap", SaveTextReader::run(SaveTextWriter::run(stored)));
  data().set("achievementsUnlocked", Dynamic::array({Dynamic(std::string("hype")), Dynamic(7), Dynamic()}));
  data().set("henchmenDeath", Dynamic(12.9));
  Achievements::achievementsMap.set("oversinging", Dynamic(true));

  Achievements::loadAchievements();
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("week1_nomiss")));
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("ur_bad")));
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("hype")));
  // The stored map replaced the one in memory; only ids were taken from the list.
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("oversinging")));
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

  // Wrong types from a damaged or edited save are not applied.
  data().set("achievementsMap", Dynamic(std::string("everything")));
  data().set("achievementsUnlocked", Dynamic(std::string("debugger")));
  for (const Dynamic& count : {Dynamic(std::string("12")), Dynamic(std::nan("")), Dynamic(1e300), Dynamic(true)}) {
    data().set("henchmenDeath", count);
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::henchmenDeath, 0) << count.toString();
  }
  EXPECT_EQ(Achievements::achievementsMap.keys(), std::vector<std::string>{"two_keys"});
  EXPECT_FALSE(Achievements::isAchievementUnlocked(std::string("debugger")));

  // Without a main save there is nothing to read.
  FlxG::save = nullptr;
  Achievements::loadAchievements();
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("two_keys")));
}

TEST_F(AchievementsTest, ScriptsReachTheRegistryByName) {
  const Dynamic cls(Reflect::resolveClass("Achievements"));
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(call(cls, "getAchievementIndex", {Dynamic(std::string("hype"))}).asInt(), 12);
  EXPECT_EQ(call(cls, "getAchievementIndex", {Dynamic()}).asInt(), -1);
  Reflect::field(cls, "achievementsMap").set("hype", Dynamic(true));
  EXPECT_TRUE(call(cls, "isAchievementUnlocked", {Dynamic(std::string("hype"))}).boolValue());
  Reflect::setField(cls, "henchmenDeath", Dynamic(5));
  EXPECT_EQ(Achievements::henchmenDeath, 5);
  data().set("achievementsUnlocked", Dynamic::array({Dynamic(std::string("ur_good"))}));
  EXPECT_TRUE(call(cls, "loadAchievements").isNull());
  EXPECT_TRUE(Achievements::isAchievementUnlocked(std::string("ur_good")));
}

}  // namespace

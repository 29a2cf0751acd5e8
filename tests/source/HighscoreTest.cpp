/*
 * Checks the score tables and what of them reaches the save file. The fixture binds the global
 * save inside a folder of the test's own; the tests change scores through Highscore, then look at
 * its static maps in memory and at onDisk, which reopens the file as a new start would. Keys come
 * from the song name and the difficulty's index in CoolUtil::difficulties, so that list has to be
 * set before a score is saved or read.
 */
#include "source/data/Highscore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/fs/StorageFolder.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "tests/fixtures/TraceCapture.h"

namespace fs = std::filesystem;

namespace {

// The main save bound to "tavrel" in a user data folder of the test's own;
// `onDisk` reads what a fresh start would find there.
class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    base_ = (fs::temp_directory_path() / ("bt-scores-" + std::to_string(::getpid()))).string();
    fs::remove_all(base_);
    fs::create_directories(base_);
    platform::StorageFolder::setUserDataRootOverride(base_);
    FlxSharedObject::setApplicationInfo("TavrelCo", "BrindlecastTavrel");
    FlxSharedObject::closeAll();
    // Kept before the assertion below can end SetUp: TearDown runs even then and puts it back.
    saved_ = FlxG::save;
    FlxG::save = make<FlxSave>();
    ASSERT_TRUE(FlxG::save->bind("tavrel"));
    Paths::initClass();
    CoolUtil::initClass();
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    // The score maps are static and outlive a test; the check for exactly one entry further down
    // needs them empty here.
    Highscore::initClass();
  }
  void TearDown() override {
    FlxG::save = saved_;
    FlxSharedObject::closeAll();
    FlxSharedObject::useApplicationMeta();
    platform::StorageFolder::setUserDataRootOverride("");
    fs::remove_all(base_);
  }
  // The value stored under `map` / `key` in the save file on disk.
  Dynamic onDisk(const char* map, const std::string& key) {
    // Closing first keeps bind from handing back the object still open in memory, which would hide
    // a write that never reached the disk.
    FlxSharedObject::closeAll();
    Ref<FlxSave> fresh = make<FlxSave>();
    EXPECT_TRUE(fresh->bind("tavrel"));
    const Dynamic stored = fresh->data.get(map);
    const Dynamic value = stored.isNull() ? Dynamic() : stored.get(key);
    FlxSharedObject::closeAll();
    // The main save was closed along with the rest, so it is bound again for the test's later
    // writes.
    FlxG::save->bind("tavrel");
    return value;
  }

  std::string base_;
  Ref<FlxSave> saved_;
};

constexpr int32_t kEasy = 0, kNormal = 1, kHard = 2;

TEST_F(HighscoreTest, AScoreIsReplacedOnlyByAHigherOneAndEveryWriteReachesTheDisk) {
  Highscore::saveScore("My Song", 5000, kHard, 0.93);
  EXPECT_EQ(Highscore::songScores["my-song-hard"], 5000);
  EXPECT_EQ(Highscore::songRating["my-song-hard"], 0.93);
  EXPECT_EQ(onDisk("songScores", "my-song-hard").asInt(), 5000);
  EXPECT_EQ(onDisk("songRating", "my-song-hard").asNumber(), 0.93);

  Highscore::saveScore("My Song", 5000, kHard, 0.99);  // equal: nothing changes
  EXPECT_EQ(Highscore::songRating["my-song-hard"], 0.93);
  Highscore::saveScore("My Song", 4000, kHard, 1.0);
  EXPECT_EQ(Highscore::songScores["my-song-hard"], 5000);
  EXPECT_EQ(onDisk("songRating", "my-song-hard").asNumber(), 0.93);

  // The rating belongs to the best score and is not a best of its own: 5001 with 0.5 replaces 5000
  // with 0.93, though 0.99 and 1.0 were turned away above.
  Highscore::saveScore("My Song", 5001, kHard, 0.5);
  EXPECT_EQ(onDisk("songScores", "my-song-hard").asInt(), 5001);
  EXPECT_EQ(onDisk("songRating", "my-song-hard").asNumber(), 0.5);

  // The other difficulties are keys of their own.
  EXPECT_EQ(Highscore::getScore("My Song", kNormal), 0);
  EXPECT_EQ(Highscore::getScore("My Song", kEasy), 0);
  EXPECT_EQ(Highscore::getScore("My Song", kHard), 5001);
}

TEST_F(HighscoreTest, SongNamesThatDifferOnlyInCaseOrSpacesShareAKey) {
  struct Case {
    std::string name;
    int32_t difficulty;
    std::string key;
  };
  // Letters are lowered and each space becomes a dash, so two spaces give two dashes; an
  // underscore stays.
  for (const Case& c : std::vector<Case>{{"My Song", kNormal, "my-song"},
                                         {"my song", kNormal, "my-song"},
                                         {"MY-SONG", kNormal, "my-song"},
                                         {"My Song", kHard, "my-song-hard"},
                                         {"My_Song", kNormal, "my_song"},
                                         {"Tallow  Run", kEasy, "tallow--run-easy"}}) {
    EXPECT_EQ(Highscore::formatSong(c.name, c.difficulty), c.key) << c.name;
  }
  CoolUtil::difficulties = {"Very Hard", "normal"};
  EXPECT_EQ(Highscore::formatSong("Cloudline", 0), "cloudline-very-hard");
  EXPECT_EQ(Highscore::formatSong("Cloudline", 1), "cloudline-normal") << "only \"Normal\" itself has no suffix";

  // Put back first, because with the list above index 1 is "normal" and the keys would end in
  // -normal.
  CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
  Highscore::saveScore("Static Signal", 300, kNormal);
  Highscore::saveScore("static signal", 200, kNormal);
  Highscore::saveScore("STATIC-SIGNAL", 400, kNormal);
  EXPECT_EQ(Highscore::songScores.size(), 1u);
  EXPECT_EQ(Highscore::getScore("Static Signal", kNormal), 400);
}

TEST_F(HighscoreTest, WithoutARatingNoneIsStoredAndReadingAnUnplayedSongStoresZero) {
  Highscore::saveScore("Bitrate", 1200, kNormal);
  EXPECT_EQ(Highscore::songScores["bitrate"], 1200);
  // count is used because operator[] would itself add the missing key.
  EXPECT_FALSE(Highscore::songRating.count("bitrate"));

  EXPECT_EQ(Highscore::getRating("Obby Dash", kNormal), 0);
  EXPECT_TRUE(Highscore::songRating.count("obby-dash"));
  // isNumber tells a stored 0 from a missing entry, which onDisk gives back as null.
  EXPECT_TRUE(onDisk("songRating", "obby-dash").isNumber());
  EXPECT_EQ(Highscore::getWeekScore("week1", kHard), 0);
  EXPECT_EQ(onDisk("weekScores", "week1-hard").asInt(), 0);
}

TEST_F(HighscoreTest, ResettingASongZeroesScoreAndRatingButKeepsTheEntries) {
  Highscore::saveScore("Cloudline", 9000, kHard, 0.8);
  Highscore::resetSong("Cloudline", kHard);
  // at throws for a missing key, so this also proves that the entry was not erased.
  EXPECT_EQ(Highscore::songScores.at("cloudline-hard"), 0);
  EXPECT_EQ(Highscore::songRating.at("cloudline-hard"), 0);
  EXPECT_EQ(onDisk("songScores", "cloudline-hard").asInt(), 0);

  Highscore::saveWeekScore("week1", 100, kNormal);
  Highscore::saveWeekScore("week1", 50, kNormal);
  EXPECT_EQ(Highscore::weekScores.at("week1"), 100);
  Highscore::saveWeekScore("week1", 150, kNormal);
  EXPECT_EQ(onDisk("weekScores", "week1").asInt(), 150);
  Highscore::resetWeek("week1", kNormal);
  EXPECT_EQ(onDisk("weekScores", "week1").asInt(), 0);
}

TEST_F(HighscoreTest, LoadingTakesTheStoredMapsAndLeavesOutEntriesThatAreNotScores) {
  Highscore::saveScore("First Light", 700, kNormal, 0.75);
  Highscore::saveWeekScore("week2", 900, kHard);
  // Acts out a restart: the maps are emptied and the save is bound afresh, so the values after
  // load can only come from the file.
  Highscore::initClass();
  FlxSharedObject::closeAll();
  FlxG::save = make<FlxSave>();
  ASSERT_TRUE(FlxG::save->bind("tavrel"));
  Highscore::load();
  EXPECT_EQ(Highscore::songScores.at("first-light"), 700);
  EXPECT_EQ(Highscore::songRating.at("first-light"), 0.75);
  EXPECT_EQ(Highscore::weekScores.at("week2-hard"), 900);

  // A damaged or edited save: wrong kinds are left out, not read as 0.
  Dynamic scores = Dynamic::stringMap();
  scores.set("good", Dynamic(10));
  scores.set("text", Dynamic(std::string("lots")));
  // 1e12 is past the int32_t limit of 2147483647, so it is left out with the text and the list:
  // three in all.
  scores.set("huge", Dynamic(1e12));
  scores.set("list", Dynamic::array());
  FlxG::save->data.set("songScores", scores);
  FlxG::save->data.set("weekScores", Dynamic(std::string("none")));
  TraceCapture traces;
  Highscore::load();
  // The loaded map replaces the one in memory, so first-light is gone.
  EXPECT_EQ(Highscore::songScores, (std::map<std::string, int32_t>{{"good", 10}}));
  EXPECT_EQ(Highscore::weekScores.at("week2-hard"), 900) << "a stored value that is not a map is not taken";
  EXPECT_TRUE(traces.mentions("left out 3"));
  EXPECT_TRUE(traces.mentions("\"weekScores\" is not a map"));
}

TEST(HighscoreFloor, DecimalsAreRoundedDown) {
  struct Case {
    double value;
    int32_t decimals;
    double expected;
  };
  // Rounding goes towards minus infinity, so -1.25 becomes -1.3. Negative decimals do not round to
  // tens or hundreds: 5 with -2 stays 5. With 400 the power of ten is past a double's range, and
  // the value has to come back as it is. 0.57 * 100 is held as 56.99999999999999 and must still
  // give 57, while 56.999 must give 56.99, so the tolerance has to be tiny.
  for (const Case& c : std::vector<Case>{{0.98765, 2, 0.98},
                                         {3.7, 0, 3},
                                         {-1.25, 1, -1.3},
                                         {99.999, 2, 99.99},
                                         {5, -2, 5},
                                         {-0.5, 0, -1},
                                         {3e9, 1, 3e9},  // past 32 bits: no wrap to a negative
                                         {0.5, 400, 0.5},
                                         // Exact decimals whose binary product falls a hair short.
                                         {0.57 * 100, 2, 57},
                                         {0.29 * 100, 2, 29},
                                         {(0.1 + 0.2) * 100, 2, 30},
                                         {1.13 * 100, 0, 113},
                                         {-0.57 * 100, 2, -57},
                                         {0.56999 * 100, 2, 56.99},
                                         {-1.999, 2, -2},
                                         {0.004, 2, 0},
                                         {-0.004, 2, -0.01}}) {
    EXPECT_DOUBLE_EQ(Highscore::floorDecimal(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
  }
}

}  // namespace

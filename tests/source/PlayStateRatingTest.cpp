// The rating beside the score over tables of judgement sequences: the
// accuracy, the band's name (a percent equal to a threshold belongs to the
// band above) and the full-combo class; a script that takes the computation
// over; a rating table replaced by a script. Expected values are worked out
// by hand from the judgement weights (sick 1, good 0.75, bad 0.5, shit 0)
// and the bands of the starting table.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

class PlayStateRatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    screen = make<PlayState>();
    PlayState::setCurrent(screen.get());
  }
  void TearDown() override {
    screen->tearDownModel();
    screen = nullptr;
  }

  // Feeds one judgement the way the hit and miss handling feeds the
  // counters, then recomputes.
  void judge(char j) {
    PlayState& s = *screen;
    switch (j) {
      case 'S': s.runScore.totalNotesHit += 1; ++s.runScore.sicks; break;
      case 'G': s.runScore.totalNotesHit += 0.75; ++s.runScore.goods; break;
      case 'B': s.runScore.totalNotesHit += 0.5; ++s.runScore.bads; break;
      case 'X': ++s.runScore.shits; break;
      case 'M': s.combo = 0; ++s.runScore.songMisses; break;
    }
    ++s.runScore.totalPlayed;
    s.RecalculateRating();
  }
  void play(const std::string& sequence) {
    for (char j : sequence) judge(j);
  }
  Ref<TavrelLua> script(const std::string& name, const std::string& source) {
    folder.write("mods/scripts/" + name + ".lua", source);
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/" + name + ".lua", screen->scriptOwner());
    screen->luaArray.push_back(host);
    return host;
  }

  GameFolder folder;
  TraceCapture traces;
  Ref<PlayState> screen;
};

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST_F(PlayStateRatingTest, NameAccuracyAndFullComboClassFollowTheJudgements) {
  struct Case {
    std::string sequence;
    double percent;
    const char* name;
    const char* fc;
  };
  const std::vector<Case> cases = {
      {repeat('S', 10), 1.0, "Perfect!!", "SFC"},
      {repeat('S', 9) + "G", 0.975, "Sick!", "GFC"},
      {repeat('X', 5), 0.0, "You Suck!", "FC"},
      {"SGB", 0.75, "Good", "FC"},
      {repeat('S', 9) + "M", 0.9, "Sick!", "SDCB"},
      {repeat('S', 91) + repeat('M', 9), 0.91, "Sick!", "SDCB"},
      {repeat('S', 90) + repeat('M', 10), 0.9, "Sick!", "Clear"},
      {repeat('M', 3), 0.0, "You Suck!", "SDCB"},
      {repeat('M', 12), 0.0, "You Suck!", "Clear"},
      {"GG", 0.75, "Good", "GFC"},
      {"B", 0.5, "Bruh", "FC"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    play(c.sequence);
    EXPECT_DOUBLE_EQ(screen->runScore.ratingPercent, c.percent) << c.sequence;
    EXPECT_EQ(screen->runScore.ratingName, c.name) << c.sequence;
    EXPECT_EQ(screen->runScore.ratingFC.value_or("<null>"), c.fc) << c.sequence;
  }
}

TEST_F(PlayStateRatingTest, APercentOnAThresholdBelongsToTheBandAbove) {
  struct Case {
    double hit;
    const char* name;
  };
  // Out of 100 judged notes.
  const Case cases[] = {{19.9, "You Suck!"}, {20, "Shit"},  {39.9, "Shit"},  {40, "Bad"},      {50, "Bruh"},
                        {60, "Meh"},         {68.9, "Meh"}, {69, "Nice"},    {70, "Good"},     {80, "Great"},
                        {89.5, "Great"},     {90, "Sick!"}, {99.9, "Sick!"}, {100, "Perfect!!"}};
  for (const Case& c : cases) {
    screen->runScore.totalPlayed = 100;
    screen->runScore.totalNotesHit = c.hit;
    screen->RecalculateRating();
    EXPECT_EQ(screen->runScore.ratingName, c.name) << c.hit;
    EXPECT_DOUBLE_EQ(screen->runScore.ratingPercent, c.hit / 100) << c.hit;
  }
}

TEST_F(PlayStateRatingTest, NothingJudgedLeavesTheQuestionMarkAndAnEmptyClass) {
  EXPECT_FALSE(screen->runScore.ratingFC.has_value());
  auto host = script("watch", "function read() return tostring(rating) .. '|' .. ratingName .. '|' .. ratingFC end");
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingName, "?");
  EXPECT_EQ(screen->runScore.ratingPercent, 0);
  EXPECT_EQ(screen->runScore.ratingFC.value_or("<null>"), "");
  EXPECT_EQ(host->call("read").asString(), "0|?|");
}

TEST_F(PlayStateRatingTest, AScriptAnsweringStopKeepsTheResultsAndStillGetsTheGlobals) {
  play("SSG");
  const double percent = screen->runScore.ratingPercent;
  auto host = script("stop", R"(
    function onRecalculateRating() before = misses; return Function_Stop end
    function read() return before .. '|' .. misses .. '|' .. ratingName .. '|' .. ratingFC end
    function percent() return rating end)");
  judge('M');
  EXPECT_EQ(screen->runScore.ratingPercent, percent);
  EXPECT_EQ(screen->runScore.ratingName, "Sick!");
  EXPECT_EQ(screen->runScore.ratingFC.value_or(""), "GFC");
  // The inputs were published before the event, the old results after it.
  EXPECT_EQ(host->call("read").asString(), "1|1|Sick!|GFC");
  EXPECT_EQ(host->call("percent").asNumber(), percent);
}

TEST_F(PlayStateRatingTest, TenMissesAddedByAScriptMakeTheClassClearWithoutChangingTheAccuracy) {
  play("SSSS");
  screen->runScore.songMisses += 10;  // what addMisses(10) does before recomputing
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingFC.value_or(""), "Clear");
  EXPECT_EQ(screen->runScore.ratingPercent, 1);
}

TEST_F(PlayStateRatingTest, ATableReplacedByAScriptIsReadAfreshAndCheckedRowByRow) {
  play("SG");  // 0.875: "Great" with the starting table
  const Dynamic cls = Reflect::resolvePath("PlayState");
  // Every threshold at or below the percent: no band matches, the name stays.
  Reflect::setField(cls, "ratingStuff",
                    Dynamic::array({Dynamic::array({Dynamic("Low"), Dynamic(0.1)}),
                                    Dynamic::array({Dynamic("Top"), Dynamic(1)})}));
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingName, "Great");
  // Rows that are not [name, threshold] never match.
  Reflect::setField(cls, "ratingStuff",
                    Dynamic::array({Dynamic(3), Dynamic::array({Dynamic("NoLimit"), Dynamic()}),
                                    Dynamic::array({Dynamic("Fine"), Dynamic(0.95)}), Dynamic::array({Dynamic("Top")})}));
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingName, "Fine");
  // A table without rows keeps the name, also for a full percent.
  Reflect::setField(cls, "ratingStuff", Dynamic::array());
  screen->runScore.totalNotesHit = screen->runScore.totalPlayed;
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingName, "Fine");
  EXPECT_EQ(screen->runScore.ratingPercent, 1);
}

TEST_F(PlayStateRatingTest, AnAccuracySumAScriptMadeNotANumberCountsAsNothingHit) {
  play("SS");
  screen->runScore.totalNotesHit = std::numeric_limits<double>::quiet_NaN();
  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingPercent, 0);
  EXPECT_EQ(screen->runScore.ratingName, "You Suck!");
}

}  // namespace

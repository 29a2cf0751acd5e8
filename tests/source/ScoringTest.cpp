// The scoring part on its own: what each judgement is worth and the window it
// reaches to, what a miss costs, the accuracy, the bands of the starting
// rating table and the full-combo class, and counts that saturate. Then the
// song screen's names for the score, counts and rating, which scripts read
// and write by name although the values now live in the screen's RunScore.
// Expected values are the game's published rules (350/200/100/50 points,
// weights 1/0.75/0.5/0, windows 45/90/135 ms by default, ten points a miss,
// the ten bands), worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/play/PlayState.h"
#include "source/play/Scoring.h"
#include "source/script/TavrelLua.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class ScoringTest : public ::testing::Test {
 protected:
  void SetUp() override { ClientPrefs::initClass(); }
  void TearDown() override { ClientPrefs::initClass(); }
};

// The four counters of a record, in judgement order.
std::vector<int32_t> counters(const RunScore& s) { return {s.sicks, s.goods, s.bads, s.shits}; }

TEST_F(ScoringTest, EachJudgementIsWorthItsPointsAndWeightAndAddsToItsOwnCounter) {
  struct Case {
    Judgement judgement;
    const char* name;
    const int32_t* window;
    int32_t points;
    double weight;
    std::vector<int32_t> counted;  // sicks, goods, bads, shits after one rated hit
  };
  const Case cases[] = {
      {Judgement::Sick, "sick", &ClientPrefs::sickWindow, 350, 1.0, {1, 0, 0, 0}},
      {Judgement::Good, "good", &ClientPrefs::goodWindow, 200, 0.75, {0, 1, 0, 0}},
      {Judgement::Bad, "bad", &ClientPrefs::badWindow, 100, 0.5, {0, 0, 1, 0}},
      {Judgement::Shit, "shit", nullptr, 50, 0.0, {0, 0, 0, 1}},
  };
  ASSERT_EQ(Scoring::rows().size(), 4u);
  for (const Case& c : cases) {
    const JudgementRow& row = Scoring::row(c.judgement);
    EXPECT_EQ(row.judgement, c.judgement) << c.name;
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.window, c.window) << c.name;
    EXPECT_EQ(row.points, c.points) << c.name;
    EXPECT_EQ(row.weight, c.weight) << c.name;

    // A rated hit: the weight joins the sum, its counter grows; scored, the
    // points join the score and it is a hit and a judged note.
    RunScore rated;
    rated.addJudgement(c.judgement, true);
    EXPECT_EQ(counters(rated), c.counted) << c.name;
    EXPECT_EQ(rated.totalNotesHit, c.weight) << c.name;
    rated.addHitScore(c.judgement, true);
    EXPECT_EQ(rated.songScore, c.points) << c.name;
    EXPECT_EQ(rated.songHits, 1) << c.name;
    EXPECT_EQ(rated.totalPlayed, 1) << c.name;

    // A hit whose rating does not count: the weight and the points still
    // count, no counter, hit or judged note does.
    RunScore unrated;
    unrated.addJudgement(c.judgement, false);
    unrated.addHitScore(c.judgement, false);
    EXPECT_EQ(counters(unrated), (std::vector<int32_t>{0, 0, 0, 0})) << c.name;
    EXPECT_EQ(unrated.totalNotesHit, c.weight) << c.name;
    EXPECT_EQ(unrated.songScore, c.points) << c.name;
    EXPECT_EQ(unrated.songHits, 0) << c.name;
    EXPECT_EQ(unrated.totalPlayed, 0) << c.name;
  }
}

TEST_F(ScoringTest, AHitEarnsTheFirstWindowItsDistanceDoesNotPass) {
  struct Case {
    double distance;
    Judgement expected;
  };
  // The default windows: 45, 90 and 135 ms.
  const std::vector<Case> byDefault = {
      {0, Judgement::Sick},       {-30, Judgement::Sick},      {45, Judgement::Sick},
      {45.001, Judgement::Good},  {90, Judgement::Good},       {90.5, Judgement::Bad},
      {135, Judgement::Bad},      {135.0001, Judgement::Shit}, {136, Judgement::Shit},
      {1e9, Judgement::Shit},     {kInf, Judgement::Shit},     {kNaN, Judgement::Shit},
      {-kInf, Judgement::Sick},
  };
  // Windows a player narrowed to 10, 20 and 30 ms.
  const std::vector<Case> narrowed = {
      {10, Judgement::Sick}, {11, Judgement::Good}, {20, Judgement::Good},
      {25, Judgement::Bad},  {30, Judgement::Bad},  {31, Judgement::Shit},
  };
  const Dynamic clock(Reflect::resolveClass("Conductor"));
  auto check = [&clock](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(Scoring::judge(c.distance), c.expected) << c.distance;
      // The clock's judgement, which scripts call by name, answers the name
      // of the same judgement.
      const Dynamic named = Reflect::callMethod(clock, "judgeNote", std::vector<Dynamic>{Dynamic(), Dynamic(c.distance)});
      EXPECT_EQ(named.asString(), Scoring::row(c.expected).name) << c.distance;
    }
  };
  check(byDefault);
  EXPECT_EQ(Scoring::settingsWindows(), (Scoring::Windows{45, 90, 135}));
  ClientPrefs::sickWindow = 10;
  ClientPrefs::goodWindow = 20;
  ClientPrefs::badWindow = 30;
  EXPECT_EQ(Scoring::settingsWindows(), (Scoring::Windows{10, 20, 30}));
  check(narrowed);

  // Windows of a caller's own, in fractions of a millisecond: a sixth of a
  // second split in quarters (41.67, 83.33 and 125 ms).
  const double zone = 1000.0 / 6;
  const Scoring::Windows quarters = {zone * 0.25, zone * 0.5, zone * 0.75};
  EXPECT_EQ(Scoring::judge(zone * 0.25, quarters), Judgement::Sick);
  EXPECT_EQ(Scoring::judge(41.7, quarters), Judgement::Good);
  EXPECT_EQ(Scoring::judge(83.34, quarters), Judgement::Bad);
  EXPECT_EQ(Scoring::judge(125, quarters), Judgement::Bad);
  EXPECT_EQ(Scoring::judge(125.01, quarters), Judgement::Shit);
}

TEST_F(ScoringTest, AMissIsAJudgedNoteThatCostsTenPointsWhenPenalisedAndCountsWhenCounted) {
  struct Case {
    bool counted;
    bool penalised;
    int32_t misses, score;
  };
  const Case cases[] = {
      {true, true, 1, 990},    // a note that passed, outside practice mode
      {true, false, 1, 1000},  // practice mode
      {false, true, 0, 990},   // a stray press while the song ends
      {false, false, 0, 1000},
  };
  for (const Case& c : cases) {
    RunScore s;
    s.songScore = 1000;
    s.addMiss(c.counted, c.penalised);
    EXPECT_EQ(s.songMisses, c.misses) << c.counted << c.penalised;
    EXPECT_EQ(s.songScore, c.score) << c.counted << c.penalised;
    EXPECT_EQ(s.totalPlayed, 1) << c.counted << c.penalised;
    EXPECT_EQ(s.totalNotesHit, 0) << c.counted << c.penalised;
    EXPECT_EQ(counters(s), (std::vector<int32_t>{0, 0, 0, 0}));
  }
  // A miss at no score goes below zero.
  RunScore s;
  s.addMiss(true, true);
  s.addMiss(true, true);
  EXPECT_EQ(s.songScore, -20);
}

TEST_F(ScoringTest, CountsAScriptSetToTheEndsOfTheRangeStayThere) {
  RunScore s;
  s.songScore = kIntMax - 100;
  s.addHitScore(Judgement::Sick, true);
  EXPECT_EQ(s.songScore, kIntMax);
  s.songScore = kIntMin + 5;
  s.addMiss(true, true);
  EXPECT_EQ(s.songScore, kIntMin);
  s.songMisses = kIntMax;
  s.totalPlayed = kIntMax;
  s.songHits = kIntMax;
  s.goods = kIntMax;
  s.addMiss(true, false);
  s.addJudgement(Judgement::Good, true);
  s.addHitScore(Judgement::Good, true);
  EXPECT_EQ(s.songMisses, kIntMax);
  EXPECT_EQ(s.totalPlayed, kIntMax);
  EXPECT_EQ(s.songHits, kIntMax);
  EXPECT_EQ(s.goods, kIntMax);
}

TEST_F(ScoringTest, AccuracyIsTheWeightShareHeldBetweenZeroAndOne) {
  struct Case {
    double weightSum;
    int32_t judged;
    double expected;
  };
  const Case cases[] = {
      {69, 100, 0.69}, {9.75, 10, 0.975}, {0, 5, 0},     {3, 4, 0.75},
      {150, 100, 1},   {-3, 4, 0},        {kNaN, 5, 0},  {kInf, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Scoring::accuracy(c.weightSum, c.judged), c.expected) << c.weightSum << "/" << c.judged;
  }
}

TEST_F(ScoringTest, APercentFallsInTheBandWhoseThresholdIsAboveIt) {
  const Dynamic bands = PlayState::defaultRatingStuff();
  struct Case {
    double percent;
    const char* name;
  };
  const Case cases[] = {
      {0, "You Suck!"}, {0.199, "You Suck!"}, {0.2, "Shit"},  {0.4, "Bad"},     {0.5, "Bruh"},
      {0.6, "Meh"},     {0.689, "Meh"},       {0.69, "Nice"}, {0.7, "Good"},    {0.8, "Great"},
      {0.895, "Great"}, {0.9, "Sick!"},       {0.999, "Sick!"}, {1, "Perfect!!"},
  };
  for (const Case& c : cases) {
    std::string name = "before";
    EXPECT_TRUE(Scoring::bandName(bands, c.percent, name)) << c.percent;
    EXPECT_EQ(name, c.name) << c.percent;
  }

  // Tables a script could make: nothing fits, and the name is left alone.
  auto row = [](Dynamic name, Dynamic threshold) { return Dynamic::array({name, threshold}); };
  const Dynamic low = Dynamic::array({row(Dynamic("A"), Dynamic(0.1)), row(Dynamic("B"), Dynamic(0.2)),
                                      row(Dynamic("Top"), Dynamic(1))});
  const Dynamic broken = Dynamic::array({Dynamic(7), row(Dynamic("No number"), Dynamic("0.9")),
                                         row(Dynamic("Null"), Dynamic()), row(Dynamic("Top"), Dynamic(1))});
  struct Odd {
    Dynamic bands;
    double percent;
    bool fits;
    const char* name;
  };
  const Odd odd[] = {
      {low, 0.5, false, "kept"},          // every threshold at or below the percent
      {low, 1, true, "Top"},              // the last row names a full percent
      {broken, 0.5, false, "kept"},       // rows that are not [name, number] never fit
      {Dynamic::array(), 1, false, "kept"},
      {Dynamic(), 0.5, false, "kept"},
      {Dynamic::array({row(Dynamic(3), Dynamic(0.9)), row(Dynamic("x"), Dynamic(1))}), 0.5, true, "3"},
  };
  for (const Odd& c : odd) {
    std::string name = "kept";
    EXPECT_EQ(Scoring::bandName(c.bands, c.percent, name), c.fits) << c.bands.toString() << " " << c.percent;
    EXPECT_EQ(name, c.name) << c.bands.toString() << " " << c.percent;
  }
}

TEST_F(ScoringTest, TheFullComboClassIsTheWorstJudgementCountedUnlessANoteWasMissed) {
  struct Case {
    int32_t sicks, goods, bads, shits, misses;
    const char* fc;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, ""},     {10, 0, 0, 0, 0, "SFC"},  {9, 1, 0, 0, 0, "GFC"},  {0, 3, 0, 0, 0, "GFC"},
      {5, 5, 1, 0, 0, "FC"},   {0, 0, 0, 5, 0, "FC"},    {9, 0, 0, 0, 1, "SDCB"}, {0, 0, 0, 0, 9, "SDCB"},
      {90, 0, 0, 0, 10, "Clear"}, {0, 0, 0, 0, 12, "Clear"},
  };
  for (const Case& c : cases) {
    RunScore s;
    s.sicks = c.sicks;
    s.goods = c.goods;
    s.bads = c.bads;
    s.shits = c.shits;
    s.songMisses = c.misses;
    EXPECT_STREQ(Scoring::fullComboClass(s), c.fc)
        << c.sicks << "/" << c.goods << "/" << c.bads << "/" << c.shits << " misses " << c.misses;
  }
}

TEST_F(ScoringTest, RatingARunGivesAccuracyBandAndClassAndWithNothingJudgedOnlyTheQuestionMark) {
  const Dynamic bands = PlayState::defaultRatingStuff();
  // Nine sick hits and one good one: 9.75 of 10.
  RunScore run;
  for (int i = 0; i < 9; ++i) {
    run.addJudgement(Judgement::Sick, true);
    run.addHitScore(Judgement::Sick, true);
  }
  run.addJudgement(Judgement::Good, true);
  run.addHitScore(Judgement::Good, true);
  run.rate(bands);
  EXPECT_EQ(run.songScore, 9 * 350 + 200);
  EXPECT_DOUBLE_EQ(run.ratingPercent, 0.975);
  EXPECT_EQ(run.ratingName, "Sick!");
  EXPECT_EQ(run.ratingFC.value_or("<null>"), "GFC");
  // A miss: 9.75 of 11 (0.886, a band lower), and the class says a note
  // was missed.
  run.addMiss(true, true);
  run.rate(bands);
  EXPECT_EQ(run.songScore, 9 * 350 + 200 - 10);
  EXPECT_DOUBLE_EQ(run.ratingPercent, 9.75 / 11);
  EXPECT_EQ(run.ratingName, "Great");
  EXPECT_EQ(run.ratingFC.value_or("<null>"), "SDCB");

  RunScore fresh;
  EXPECT_EQ(fresh.ratingName, "?");
  EXPECT_FALSE(fresh.ratingFC.has_value());
  fresh.ratingPercent = 0.5;
  fresh.ratingName = "Old";
  fresh.rate(bands);
  EXPECT_EQ(fresh.ratingName, "?");
  EXPECT_EQ(fresh.ratingPercent, 0.5);
  EXPECT_EQ(fresh.ratingFC.value_or("<null>"), "");
}

// ---- the song screen's names

class ScoringByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    screen = make<PlayState>();
    PlayState::setCurrent(screen.get());
    self = Dynamic(screen.get());
  }
  void TearDown() override {
    for (const Ref<TavrelLua>& host : screen->luaArray) host->stop();
    screen->tearDownModel();
    self = Dynamic();
    screen = nullptr;
  }
  Ref<TavrelLua> script(const std::string& source) {
    folder.write("mods/scripts/score.lua", source);
    Ref<TavrelLua> host = TavrelLua::create("mods/scripts/score.lua", screen->scriptOwner());
    screen->luaArray.push_back(host);
    return host;
  }
  static Dynamic call(TavrelLua& host, const char* fn, std::vector<Dynamic> args = {}) { return host.call(fn, args); }

  GameFolder folder;
  TraceCapture traces;
  Ref<PlayState> screen;
  Dynamic self;
};

TEST_F(ScoringByNameTest, EveryMovedNameReadsAndWritesTheRunScoreWithItsTypesConversions) {
  struct Case {
    const char* name;
    Dynamic written;
    Dynamic expected;
  };
  const Case cases[] = {
      // Integer counts cut a fraction toward zero and take a flag as 0 or 1.
      {"songScore", Dynamic(1234.9), Dynamic(1234)},
      {"songHits", Dynamic(-2.5), Dynamic(-2)},
      {"songMisses", Dynamic(true), Dynamic(1)},
      {"sicks", Dynamic(3), Dynamic(3)},
      {"goods", Dynamic(4.2), Dynamic(4)},
      {"bads", Dynamic(5), Dynamic(5)},
      {"shits", Dynamic(6), Dynamic(6)},
      {"totalPlayed", Dynamic(18), Dynamic(18)},
      // The weight sum and the accuracy are numbers; an integer widens.
      {"totalNotesHit", Dynamic(12.25), Dynamic(12.25)},
      {"ratingPercent", Dynamic(1), Dynamic(1.0)},
      // The name takes the text form of a number; the class may be null.
      {"ratingName", Dynamic(42), Dynamic("42")},
      {"ratingFC", Dynamic("GFC"), Dynamic("GFC")},
  };
  for (const Case& c : cases) {
    Reflect::setField(self, c.name, c.written, Access::Script);
    const Dynamic v = Reflect::field(self, c.name);
    EXPECT_TRUE(v.same(c.expected)) << c.name << " = " << c.written.toString() << " reads " << v.toString();
  }
  const RunScore& s = screen->runScore;
  EXPECT_EQ(s.songScore, 1234);
  EXPECT_EQ(s.songHits, -2);
  EXPECT_EQ(s.songMisses, 1);
  EXPECT_EQ(counters(s), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(s.totalPlayed, 18);
  EXPECT_EQ(s.totalNotesHit, 12.25);
  EXPECT_EQ(s.ratingPercent, 1.0);
  EXPECT_EQ(s.ratingName, "42");
  EXPECT_EQ(s.ratingFC.value_or("<null>"), "GFC");

  // A plain write stores as a write through the property does.
  Reflect::setField(self, "songScore", Dynamic(77), Access::Script, Write::Plain);
  EXPECT_EQ(s.songScore, 77);
  Reflect::setField(self, "ratingFC", Dynamic(), Access::Script, Write::Plain);
  EXPECT_FALSE(s.ratingFC.has_value());
  EXPECT_TRUE(Reflect::field(self, "ratingFC").isNull());
  // A value no rule converts is refused, and the count keeps its value.
  EXPECT_THROW(Reflect::setField(self, "songScore", Dynamic::record(), Access::Script), Error);
  EXPECT_EQ(s.songScore, 77);
  EXPECT_THROW(Reflect::setField(self, "totalNotesHit", Dynamic::array(), Access::Script), Error);
  EXPECT_EQ(s.totalNotesHit, 12.25);
}

TEST_F(ScoringByNameTest, TheMovedNamesKeepTheirPlacesInTheScreensList) {
  const std::vector<std::string> names = Reflect::fieldNames(self);
  auto at = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // Each run stands as it always has, between the same neighbours.
  const std::vector<std::vector<std::string>> runs = {
      {"timeBar", "sicks", "goods", "bads", "shits", "messageSprites"},
      {"dialogueJson", "songScore", "opponentScore", "gfScore", "songHits", "songMisses", "defaultCamZoom"},
      {"transitioning", "totalPlayed", "totalNotesHit", "showCombo"},
      {"closeLuas", "ratingName", "ratingPercent", "ratingFC"},
  };
  for (const auto& run : runs) {
    const ptrdiff_t first = at(run.front());
    ASSERT_LT(first, ptrdiff_t(names.size())) << run.front();
    for (size_t i = 1; i < run.size(); ++i) EXPECT_EQ(at(run[i]), first + ptrdiff_t(i)) << run[i];
  }
}

TEST_F(ScoringByNameTest, ScriptsReadAndWriteTheMovedNamesAndHearTheRecalculatedRating) {
  auto host = script(R"(
    function get(name) return getProperty(name) end
    function set(name, value) setProperty(name, value) end
    function globals() return score .. '|' .. misses .. '|' .. hits .. '|' .. rating .. '|' .. ratingName .. '|' .. ratingFC end
  )");
  screen->runScore.songScore = 4200;
  screen->runScore.ratingName = "Great";
  screen->runScore.sicks = 7;
  EXPECT_EQ(call(*host, "get", {Dynamic("songScore")}).asNumber(), 4200);
  EXPECT_EQ(call(*host, "get", {Dynamic("ratingName")}).asString(), "Great");
  EXPECT_EQ(call(*host, "get", {Dynamic("sicks")}).asNumber(), 7);
  EXPECT_TRUE(call(*host, "get", {Dynamic("ratingFC")}).isNull());

  // Three good hits and a miss, written by the script: 2.25 of 4.
  call(*host, "set", {Dynamic("goods"), Dynamic(3)});
  call(*host, "set", {Dynamic("songMisses"), Dynamic(1)});
  call(*host, "set", {Dynamic("songHits"), Dynamic(3)});
  call(*host, "set", {Dynamic("totalPlayed"), Dynamic(4)});
  call(*host, "set", {Dynamic("totalNotesHit"), Dynamic(2.25)});
  call(*host, "set", {Dynamic("songScore"), Dynamic(590.5)});
  EXPECT_EQ(screen->runScore.goods, 3);
  EXPECT_EQ(screen->runScore.songMisses, 1);
  EXPECT_EQ(screen->runScore.songHits, 3);
  EXPECT_EQ(screen->runScore.totalPlayed, 4);
  EXPECT_EQ(screen->runScore.totalNotesHit, 2.25);
  EXPECT_EQ(screen->runScore.songScore, 590);

  screen->RecalculateRating();
  EXPECT_EQ(screen->runScore.ratingPercent, 0.5625);
  EXPECT_EQ(screen->runScore.ratingName, "Bruh");
  EXPECT_EQ(screen->runScore.ratingFC.value_or("<null>"), "SDCB");
  EXPECT_EQ(call(*host, "globals").asString(), "590|1|3|0.5625|Bruh|SDCB");
  EXPECT_EQ(call(*host, "get", {Dynamic("ratingPercent")}).asNumber(), 0.5625);
}

}  // namespace

/*
 * Checks the song clock: the beat and step lengths it derives from a tempo, the rating of a hit by
 * its timing difference, the map of tempo changes built from a chart, and the step found for a
 * song position. The clock's state is static, so the fixture sets it up again before each test.
 * Tests first call the C++ functions directly, then reach the same state by name through Reflect,
 * where malformed values must throw and leave the old map in place.
 */
#include "source/core/Conductor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/data/Song.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// Conductor and ClientPrefs hold static values that the tests overwrite, so a test must not count
// on what an earlier one left behind.
class ConductorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings come first because Conductor::initClass works out the safe zone from
    // ClientPrefs::safeFrames.
    ClientPrefs::initClass();
    Conductor::initClass();
  }
  void TearDown() override { Conductor::shutdownClass(); }
};

// A chart at `bpm` whose sections are given as {lengthInSteps, changeBPM, bpm}.
struct S {
  // Empty stands for a section that gives no length; it adds neither steps nor time to the map.
  std::optional<int32_t> steps;
  bool change;
  // Counts only where change is true; otherwise the section keeps the tempo already in force.
  double bpm;
};
ChartData chartOf(double bpm, const std::vector<S>& sections) {
  ChartData chart;
  chart.bpm = bpm;
  for (const S& s : sections) {
    ChartSection section;
    section.lengthInSteps = s.steps;
    section.changeBPM = s.change;
    section.bpm = s.bpm;
    chart.notes.push_back(section);
  }
  return chart;
}

// The chart's own tempo is passed apart from the sections: it measures the time up to the first
// change, and a section that "changes" to it makes no entry.
void mapChart(const ChartData& chart) { Conductor::mapBPMChanges(chart.bpm, chart.sectionTempos()); }

TEST_F(ConductorTest, StartsAtOneHundredBeatsAMinute) {
  EXPECT_EQ(Conductor::bpm, 100);
  // A beat is 60000 / 100 = 600 ms and a step is a quarter of that, 150 ms.
  EXPECT_EQ(Conductor::crochet, 600);
  EXPECT_EQ(Conductor::stepCrochet, 150);
  EXPECT_NEAR(Conductor::safeZoneOffset, 166.6666667, 1e-6);  // 10 frames at 60 per second
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

TEST_F(ConductorTest, TheSafeZoneFollowsTheSafeFramesOfTheSettings) {
  ClientPrefs::safeFrames = 5;
  // The offset is worked out when initClass runs, so it runs again after the setting changes: 5
  // frames at 60 per second are 83.33 ms.
  Conductor::initClass();
  EXPECT_NEAR(Conductor::safeZoneOffset, 83.3333333, 1e-6);
}

// Hits rated against the default windows of 45, 90 and 135 ms, and against
// windows a player narrowed.
TEST_F(ConductorTest, AHitIsRatedByTheFirstWindowThatHoldsItsDifference) {
  struct Case {
    double diff;
    const char* rating;
  };
  // Each window includes its upper edge: 45 is still "sick", 45.001 is not. NaN compares false
  // with every window and so ends at the last rating.
  for (const Case& c : std::vector<Case>{{0, "sick"},
                                         {-30, "sick"},
                                         {45, "sick"},
                                         {45.001, "good"},
                                         {90, "good"},
                                         {90.5, "bad"},
                                         {135, "bad"},
                                         {135.0001, "shit"},
                                         {136, "shit"},
                                         {1e9, "shit"},
                                         {std::nan(""), "shit"}}) {
    EXPECT_EQ(Conductor::judgeNote(c.diff), c.rating) << c.diff;
  }
  ClientPrefs::sickWindow = 10;
  ClientPrefs::goodWindow = 20;
  ClientPrefs::badWindow = 30;
  for (const Case& c : std::vector<Case>{{10, "sick"}, {11, "good"}, {20, "good"}, {25, "bad"}, {31, "shit"}}) {
    EXPECT_EQ(Conductor::judgeNote(c.diff), c.rating) << c.diff;
  }
  const Dynamic cls(Reflect::resolveClass("Conductor"));
  // A null difference is rated as 0. The narrowed windows still hold here, so 21 in the second
  // argument lies past 20 and within 30, "bad"; the default windows would call it "sick".
  EXPECT_EQ(Reflect::callMethod(cls, "judgeNote", std::vector<Dynamic>{Dynamic()}).asString(), "sick");
  EXPECT_EQ(Reflect::callMethod(cls, "judgeNote", std::vector<Dynamic>{Dynamic(), Dynamic(21)}).asString(), "bad");
}

TEST_F(ConductorTest, ChangingTheTempoSetsBeatAndStepLengthsAndNothingElse) {
  Conductor::songPosition = 1234;
  // The position and this entry are there to show that a tempo change leaves both alone.
  Conductor::bpmChangeMap = {{4, 600, 120}};
  EXPECT_TRUE(Conductor::changeBPM(150));
  EXPECT_EQ(Conductor::bpm, 150);
  EXPECT_EQ(Conductor::crochet, 400);
  EXPECT_EQ(Conductor::stepCrochet, 100);
  EXPECT_EQ(Conductor::songPosition, 1234);
  EXPECT_EQ(Conductor::bpmChangeMap.size(), 1u);
  Conductor::changeBPM(128);
  EXPECT_EQ(Conductor::crochet, 468.75);  // a bar of 4 beats at 128 BPM is 1.875 s
}

TEST_F(ConductorTest, ATempoThatIsNotAPositiveNumberIsRefusedAndTheClockKeepsItsOwn) {
  // A tempo other than the starting 100 shows that a refusal keeps the current tempo rather than
  // going back to the default.
  Conductor::changeBPM(150);
  TraceCapture traces;
  for (double bad : {0.0, -60.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(Conductor::changeBPM(bad)) << bad;
    EXPECT_EQ(Conductor::bpm, 150);
    EXPECT_EQ(Conductor::stepCrochet, 100);
  }
  // One trace for each refused value.
  EXPECT_EQ(traces.count("refused the tempo"), 4);
}

TEST_F(ConductorTest, TheTempoMapHasAnEntryWhereASectionChangesToANewTempo) {
  // 16-step sections at 100 BPM are 2400 ms long; the third section starts
  // at step 32, 4800 ms, and is measured at its own 200 BPM (1200 ms).
  mapChart(chartOf(100, {{16, false, 100}, {16, false, 100}, {16, true, 200}, {16, true, 200},
                                         {16, true, 100}, {8, false, 50}, {16, true, 150}}));
  // The second 200 adds no entry, as that tempo is already in force. Two sections of 1200 ms lead
  // to step 64 at 7200 ms. Then 16 steps at 100 BPM take 2400 ms and the 8-step section 1200 ms,
  // its 50 ignored without the change flag, which gives step 88 at 10800 ms.
  const std::vector<BpmChangeEvent> expected = {{32, 4800, 200}, {64, 7200, 100}, {88, 10800, 150}};
  EXPECT_EQ(Conductor::bpmChangeMap, expected);
}

TEST_F(ConductorTest, TheTempoMapEdgeCases) {
  TraceCapture traces;
  mapChart(chartOf(100, {}));
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
  EXPECT_TRUE(traces.mentions("new BPM map BUDDY []"));

  // A change on the first section counts; the chart's own tempo never does.
  mapChart(chartOf(100, {{16, true, 120}, {16, true, 120}}));
  // The second section repeats 120, so one entry remains, at step 0.
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{0, 0, 120}}));

  // A section with no length counts no steps.
  mapChart(chartOf(100, {{std::nullopt, false, 0}, {32, false, 0}, {16, true, 75}}));
  // The 32 steps before the change last 150 ms each, 4800 ms in all.
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{32, 4800, 75}}));
  EXPECT_TRUE(traces.mentions("new BPM map BUDDY [{stepTime: 32, songTime: 4800, bpm: 75}]"));

  // A map taken before is not changed by the next one.
  const std::vector<BpmChangeEvent> before = Conductor::bpmChangeMap;
  mapChart(chartOf(100, {}));
  EXPECT_EQ(before.size(), 1u);
}

// Steps as screens (inclusive, after the note offset) and overlays
// (strictly after a change, no offset) count them.
TEST_F(ConductorTest, StepsComeFromTheChangeInForceAndTheClocksStepLength) {
  struct Case {
    std::vector<BpmChangeEvent> map;
    double bpm;
    double position;
    bool inclusive;
    int32_t step;
  };
  // At 200 BPM a step is 75 ms. Once the change is in force, steps count on from its 32: 4875 is
  // 75 ms past 4800, so 33. The overlay's count therefore drops from 64 at the change to 33 just
  // after it.
  const std::vector<BpmChangeEvent> change = {{32, 4800, 200}};
  const double kNaN = std::nan("");
  // Steps round down, not towards zero, so -1 ms is already step -1. NaN gives 0, and positions
  // too large for an int32_t stop at its ends.
  for (const Case& c : std::vector<Case>{
           {{}, 100, 0, true, 0},
           {{}, 100, 149.9, true, 0},
           {{}, 100, 150, true, 1},
           {{}, 100, 170 - 20, true, 1},  // position 170 with a note offset of 20
           {{}, 100, 160 - 20, true, 0},
           {{}, 100, 160, false, 1},
           {{}, 100, -1, true, -1},
           {{}, 100, -300, true, -2},
           {change, 200, 4800, true, 32},   // at the change a screen already uses it
           {change, 200, 4800, false, 64},  // an overlay does not: 4800 / 75
           {change, 200, 4875, true, 33},
           {change, 200, 4875, false, 33},
           {{}, 100, kNaN, true, 0},
           {{}, 100, 1e300, true, std::numeric_limits<int32_t>::max()},
           {{}, 100, -1e300, true, std::numeric_limits<int32_t>::min()},
       }) {
    // The map and the clock's tempo are set separately, since stepAt takes the starting step from
    // the map but the step length from the clock.
    Conductor::bpmChangeMap = c.map;
    Conductor::changeBPM(c.bpm);
    EXPECT_EQ(Conductor::stepAt(c.position, c.inclusive), c.step)
        << "position " << c.position << (c.inclusive ? " (screen)" : " (overlay)");
  }
}

TEST_F(ConductorTest, ScriptsReachTheClockByName) {
  const Dynamic cls(Reflect::resolveClass("Conductor"));
  ASSERT_FALSE(cls.isNull());
  for (const char* fn : {"changeBPM", "judgeNote", "mapBPMChanges"}) {
    EXPECT_TRUE(Reflect::field(cls, fn).isFunction()) << fn << " can be fetched as a function value";
  }
  EXPECT_EQ(Reflect::field(cls, "judgeNote")({Dynamic(), Dynamic(100)}).asString(), "bad");
  Reflect::setField(cls, "songPosition", Dynamic(2500.5));
  EXPECT_EQ(Conductor::songPosition, 2500.5);
  Reflect::callMethod(cls, "changeBPM", std::vector<Dynamic>{Dynamic(120)});
  // Calling by name recomputes the lengths too: 60000 / 120 = 500.
  EXPECT_EQ(Reflect::field(cls, "crochet").asNumber(), 500);

  // The clock stands at 120 now, but the chart is measured at its own 100: 16 steps of 150 ms put
  // the change at 2400 ms. At 120 it would be 2000.
  Dynamic chart = Dynamic::record({{"bpm", Dynamic(100)},
                                   {"notes", Dynamic::array({Dynamic::record({{"lengthInSteps", Dynamic(16)}}),
                                                             Dynamic::record({{"changeBPM", Dynamic(true)},
                                                                              {"bpm", Dynamic(50)}})})}});
  Reflect::callMethod(cls, "mapBPMChanges", std::vector<Dynamic>{chart});
  const Dynamic map = Reflect::field(cls, "bpmChangeMap");
  ASSERT_EQ(map.length(), 1);
  EXPECT_EQ(map.at(0).get("stepTime").asInt(), 16);
  EXPECT_EQ(map.at(0).get("songTime").asNumber(), 2400);
  EXPECT_EQ(map.at(0).get("bpm").asNumber(), 50);

  // A chart whose tempo the clock cannot read is refused as a whole, and the
  // map stays; the same chart wrapped as a file holds it is read alike.
  auto section = [](Dynamic change, Dynamic bpm) {
    return Dynamic::record({{"changeBPM", change}, {"bpm", bpm}});
  };
  // In order: a tempo of zero, notes that are no list, a change without a tempo, a change flag
  // that is a number instead of a boolean, a negative length, and a value that is no record.
  const Dynamic refused[] = {
      Dynamic::record({{"bpm", Dynamic(0)}}),
      Dynamic::record({{"bpm", Dynamic(120)}, {"notes", Dynamic(std::string("x"))}}),
      Dynamic::record({{"bpm", Dynamic(120)}, {"notes", Dynamic::array({section(Dynamic(true), Dynamic())})}}),
      Dynamic::record({{"bpm", Dynamic(120)}, {"notes", Dynamic::array({section(Dynamic(1), Dynamic(90))})}}),
      Dynamic::record({{"bpm", Dynamic(120)},
                       {"notes", Dynamic::array({Dynamic::record({{"lengthInSteps", Dynamic(-1)}})})}}),
      Dynamic(std::string("chart"))};
  for (const Dynamic& bad : refused) {
    EXPECT_THROW(Reflect::callMethod(cls, "mapBPMChanges", std::vector<Dynamic>{bad}), Error);
    // The entry left is the one from the chart mapped before; a refused chart must not clear or
    // partly fill the map.
    EXPECT_EQ(Conductor::bpmChangeMap.size(), 1u);
  }
  Reflect::callMethod(cls, "mapBPMChanges",
                      std::vector<Dynamic>{Dynamic::record(
                          {{"song", Dynamic::record({{"bpm", Dynamic(100)},
                                                     {"notes", Dynamic::array({section(Dynamic(true), Dynamic(80))})}})}})});
  EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BpmChangeEvent>{{0, 0, 80}}));

  // A map written by name must have the shape of one; otherwise the old stays.
  EXPECT_THROW(Reflect::setField(cls, "bpmChangeMap", Dynamic(std::string("fast"))), Error);
  // The fields are all there, but a tempo of 0 is refused, so the values are checked as well as
  // the shape.
  EXPECT_THROW(Reflect::setField(cls, "bpmChangeMap",
                                 Dynamic::array({Dynamic::record({{"stepTime", Dynamic(0)}, {"songTime", Dynamic(0)},
                                                                  {"bpm", Dynamic(0)}})})),
               Error);
  EXPECT_EQ(Conductor::bpmChangeMap.size(), 1u);
  // An empty list is a valid map and clears the old one.
  Reflect::setField(cls, "bpmChangeMap", Dynamic::array());
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

}  // namespace

/*
 * Feeds stage JSON written in the test to StageData::parse and pins what comes back, with no
 * screen built. The Loaded result is either a StageLayout or a failure carrying a ContentFault and
 * a message, so a test asks ok() before reading either side. The default layout and the stage a
 * chart falls back to are checked against literal values, so changing a default, a message or a
 * song's stage shows up here.
 */
#include "source/data/StageData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/data/Song.h"

namespace {

// The text gives the zoom, the three positions and the folder; the keys from camera_speed on are
// absent and must read as defaults. The 20.5 shows that a position keeps its fraction.
TEST(StageFile, KeysAFileLacksTakeTheirDefaults) {
  Loaded<StageLayout> s = StageData::parse(R"({"defaultZoom": 1.05, "boyfriend": [500, 20],
      "girlfriend": [300, 0], "opponent": [-100, 20.5], "directory": "week2"})");
  ASSERT_TRUE(s.ok()) << s.failure().message;
  EXPECT_EQ(s->directory, "week2");
  EXPECT_EQ(s->defaultZoom, 1.05);
  EXPECT_EQ(s->boyfriend, (StagePoint{500, 20}));
  EXPECT_EQ(s->opponent, (StagePoint{-100, 20.5}));
  EXPECT_EQ(s->camera_speed, 1);
  EXPECT_TRUE(s->isCamTweened);
  EXPECT_EQ(s->camera_DirectionOffset, 25);
  EXPECT_EQ(s->targetHUD, "");
  EXPECT_FALSE(s->isSquareAspect);
  EXPECT_FALSE(s->hide_girlfriend);
  EXPECT_EQ(s->camera_girlfriend, (StagePoint{0, 0}));
}

// These numbers do not fill gaps in a file: one without defaultZoom is refused, as the next test
// shows, and is not shown at 0.9.
TEST(StageFile, TheDefaultLayoutIsTheOneForAStageWithoutAFile) {
  const StageLayout d = StageLayout::defaults();
  EXPECT_EQ(d.directory, "");
  EXPECT_EQ(d.defaultZoom, 0.9);
  EXPECT_EQ(d.boyfriend, (StagePoint{770, 100}));
  EXPECT_EQ(d.girlfriend, (StagePoint{400, 130}));
  EXPECT_EQ(d.opponent, (StagePoint{100, 100}));
  EXPECT_EQ(d.camera_opponent, (StagePoint{0, 0}));
  EXPECT_EQ(d.camera_speed, 1);
  EXPECT_EQ(d.camera_DirectionOffset, 25);
  EXPECT_TRUE(d.isCamTweened);
  EXPECT_FALSE(d.isPixelStage);
}

TEST(StageFile, HostileStageFilesAreRefusedWithTheFileAndTheKeyNamed) {
  // The three positions without their braces, so a case can put one bad key in front of them. Put
  // in braces alone, they make a stage that lacks only its zoom.
  const std::string ok = R"("boyfriend": [0, 0], "girlfriend": [0, 0], "opponent": [0, 0])";
  struct Case {
    std::string text;
    ContentFault fault;
    std::string mentions;
  };
  // A zoom has to be a number above zero, so 0, -1 and "0.9" all fail. 1e300 is valid JSON and
  // still refused as a position. A bad element is named with its index, as in boyfriend[1].
  for (const Case& c : std::vector<Case>{
           {"{", ContentFault::NotJson, "not valid JSON"},
           {"[]", ContentFault::BadValue, "expected a stage object"},
           {"{" + ok + "}", ContentFault::BadValue, "defaultZoom: this key is required"},
           {R"({"defaultZoom": 1, "girlfriend": [0, 0], "opponent": [0, 0]})", ContentFault::BadValue,
            "boyfriend: this key is required"},
           {R"({"defaultZoom": 0, )" + ok + "}", ContentFault::BadValue, "defaultZoom"},
           {R"({"defaultZoom": -1, )" + ok + "}", ContentFault::BadValue, "defaultZoom"},
           {R"({"defaultZoom": "0.9", )" + ok + "}", ContentFault::BadValue, "defaultZoom"},
           {R"({"defaultZoom": 1, "boyfriend": [0], "girlfriend": [0, 0], "opponent": [0, 0]})",
            ContentFault::BadValue, "boyfriend"},
           {R"({"defaultZoom": 1, "boyfriend": [0, "up"], "girlfriend": [0, 0], "opponent": [0, 0]})",
            ContentFault::BadValue, "boyfriend[1]"},
           {R"({"defaultZoom": 1, "boyfriend": {"x": 0}, "girlfriend": [0, 0], "opponent": [0, 0]})",
            ContentFault::BadValue, "boyfriend"},
           {R"({"defaultZoom": 1, "boyfriend": [1e300, 0], "girlfriend": [0, 0], "opponent": [0, 0]})",
            ContentFault::BadValue, "boyfriend[0]"},
           {R"({"defaultZoom": 1, "camera_speed": -1, )" + ok + "}", ContentFault::BadValue, "camera_speed"},
           {R"({"defaultZoom": 1, "isPixelStage": 1, )" + ok + "}", ContentFault::BadValue, "isPixelStage"},
           {R"({"defaultZoom": 1, "directory": 2, )" + ok + "}", ContentFault::BadValue, "directory"},
           {R"({"defaultZoom": 1, "targetHUD": ["modernPlazmo"], )" + ok + "}", ContentFault::BadValue,
            "targetHUD"},
       }) {
    Loaded<StageLayout> s = StageData::parse(c.text, "stages/hostile.json");
    ASSERT_FALSE(s.ok()) << c.text;
    EXPECT_EQ(s.failure().fault, c.fault) << c.text;
    // A search from position 0 with rfind can match only at the very start, so the message has to
    // open with the file name given to parse.
    EXPECT_EQ(s.failure().message.rfind("stages/hostile.json: ", 0), 0u) << s.failure().message;
    EXPECT_NE(s.failure().message.find(c.mentions), std::string::npos) << c.text << "\n  -> " << s.failure().message;
  }
}

TEST(StageFile, AChartsStageIsItsOwnOrTheBuiltInStageOfItsSong) {
  struct Case {
    std::optional<std::string> stage;
    std::optional<std::string> song;
    std::string expected;
  };
  // A stage written in the chart wins even when it is empty. Without one the song's name decides,
  // whatever its case, but "static_signal" with an underscore is no match and gets "stage", as
  // does a chart without a song.
  for (const Case& c : std::vector<Case>{
           {"void", "Cloudline", "void"},
           {"", "Cloudline", ""},
           {std::nullopt, "Cloudline", "clouds"},
           {std::nullopt, "Static Signal", "tv"},
           {std::nullopt, "STATIC SIGNAL", "tv"},
           {std::nullopt, "static_signal", "stage"},
           {std::nullopt, "Someone Else's Song", "stage"},
           {std::nullopt, std::nullopt, "stage"},
       }) {
    ChartData chart;
    chart.stage = c.stage;
    chart.song = c.song;
    EXPECT_EQ(StageData::stageOfChart(chart), c.expected) << c.song.value_or("<null>");
  }
}

}  // namespace

// Charts, events, credits and stage files read from the asset and mods trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/data/StageData.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Checks how song content files are found, read and refused. The tests write small JSON files
// through the fixture's GameFolder, load them with Song or StageData, and compare the result.
// Which copy of a file wins depends on Paths::currentModDirectory, and loading a chart also writes
// StageData::forceNextDirectory; both are static, so the order of statements within a test
// matters. TraceCapture sees what is reported from the moment it is constructed, so its place in a
// test decides which loads it covers.
std::string chartNamed(const std::string& song, const std::string& stage) {
  // Both names are pasted in unescaped, so a quote or backslash in either would break the JSON.
  // The tempo has to be there: a chart without one is refused.
  return R"({"song": {"song": ")" + song + R"(", "bpm": 120, "stage": ")" + stage + R"(", "notes": []}})";
}

std::string stageIn(const std::string& directory) {
  return R"({"directory": ")" + directory +
         R"(", "defaultZoom": 1, "boyfriend": [0, 0], "girlfriend": [0, 0], "opponent": [0, 0]})";
}

class SongFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { initGameClasses(); }
  // gtest builds a new fixture object for each test, so each test gets its own GameFolder,
  // constructed before SetUp runs.
  GameFolder game;
};

TEST_F(SongFilesTest, AChartIsReadFromTheModsBeforeTheAssetsUnderItsSongPathName) {
  game.write("assets/data/my-song/my-song-hard.json", chartNamed("from assets", "none"));
  // Both names are lower-cased and their spaces become hyphens: "My Song" gives the folder my-song
  // and "My Song-Hard" the file my-song-hard.json.
  Loaded<ChartData> base = Song::loadFromJson("My Song-Hard", "My Song");
  ASSERT_TRUE(base.ok());
  EXPECT_EQ(base->song, "from assets");

  // Bytes after the closing brace must not spoil the chart. The escape ends at \x01 because "j" is
  // not a hex digit.
  game.write("mods/data/my-song/my-song-hard.json", chartNamed("from mods", "none") + "\n\x01junk");
  Loaded<ChartData> global = Song::loadFromJson("My Song-Hard", "My Song");
  ASSERT_TRUE(global.ok());
  EXPECT_EQ(global->song, "from mods");

  game.write("mods/m/data/my-song/my-song-hard.json", chartNamed("from m", "none"));
  Paths::currentModDirectory = "m";
  EXPECT_EQ(Song::loadFromJson("My Song-Hard", "My Song")->song, "from m");
  // The mod "other" has no copy of this chart, so the search falls back to mods/data, not to the
  // assets and not to the copy in "m".
  Paths::currentModDirectory = "other";
  EXPECT_EQ(Song::loadFromJson("My Song-Hard", "My Song")->song, "from mods");
}

TEST_F(SongFilesTest, AChartChoosesTheAssetDirectoryOfItsStageAndAnEventsFileDoesNot) {
  game.write("assets/stages/hall.json", stageIn("week3"));
  game.write("mods/m/stages/hall.json", stageIn("modweek"));
  game.write("assets/data/tune/tune.json", chartNamed("Tune", "hall"));
  game.write("assets/data/tune/events.json", chartNamed("Tune", "other"));

  ASSERT_TRUE(Song::loadFromJson("tune", "tune").ok());
  EXPECT_EQ(StageData::forceNextDirectory, "week3");
  Paths::currentModDirectory = "m";
  ASSERT_TRUE(Song::loadFromJson("tune", "tune").ok());
  EXPECT_EQ(StageData::forceNextDirectory, "modweek") << "the current mod's stage file comes first";

  // A marker that no stage file holds. The events file names the stage "other", which has no file,
  // so choosing a directory from it would have left "" here.
  StageData::forceNextDirectory = "kept";
  ASSERT_TRUE(Song::loadFromJson("events", "tune").ok());
  EXPECT_EQ(StageData::forceNextDirectory, "kept");

  // A stage without a file (or with a file that cannot be used) leaves "".
  game.write("assets/data/tune/tune.json", chartNamed("Tune", "nowhere"));
  // The directory still holds "kept", so finding "" afterwards shows that this load cleared it.
  ASSERT_TRUE(Song::loadFromJson("tune", "tune").ok());
  EXPECT_EQ(StageData::forceNextDirectory, "");
  EXPECT_FALSE(StageData::getStageFile("nowhere").ok());
  EXPECT_EQ(StageData::getStageFile("nowhere").failure().fault, ContentFault::Missing);
}

TEST_F(SongFilesTest, TheEventsFileAndTheChartsEventsFireAsOneListInTimeOrder) {
  // The later time is listed first, so the expected order can only come from sorting. The first
  // value of A is the number 1 and is expected back as the text "1".
  game.write("assets/data/tune/events.json",
             R"({"song": {"bpm": 100, "notes": [], "events": [[2000, [["B", "", ""], ["C", "x", "y"]]],
                                                          [500, [["A", 1, ""]]]]}})");
  // A row whose second entry is -1 is an event; [600, 1, 0] is an ordinary note and must add
  // nothing to the list.
  game.write("assets/data/tune/tune.json",
             R"({"song": {"bpm": 100, "notes": [{"sectionNotes": [[500, -1, "D", "", ""], [600, 1, 0]]},
                                                {"sectionNotes": [[1500, -1, "E", "e", ""]]}]}})");
  Loaded<ChartData> chart = Song::loadFromJson("tune", "tune");
  ASSERT_TRUE(chart.ok());
  TraceCapture traces;
  std::optional<ChartData> events = Song::loadEvents("Tune");
  ASSERT_TRUE(events.has_value());
  // At the tie on 500 the events file's A comes before the chart's D, and B and C, which share one
  // time, keep their order in the file.
  const std::vector<TimedEvent> expected = {
      {500, "A", "1", ""}, {500, "D", "", ""}, {1500, "E", "e", ""}, {2000, "B", "", ""}, {2000, "C", "x", "y"}};
  EXPECT_EQ(Song::timedEvents(*chart, &*events), expected);
  EXPECT_EQ(Song::timedEvents(*chart, nullptr).size(), 2u);

  // A song without an events file has none, and nothing is said.
  EXPECT_FALSE(Song::loadEvents("Other").has_value());
  EXPECT_TRUE(traces.empty());
  // One in the mods comes first.
  game.write("mods/data/tune/events.json", R"({"song": {"bpm": 100, "events": [[0, [["M", "", ""]]]]}})");
  std::optional<ChartData> modEvents = Song::loadEvents("tune");
  ASSERT_TRUE(modEvents.has_value());
  EXPECT_EQ(Song::timedEvents(*chart, &*modEvents).front(), (TimedEvent{0, "M", "", ""}));
}

// The events file's tempo is never read: a file without one (or with one
// that no chart could have) still gives its events, and quietly; a chart
// without a tempo is still refused.
TEST_F(SongFilesTest, AnEventsFileNeedsNoTempo) {
  TraceCapture traces;
  // The tempo is left out, null, of the wrong type and zero, in that order.
  for (const char* tempo : {"", R"("bpm": null, )", R"("bpm": "fast", )", R"("bpm": 0, )"}) {
    SCOPED_TRACE(tempo);
    game.write("assets/data/tune/events.json",
               std::string(R"({"song": {)") + tempo + R"("events": [[750, [["Hey!", "BF", "0.6"]]]]}})");
    std::optional<ChartData> events = Song::loadEvents("tune");
    ASSERT_TRUE(events.has_value());
    // An empty chart adds no events of its own, so the list is exactly what the file gave.
    ASSERT_EQ(Song::timedEvents(ChartData(), &*events), (std::vector<TimedEvent>{{750, "Hey!", "BF", "0.6"}}));
  }
  // Has to come before the chart below, whose refusal is reported.
  EXPECT_TRUE(traces.empty());
  game.write("assets/data/tune/tune.json", R"({"song": {"notes": []}})");
  Loaded<ChartData> chart = Song::loadFromJson("tune", "tune");
  ASSERT_FALSE(chart.ok());
  EXPECT_NE(chart.failure().message.find("song.bpm"), std::string::npos);
}

TEST_F(SongFilesTest, CreditsReadLikeAChartAndAMissingFileIsQuiet) {
  game.write("assets/data/cloudline/songcredits.json", R"({"songName": "Cloudline", "composer": null})");
  Loaded<SongCredits> credits = Song::loadSongCreditJSON("songCredits", "Cloudline");
  ASSERT_TRUE(credits.ok());
  EXPECT_EQ(credits->songName, "Cloudline");
  // A null composer reads as the placeholder instead of failing the file.
  EXPECT_EQ(credits->composer, "???");

  TraceCapture traces;
  Loaded<SongCredits> none = Song::loadSongCreditJSON("songCredits", "Bitrate");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.failure().fault, ContentFault::Missing);
  EXPECT_TRUE(traces.empty());
}

// Missing and hostile files: a typed failure, one line naming the file, and
// the caller keeps what it had.
TEST_F(SongFilesTest, MissingAndHostileFilesGiveATypedFailureAndOneLineNamingThem) {
  game.write("assets/data/broken/broken.json", "{\"song\": {\"bpm\": 0}}");
  game.write("assets/data/text/text.json", "just words");
  game.write("assets/stages/bad.json", R"({"defaultZoom": "far"})");
  game.write("assets/data/credit/songcredits.json", R"({"artist": ["a", "b"]})");
  {
    // Larger than a content file may be: refused without being read.
    const std::filesystem::path big = game.path("assets/data/big/big.json");
    std::filesystem::create_directories(big.parent_path());
    // The temporary stream closes at the end of this statement, so the two bytes are on disk
    // before the file is resized.
    std::ofstream(big) << "{}";
    // Grows the file to one byte past the limit, the added part reading as zeros.
    std::filesystem::resize_file(big, content::kMaxJsonBytes + 1);
  }
  struct Case {
    std::string what;
    ContentFault fault;
    std::string file;
  };
  // One name serves as both song and file, so "broken" reads broken/broken.json.
  auto chart = [](const char* name) { return Song::loadFromJson(name, name); };
  TraceCapture traces;
  // The loads run while this list is being built, which is why the capture is constructed above
  // it.
  const std::vector<std::pair<Case, ContentFailure>> cases = {
      {{"missing chart", ContentFault::Missing, "assets/data/nothing/nothing.json"}, chart("nothing").failure()},
      {{"tempo 0", ContentFault::BadValue, "assets/data/broken/broken.json"}, chart("broken").failure()},
      {{"not JSON", ContentFault::NotJson, "assets/data/text/text.json"}, chart("text").failure()},
      {{"huge", ContentFault::TooLarge, "assets/data/big/big.json"}, chart("big").failure()},
      {{"refused name", ContentFault::RefusedName, "assets/data/c:/c:.json"}, chart("C:").failure()},
      {{"bad stage", ContentFault::BadValue, "assets/stages/bad.json"}, StageData::getStageFile("bad").failure()},
      {{"bad credits", ContentFault::BadValue, "assets/data/credit/songcredits.json"},
       Song::loadSongCreditJSON("songCredits", "credit").failure()},
  };
  for (const auto& [c, failure] : cases) {
    EXPECT_EQ(failure.fault, c.fault) << c.what << ": " << failure.message;
    // The failure names the assets path in its converted form, so "C:" is reported as
    // assets/data/c:/c:.json.
    EXPECT_EQ(failure.file, c.file) << c.what;
    // At least one, not exactly one, because the refused name appears in two lines.
    EXPECT_GE(traces.count(c.file), 1) << c.what;
  }
  // Each case wrote exactly one line of its own (the refused name is also
  // named by the confinement's line).
  EXPECT_EQ(traces.count("not loaded"), 7);
  EXPECT_TRUE(traces.mentions("refused the content name"));
}

}  // namespace

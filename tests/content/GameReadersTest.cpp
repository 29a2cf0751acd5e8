// The content the build makes, read by the game's own readers: every chart,
// events and credit file, every stage file and every week loads, with no
// diagnostic at all.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/addons/AddonClasses.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "source/boot/GameClasses.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/data/StageData.h"
#include "source/data/WeekData.h"
#include "tests/content/ContentEnv.h"
#include "tests/fixtures/TraceCapture.h"

namespace fs = std::filesystem;
using platform::FileSystem;

namespace {

// The game's assets folder is the built content; its mods folder is empty.
class GameReadersTest : public ::testing::Test {
 protected:
  // The three class groups start in the order engine, addons, game, and TearDown stops them in the
  // reverse order. Both content folders are redirected before a test body runs, so the readers'
  // own paths resolve to the built assets and to a fresh, empty mods folder.
  void SetUp() override {
    initClasses(engineClasses());
    initClasses(addonClasses());
    initClasses(gameClasses());
    std::string pattern = (fs::temp_directory_path() / "bt-readers-XXXXXX").string();
    // mkdtemp overwrites the six X's in the string's own buffer, so the pattern has to be a
    // writable std::string, and folder_ takes its own copy of the result.
    folder_ = ::mkdtemp(pattern.data());
    fs::create_directories(folder_ / "mods");
    platform::ContentPath::setGameFolder("assets", content_test::path("assets"));
    platform::ContentPath::setGameFolder("mods", (folder_ / "mods").string());
  }
  void TearDown() override {
    platform::ContentPath::setGameFolder("assets", "");
    platform::ContentPath::setGameFolder("mods", "");
    shutdownClasses(gameClasses());
    shutdownClasses(addonClasses());
    shutdownClasses(engineClasses());
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(GameReadersTest, EveryChartCreditAndStageLoadsWithoutADiagnostic) {
  // The capture has to exist before the first read, because the check at the end covers what all
  // the loads below have traced.
  TraceCapture traces;
  int charts = 0, credits = 0;
  for (const std::string& song : FileSystem::readDirectory(content_test::path("assets/data"))) {
    // assets/data also holds plain files such as characterList.txt; only its subfolders are songs.
    if (!FileSystem::isDirectory(content_test::path("assets/data/" + song))) continue;
    for (const std::string& file : FileSystem::readDirectory(content_test::path("assets/data/" + song))) {
      // Beside the charts: the song's scripts, and its dialogue (the dialogue
      // tests read that).
      if (!file.ends_with(".json")) continue;
      const std::string name = file.substr(0, file.size() - 5);
      if (name == "dialogue") continue;
      if (name == "songcredits") {
        Loaded<SongCredits> c = Song::loadSongCreditJSON("songCredits", song);
        ASSERT_TRUE(c.ok()) << c.failure().message;
        EXPECT_NE(c->songName, "???") << song;
        ++credits;
        continue;
      }
      // A chart's file name without ".json" is passed on with its folder as the song. A failed
      // load ends the whole test here, since the checks below dereference the result.
      Loaded<ChartData> chart = Song::loadFromJson(name, song);
      ASSERT_TRUE(chart.ok()) << chart.failure().message;
      ++charts;
      EXPECT_FALSE(chart->notes.empty()) << file;
      // Its stage has a file, and the clock can map its tempo.
      const std::string stage = StageData::stageOfChart(*chart);
      EXPECT_TRUE(StageData::getStageFile(stage).ok()) << file << " is played on " << stage;
      EXPECT_TRUE(StageData::forceNextDirectory.has_value());
      // The tempo map is static state shared by all charts, so it is rebuilt for this chart right
      // before the loop reads it.
      Conductor::mapBPMChanges(chart->bpm, chart->sectionTempos());
      for (const BpmChangeEvent& e : Conductor::bpmChangeMap) EXPECT_GT(e.bpm, 0) << file;
    }
  }
  // The minimum counts keep the loops above from passing on an empty or half-built folder.
  EXPECT_GE(charts, 11);
  EXPECT_GE(credits, 11);

  int stages = 0;
  for (const std::string& file : FileSystem::readDirectory(content_test::path("assets/stages"))) {
    // The size test comes first because size() - 5 would wrap round for a shorter name and make
    // substr throw. It also drops a bare ".json"; "stage.json" gives "stage".
    if (file.size() < 6 || file.substr(file.size() - 5) != ".json") continue;
    EXPECT_TRUE(StageData::getStageFile(file.substr(0, file.size() - 5)).ok()) << file;
    ++stages;
  }
  EXPECT_GE(stages, 7);

  std::vector<std::string> other;
  for (const std::string& line : traces.lines()) {
    // rfind with position 0 matches only at the start of the line, so just the tempo map's own
    // message is let through.
    if (line.rfind("new BPM map BUDDY", 0) != 0) other.push_back(line);
  }
  EXPECT_TRUE(other.empty()) << other.front();
}

TEST_F(GameReadersTest, EveryWeekLoadsAndEachOfItsSongsHasAChartForEachDifficulty) {
  TraceCapture traces;
  for (bool story : {false, true}) {
    WeekData::reloadWeekFiles(story);
    ASSERT_FALSE(WeekData::weeksList.empty());
    for (const std::string& name : WeekData::weeksList) {
      const Ref<WeekData> week = WeekData::weeksLoaded.at(name);
      EXPECT_EQ(week->folder, "") << name;
      ASSERT_TRUE(week->songs.has_value()) << name;
      // The difficulty list is global and the previous week may have replaced it, so each week
      // starts from the defaults.
      CoolUtil::difficulties = CoolUtil::defaultDifficulties;
      if (week->difficulties && !week->difficulties->empty()) {
        CoolUtil::difficulties.clear();
        // For "Easy,Hard" the comma is at 4: "Easy" is taken, five characters are dropped, and
        // "Hard" is taken with no comma left. The break must precede remove_prefix, as npos + 1 is
        // 0 and the loop would never end.
        for (std::string_view rest = *week->difficulties;;) {
          const size_t comma = rest.find(',');
          CoolUtil::difficulties.emplace_back(CoolUtil::listFromString(rest.substr(0, comma)).front());
          if (comma == std::string_view::npos) break;
          rest.remove_prefix(comma + 1);
        }
      }
      for (const WeekSong& song : *week->songs) {
        for (size_t d = 0; d < CoolUtil::difficulties.size(); ++d) {
          const std::string chart = Paths::formatToSongPath(song.name) + CoolUtil::getDifficultyFilePath(int32_t(d));
          EXPECT_TRUE(Song::loadFromJson(chart, song.name).ok()) << name << ": " << chart;
        }
      }
    }
  }
  // Nothing here maps tempos, so no message is excused. The front() in the failure text is
  // evaluated only when the check fails, so never on an empty list.
  EXPECT_TRUE(traces.empty()) << traces.lines().front();
}

}  // namespace

// The built-in week played in story mode as a player plays it, by key events
// in SDL's queue alone, through the real program's start-up (see
// WholeSongRun.h): the story menu opens on it, accept starts it, every song
// of the week is played through with every note hit, one after the other,
// and the week's end leaves for the menus with the week saved as finished
// and its score the sum of its songs' scores. A song that opens with a
// dialogue is talked through by accept first.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/math/FlxRect.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxSharedObject.h"
#include "platform/fs/ContentPath.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/LoadingScreen.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "tests/source/VideoWait.h"
#include "tests/source/WholeSongRun.h"

namespace story_week_test {

using bt_test::PlayerPart;
using bt_test::WholeSongRun;

// Longer than any built-in song, with its count-in and the way out.
constexpr int kMaxFramesPerSong = 60 * 240;

// The story menu first, after the start-up duties of the program's first
// screen (the main save, the settings and controls, the finished weeks).
Ref<FlxState> storyMenuFirst() {
  MainMenuState::loadSettings();
  return make<StoryMenuState>();
}

// The song ids of the built-in week, from its week file: each song's name
// in lower case with blanks as "-".
std::vector<std::string> builtInWeekSongs() {
  const Dynamic week = bt_test::readJsonFile(std::filesystem::path(BT_CONTENT_DIR) / "assets/weeks/week1.json");
  std::vector<std::string> ids;
  const Dynamic songs = week.get("songs");
  for (int32_t i = 0; i < songs.length(); ++i) {
    std::string id = songs.at(i).at(0).asString();
    for (char& c : id) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ids.push_back(id);
  }
  return ids;
}

// The main save as the program left it on disk (read while the run's
// program is up: the save's folder is the program's).
Dynamic savedData() {
  FlxSharedObject::closeAll();
  Ref<FlxSave> save = make<FlxSave>();
  return save->bind(std::string("tavrel")) ? save->data : Dynamic();
}

StoryMenuState* storyMenu() { return dynamic_cast<StoryMenuState*>(FlxG::get_state()); }
bool atTheMenus() { return dynamic_cast<MainMenuState*>(FlxG::get_state()) != nullptr; }

// Frames until the story menu is up and its titles have settled.
void waitForTheStoryMenu(WholeSongRun& run) {
  int shown = 0;
  run.play(nullptr, [&] { return storyMenu() && ++shown > 90; }, 600);
}

class StoryWeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-story-week-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    // A mod's week that opens once the built-in week is finished, and
    // until then is not listed.
    std::filesystem::create_directories(folder_ / "mods/weeks");
    std::ofstream(folder_ / "mods/weeks/encore.json")
        << "{\"songs\": [[\"First Light\", \"dad\", [1, 2, 3]]], \"weekCharacters\": [\"dad\", \"bf\", \"gf\"], "
           "\"weekBackground\": \"stage\", \"weekBefore\": \"week1\", \"storyName\": \"Encore\", "
           "\"weekName\": \"Encore\", \"startUnlocked\": false, \"hiddenUntilUnlocked\": true, "
           "\"hideStoryMode\": false, \"hideFreeplay\": false}";
    platform::ContentPath::setGameFolder("mods", (folder_ / "mods").string());
  }
  void TearDown() override {
    platform::ContentPath::setGameFolder("mods", "");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
};

TEST_F(StoryWeekTest, TheBuiltInWeekPlayedThroughByKeysIsSavedAsFinished) {
  const std::vector<std::string> ids = builtInWeekSongs();
  ASSERT_EQ(ids.size(), 3u);
  int weekScore = 0;
  {
    WholeSongRun run(&storyMenuFirst, folder_);
    if (!run.ready()) GTEST_SKIP() << "no window or no loopback sound device";
    waitForTheStoryMenu(run);
    ASSERT_TRUE(storyMenu());
    // Not finished yet: the encore is not listed, the built-in week is.
    ASSERT_EQ(storyMenu()->loadedWeeks.size(), 1u);
    EXPECT_EQ(storyMenu()->loadedWeeks[0]->fileName, "week1");

    run.pressKey(SDL_SCANCODE_RETURN);
    run.play(nullptr, [] { return WholeSongRun::song() != nullptr; }, 600);

    for (const std::string& id : ids) {
      SCOPED_TRACE(id);
      Ref<PlayState> song(WholeSongRun::song());
      ASSERT_TRUE(song) << "the song screen of " << id << " did not open";
      ASSERT_TRUE(PlayState::SONG);
      EXPECT_EQ(Paths::formatToSongPath(PlayState::SONG->song.value_or("")), id);
      EXPECT_TRUE(PlayState::isStoryMode);
      // Each song's loading card names that song, the second and third too.
      const Dynamic credits =
          bt_test::readJsonFile(std::filesystem::path(BT_CONTENT_DIR) / "assets/data" / id / "songcredits.json");
      ASSERT_TRUE(song->loadingScreen && song->loadingScreen->songNameText);
      std::string title = credits.get("songName").asString();
      EXPECT_EQ(song->loadingScreen->songNameText->get_text(), title);
      // A song that opens with a talk waits for it: accept completes each
      // line and goes on, and after the last closes it. A film after it is
      // waited for to its end (the decoder runs on the system's clock).
      for (int presses = 0; presses < 40 && song->morvaDialogue && !song->morvaDialogue->dialogueEnded; ++presses)
        run.pressKey(SDL_SCANCODE_RETURN);
      run.play(nullptr, [&] { return song->morvaDialogue == nullptr; }, 600);
      EXPECT_FALSE(song->morvaDialogue);
      bt_test::framesWithVideo([&] { run.frames(1); }, [] { return !FlxVideo::vlcBitmap; }, 1500);
      EXPECT_FALSE(FlxVideo::vlcBitmap);
      const PlayerPart part = bt_test::readPlayerPart(id);
      run.play(
          &part,
          [&] {
            PlayState* now = WholeSongRun::song();
            return (now && now != song.get()) || atTheMenus();
          },
          kMaxFramesPerSong);
      EXPECT_TRUE(song->endingSong);
      EXPECT_EQ(song->runScore.songMisses, 0);
      EXPECT_EQ(song->runScore.songHits, part.headNotes);
      weekScore += song->runScore.songScore;
    }
    EXPECT_TRUE(atTheMenus());

    // On disk: the week finished, its score the sum of its songs' scores.
    const Dynamic saved = savedData();
    EXPECT_TRUE(saved.get("weekCompleted").get("week1").truthy());
    EXPECT_EQ(saved.get("weekScores").get("week1").asNumber(), weekScore);
  }

  // The program again, on the same saves.
  {
    WholeSongRun again(&storyMenuFirst, folder_);
    ASSERT_TRUE(again.ready());
    waitForTheStoryMenu(again);
    StoryMenuState* menu = storyMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(WeekData::weekCompleted["week1"]);
    ASSERT_EQ(menu->loadedWeeks.size(), 2u);
    EXPECT_EQ(menu->loadedWeeks[1]->fileName, "encore");
    again.pressKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_TRUE(menu->difficultySelectors->get_visible());
    EXPECT_EQ(menu->grpLocks->length, 0);
    EXPECT_EQ(menu->intendedScore, 0);
    again.pressKey(SDL_SCANCODE_UP);
    EXPECT_EQ(menu->intendedScore, weekScore);
  }
}

}  // namespace story_week_test

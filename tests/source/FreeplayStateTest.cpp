// The free-play menu, driven as a player drives it: a running game on a
// hidden window with the build's content (its two weeks, and a few weeks of
// our own in a scratch mods folder where a case needs them), keys as real
// SDL events through the platform's event pump, the hand-stepped clock.
// Expected rows, colours and difficulties come from the week files as
// written; sounds are told apart by the sound each one plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/FlxSubState.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/fs/ContentPath.h"
#include "runtime/Json.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/ResetScoreSubState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/AlphaCharacter.h"
#include "source/objects/Alphabet.h"
#include "source/objects/HealthIcon.h"
#include "source/play/PlayState.h"
#include "source/screens/MenuPreview.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using bt_test::keyEvent;

Dynamic freeplayTest_readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The built-in chart of a song at a difficulty suffix, as written.
Dynamic chartFile(const std::string& song, const std::string& suffix) {
  const std::string folder = Paths::formatToSongPath(song);
  return freeplayTest_readJson(std::filesystem::path(BT_CONTENT_DIR) / "assets" / "data" / folder /
                               (folder + suffix + ".json"));
}

struct ListedSong {
  std::string name;
  std::string character;
  uint32_t color;
  int32_t week;
};

// The rows the built-in week files ask for, in the order of the week list.
std::vector<ListedSong> builtInRows() {
  const std::filesystem::path weeks = std::filesystem::path(BT_CONTENT_DIR) / "assets" / "weeks";
  std::ifstream list(weeks / "weekList.txt");
  std::vector<ListedSong> rows;
  std::string week;
  int32_t index = 0;
  while (std::getline(list, week)) {
    if (week.empty()) continue;
    const Dynamic file = freeplayTest_readJson(weeks / (week + ".json"));
    const Dynamic songs = file.get("songs");
    for (int32_t i = 0; i < songs.length(); ++i) {
      const Dynamic s = songs.at(i);
      const Dynamic rgb = s.at(2);
      const uint32_t color = 0xFF000000u | uint32_t(rgb.at(0).asInt()) << 16 | uint32_t(rgb.at(1).asInt()) << 8 |
                             uint32_t(rgb.at(2).asInt());
      rows.push_back({s.at(0).asString(), s.at(1).asString(), color, index});
    }
    ++index;
  }
  return rows;
}

class FreeplayTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (!app) return;
    oldMods_ = platform::ContentPath::gameFolder("mods");
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-freeplay-mods-XXXXXX").string();
    mods_ = ::mkdtemp(pattern.data());
    platform::ContentPath::setGameFolder("mods", mods_.string());
    WeekData::weekCompleted.clear();
    // The settings load the scores the shared test save holds from songs
    // played by earlier tests: each test starts from none.
    Highscore::songScores.clear();
    Highscore::songRating.clear();
    Highscore::weekScores.clear();
  }
  void TearDown() override {
    menu = nullptr;
    MenuPreview::destroyFreeplayVocals();
    WeekData::weekCompleted.clear();
    if (!mods_.empty()) {
      platform::ContentPath::setGameFolder("mods", oldMods_);
      std::error_code ec;
      std::filesystem::remove_all(mods_, ec);
    }
    SongOnWindowEnv::TearDown();
  }

  void writeMod(const std::string& relative, const std::string& text) {
    const std::filesystem::path p = mods_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // A new free-play menu shown at once (no fade in), after its first frame.
  FreeplayState* openMenu() {
    FlxTransitionableState::skipNextTransOut = true;
    menu = make<FreeplayState>();
    FlxG::switchState(menu);
    frame();
    return menu.get();
  }

  void down(SDL_Scancode key, Uint16 mod = KMOD_NUM) { push({keyEvent(SDL_KEYDOWN, key, mod)}); }
  void up(SDL_Scancode key, Uint16 mod = KMOD_NUM) { push({keyEvent(SDL_KEYUP, key, mod)}); }
  // One press: down, a frame, up, a frame.
  void press(SDL_Scancode key) {
    down(key);
    frame();
    up(key);
    frame();
  }
  // A press while SHIFT is held.
  void pressShifted(SDL_Scancode key) {
    down(SDL_SCANCODE_LSHIFT, KMOD_NUM | KMOD_LSHIFT);
    down(key, KMOD_NUM | KMOD_LSHIFT);
    frame();
    up(key, KMOD_NUM | KMOD_LSHIFT);
    up(SDL_SCANCODE_LSHIFT);
    frame();
  }

  std::vector<std::string> rowTexts() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < menu->grpSongs->length; ++i)
      if (Alphabet* row = menu->grpSongs->member(i)) out.push_back(row->text);
    return out;
  }
  std::string selectedName() const { return menu->songs[size_t(FreeplayState::curSelected)]->songName; }

  // How many sound effects of `key` are playing now.
  static int playing(const char* key) {
    Ref<platform::Sound> sound = Paths::sound(key);
    int n = 0;
    if (!FlxG::sound || !FlxG::sound->list) return 0;
    for (int32_t i = 0; i < FlxG::sound->list->length; ++i) {
      FlxSound* s = FlxG::sound->list->member(i);
      if (s && s->get_exists() && s->get_playing() && s->_sound == sound) ++n;
    }
    return n;
  }
  static FlxSound* music() { return FlxG::sound ? FlxG::sound->music.get() : nullptr; }

  Ref<FreeplayState> menu;
  std::filesystem::path mods_;
  std::string oldMods_;
};

TEST_F(FreeplayTest, ListsEverySongOfTheWeeksWithItsWeekIconAndColour) {
  const std::vector<ListedSong> expected = builtInRows();
  ASSERT_GE(expected.size(), 2u);
  openMenu();
  ASSERT_EQ(menu->songs.size(), expected.size());
  ASSERT_EQ(menu->iconArray.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const SongMetadata& song = *menu->songs[i];
    EXPECT_EQ(song.songName, expected[i].name) << i;
    EXPECT_EQ(song.songCharacter, expected[i].character) << i;
    EXPECT_EQ(song.color, expected[i].color) << i;
    EXPECT_EQ(song.week, expected[i].week) << i;
    EXPECT_EQ(menu->iconArray[i]->getCharacter(), expected[i].character) << i;
    EXPECT_EQ(menu->iconArray[i]->sprTracker.get(), menu->grpSongs->member(int32_t(i))) << i;
  }
  EXPECT_EQ(rowTexts().front(), expected.front().name);
  // The first row is selected: the backdrop takes its colour at once.
  EXPECT_EQ(menu->bg->get_color(), expected.front().color);
  EXPECT_EQ(menu->diffText->get_text(), "< NORMAL >");
  EXPECT_FALSE(PlayState::isStoryMode);
}

TEST_F(FreeplayTest, HiddenAndLockedWeeksAreLeftOutUntilTheWeekBeforeIsFinished) {
  writeMod("weeks/weekList.txt", "bonus\nsecret\nlocked\n");
  writeMod("weeks/bonus.json",
           R"({"songs": [["Bright Side", "dad", [255, 0, 20]], ["Plain Tune", "dad"]], "startUnlocked": true})");
  writeMod("weeks/secret.json", R"({"songs": [["Hidden Song", "dad", [1, 2, 3]]], "startUnlocked": true,
                                    "hideFreeplay": true})");
  writeMod("weeks/locked.json",
           R"({"songs": [["Locked Song", "dad", [1, 2, 3]]], "startUnlocked": false, "weekBefore": "bonus"})");
  const size_t builtIn = builtInRows().size();

  openMenu();
  std::vector<std::string> rows = rowTexts();
  ASSERT_EQ(rows.size(), builtIn + 2);
  EXPECT_EQ(rows[builtIn], "Bright Side");
  EXPECT_EQ(rows[builtIn + 1], "Plain Tune");
  // A song without colours gets the default tint.
  EXPECT_EQ(menu->songs[builtIn]->color, 0xFFFF0014u);
  EXPECT_EQ(menu->songs[builtIn + 1]->color, 0xFF9271FDu);

  WeekData::weekCompleted["bonus"] = false;
  openMenu();
  EXPECT_EQ(rowTexts().size(), builtIn + 2) << "a week finished false still locks the next";

  WeekData::weekCompleted["bonus"] = true;
  openMenu();
  rows = rowTexts();
  ASSERT_EQ(rows.size(), builtIn + 3);
  EXPECT_EQ(rows.back(), "Locked Song");
  // Its week index counts the hidden week before it in the full list.
  EXPECT_EQ(menu->songs.back()->week, int32_t(WeekData::weeksList.size()) - 1);
}

TEST(FreeplayScoreLine, RatingsShowAsPercentagesRoundedDownToTwoDecimals) {
  struct Case {
    double rating;
    const char* text;
  };
  const Case cases[] = {{0, "0.00"}, {1, "100.00"}, {0.951, "95.10"}, {0.12345, "12.34"}, {0.5, "50.00"},
                        {0.99999, "99.99"}, {0.57, "57.00"}, {0.29, "29.00"}, {0.58, "58.00"}};
  for (const Case& c : cases) EXPECT_EQ(FreeplayState::ratingText(c.rating), c.text) << c.rating;
}

TEST_F(FreeplayTest, TheScoreLineEasesToTheStoredBestAndSnapsWithinTen) {
  const std::vector<ListedSong> rows = builtInRows();
  // Stored under the song's folder name: its default difficulty.
  Highscore::setScore(Paths::formatToSongPath(rows[0].name), 12346);
  Highscore::setRating(Paths::formatToSongPath(rows[0].name), 0.951);
  openMenu();
  EXPECT_EQ(menu->intendedScore, 12346);
  // Each step closes elapsed x 24 = 40 % of the gap, rounded down.
  const int32_t before = menu->lerpScore;
  ASSERT_LT(before, 12346 - 1000);
  frame();
  const int32_t afterOne = menu->lerpScore;
  EXPECT_EQ(afterOne, int32_t(std::floor(before + (12346 - before) * 0.4)));
  frame();
  EXPECT_EQ(menu->lerpScore, int32_t(std::floor(afterOne + (12346 - afterOne) * 0.4)));
  frames(30);
  EXPECT_EQ(menu->lerpScore, 12346);
  EXPECT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 12346 (95.10%)");
  // The box behind the line spans from 6 px left of the text to the screen's edge.
  const double left = menu->scoreText->get_x() - 6;
  EXPECT_NEAR(menu->scoreBG->get_x() + 0.5 - menu->scoreBG->scale->get_x() / 2, left, 1);
  EXPECT_NEAR(menu->scoreBG->get_x() + 0.5 + menu->scoreBG->scale->get_x() / 2, FlxG::width, 1);

  // A song never played reads 0 (0.00%).
  press(SDL_SCANCODE_DOWN);
  frames(30);
  EXPECT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 0 (0.00%)");
}

TEST_F(FreeplayTest, UpAndDownWrapAndShiftMovesThreeRows) {
  openMenu();
  const int32_t count = int32_t(menu->songs.size());
  ASSERT_GE(count, 4);
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(FreeplayState::curSelected, count - 1) << "up on the first row selects the last";
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 0) << "down on the last row selects the first";
  press(SDL_SCANCODE_DOWN);
  pressShifted(SDL_SCANCODE_UP);
  EXPECT_EQ(FreeplayState::curSelected, count - 1) << "SHIFT + up from the second row selects the last";
  pressShifted(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 0) << "wrapping goes to the first row, not three past it";
  pressShifted(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 3);

  // The selected row and its icon are fully shown, the others dimmed; the
  // rows are laid out around the selection.
  for (int32_t k = 0; k < count; ++k) {
    Alphabet* row = menu->grpSongs->member(k);
    EXPECT_EQ(row->targetY, k - 3) << k;
    EXPECT_DOUBLE_EQ(row->get_alpha(), k == 3 ? 1.0 : 0.6) << k;
    EXPECT_DOUBLE_EQ(menu->iconArray[size_t(k)]->get_alpha(), k == 3 ? 1.0 : 0.6) << k;
  }
  EXPECT_EQ(PlayState::storyWeek, menu->songs[3]->week);
  // The backdrop's tint glides to the selection's colour within a second.
  frames(65);
  EXPECT_EQ(menu->bg->get_color() & 0xFFFFFFu, menu->songs[3]->color & 0xFFFFFFu);
}

TEST_F(FreeplayTest, HoldingDownRepeatsEveryTenthOfASecondAfterHalfASecond) {
  openMenu();
  ASSERT_GE(menu->songs.size(), 8u);
  down(SDL_SCANCODE_DOWN);
  // 63 steps held: the press itself, then one repeat for each tenth of a
  // second past the first half (1.05 s held: five).
  for (int i = 0; i < 63; ++i) frame();
  up(SDL_SCANCODE_DOWN);
  frame();
  EXPECT_EQ(FreeplayState::curSelected, 6);
}

TEST_F(FreeplayTest, DifficultiesFollowTheWeekAndTheLastChoiceIsRemembered) {
  const std::vector<ListedSong> rows = builtInRows();
  // The first built-in week offers three difficulties, the second only the default.
  openMenu();
  ASSERT_NE(rows[0].week, rows.back().week);
  EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Normal", "Hard"}));
  EXPECT_EQ(menu->diffText->get_text(), "< NORMAL >");
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->diffText->get_text(), "< HARD >");
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->diffText->get_text(), "< EASY >");
  press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(menu->diffText->get_text(), "< HARD >");
  EXPECT_EQ(FreeplayState::lastDifficultyName, "Hard");

  // To a song of the other week: only "Normal", and it is remembered.
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(selectedName(), rows.back().name);
  EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Normal"}));
  EXPECT_EQ(menu->diffText->get_text(), "< NORMAL >");
  EXPECT_EQ(FreeplayState::lastDifficultyName, "Normal");
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu->diffText->get_text(), "< NORMAL >") << "back on the first song: Normal, not Hard";

  // The place is kept for the next visit.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_RIGHT);
  openMenu();
  EXPECT_EQ(FreeplayState::curSelected, 1);
  EXPECT_EQ(menu->diffText->get_text(), "< HARD >");
}

TEST_F(FreeplayTest, SpacePreviewsTheSongUntilTheMainMenuOpensAndItsMusicTakesOver) {
  const std::vector<ListedSong> rows = builtInRows();
  openMenu();
  press(SDL_SCANCODE_SPACE);
  Ref<FlxSound> voice = MenuPreview::vocals;
  ASSERT_TRUE(voice);
  const std::string first = Paths::formatToSongPath(rows[0].name);
  EXPECT_EQ(music()->_sound, Paths::inst(rows[0].name));
  EXPECT_EQ(voice->_sound, Paths::voices(rows[0].name));
  EXPECT_TRUE(voice->get_playing());
  EXPECT_TRUE(voice->persist);
  EXPECT_TRUE(voice->looped);
  EXPECT_DOUBLE_EQ(voice->get_volume(), 0.7);
  EXPECT_EQ(menu->instPlaying, 0);
  EXPECT_EQ(PlayState::SONG->song, chartFile(rows[0].name, "").get("song").get("song").asString());

  // SPACE again on the same row, even at another difficulty, leaves it playing.
  frames(20);
  const double heardAt = music()->get_time();
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(MenuPreview::vocals.get(), voice.get());
  EXPECT_GE(music()->get_time(), heardAt);

  // SPACE on another row replaces it: the old voice is stopped and let go.
  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(MenuPreview::vocals);
  EXPECT_NE(MenuPreview::vocals.get(), voice.get());
  EXPECT_FALSE(voice->get_playing());
  EXPECT_FALSE(voice->get_exists());
  EXPECT_EQ(FlxG::sound->list->members.end(),
            std::find(FlxG::sound->list->members.begin(), FlxG::sound->list->members.end(), voice));
  EXPECT_EQ(music()->_sound, Paths::inst(rows[1].name));
  voice = MenuPreview::vocals;

  // Back to the main menu: the preview plays on through the fade, then the
  // main menu's own music takes over, fading in, and the voice ends.
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_EQ(MenuPreview::vocals.get(), voice.get());
  ASSERT_TRUE(runUntil<MainMenuState>());
  frames(5);
  EXPECT_FALSE(MenuPreview::vocals);
  EXPECT_FALSE(voice->get_playing());
  EXPECT_FALSE(voice->get_exists());
  ASSERT_TRUE(music());
  EXPECT_EQ(music()->_sound, Paths::music("ombrivo"));
  EXPECT_TRUE(music()->get_playing());
  EXPECT_LT(music()->get_volume(), 0.2);

  // A song started from there plays with no preview voice.
  Ref<PlayState> song = open(chart(first));
  EXPECT_FALSE(MenuPreview::vocals);
  // Ending a preview that is already gone does nothing.
  MenuPreview::destroyFreeplayVocals();
  EXPECT_FALSE(MenuPreview::vocals);
}

TEST_F(FreeplayTest, AcceptStartsTheSongAtTheChosenDifficultyAndEndsThePreview) {
  const std::vector<ListedSong> rows = builtInRows();
  openMenu();
  press(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(MenuPreview::vocals);
  Ref<FlxSound> voice = MenuPreview::vocals;
  press(SDL_SCANCODE_RIGHT);  // Hard
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedSomethin);
  EXPECT_FALSE(menu->persistentUpdate);
  EXPECT_FALSE(MenuPreview::vocals);
  EXPECT_FALSE(voice->get_playing());
  EXPECT_DOUBLE_EQ(music()->get_volume(), 0);
  ASSERT_TRUE(PlayState::SONG);
  // The hard chart of the first song, as its file says.
  const Dynamic hard = chartFile(rows[0].name, "-hard");
  EXPECT_EQ(PlayState::SONG->speed, hard.get("song").get("speed").asNumber());
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  EXPECT_FALSE(PlayState::isStoryMode);
  // Presses during the fade-out change nothing.
  press(SDL_SCANCODE_ESCAPE);
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(playing("cancelMenu"), 0);
  PlayState* song = runUntil<PlayState>();
  ASSERT_TRUE(song);
  frames(3);
  EXPECT_EQ(FlxG::get_state(), song) << "one switch only, to the song";
}

TEST_F(FreeplayTest, BackAndAcceptInOneStepLeaveOnceForTheMainMenu) {
  openMenu();
  press(SDL_SCANCODE_SPACE);
  Ref<FlxSound> voice = MenuPreview::vocals;
  ASSERT_TRUE(voice);
  down(SDL_SCANCODE_ESCAPE);
  down(SDL_SCANCODE_RETURN);
  frame();
  up(SDL_SCANCODE_ESCAPE);
  up(SDL_SCANCODE_RETURN);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_TRUE(menu->selectedSomethin);
  // Leaving keeps the preview: nothing silenced it.
  EXPECT_EQ(MenuPreview::vocals.get(), voice.get());
  EXPECT_GT(music()->get_volume(), 0);
  ASSERT_TRUE(runUntil<MainMenuState>());
  frames(60);
  EXPECT_TRUE(dynamic_cast<MainMenuState*>(FlxG::get_state()));
  EXPECT_EQ(PlayState::current(), nullptr);
}

// A mod's week of 3 000 songs: the list holds the first 1 000 and says so;
// only the rows near the selection (8 each way) are moved and drawn, and
// the band follows the selection, across the wrap too.
TEST_F(FreeplayTest, AHugeWeekListsABoundedNumberOfSongsAndOnlyTheRowsNearTheSelectionRun) {
  std::string list;
  for (int i = 0; i < 3000; ++i) list += std::string(i ? ", " : "") + "[\"Song " + std::to_string(i) + "\", \"dad\", [1, 2, 3]]";
  writeMod("weeks/weekList.txt", "huge\n");
  writeMod("weeks/huge.json", "{\"songs\": [" + list + "], \"startUnlocked\": true}");
  TraceCapture traces;
  openMenu();
  EXPECT_EQ(menu->songs.size(), 1000u);
  EXPECT_EQ(menu->grpSongs->length, 1000);
  EXPECT_TRUE(traces.mentions("more than 1000 songs"));
  auto running = [&] {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < menu->grpSongs->length; ++i) {
      Alphabet* row = menu->grpSongs->member(i);
      EXPECT_EQ(row->get_active(), row->get_visible()) << i;
      EXPECT_EQ(menu->iconArray[size_t(i)]->get_visible(), row->get_visible()) << i;
      if (row->get_visible()) rows.push_back(i);
    }
    return rows;
  };
  auto band = [](std::initializer_list<std::pair<int32_t, int32_t>> spans) {
    std::vector<int32_t> rows;
    for (auto [from, to] : spans)
      for (int32_t i = from; i <= to; ++i) rows.push_back(i);
    return rows;
  };
  ASSERT_EQ(FreeplayState::curSelected, 0);
  EXPECT_EQ(running(), band({{0, 8}}));
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(FreeplayState::curSelected, 999);
  EXPECT_EQ(running(), band({{991, 999}}));
  for (int i = 0; i < 20; ++i) press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FreeplayState::curSelected, 19);
  EXPECT_EQ(running(), band({{11, 27}}));
  // The selected row glides to its place on the screen.
  frames(60);
  EXPECT_NEAR(menu->grpSongs->member(19)->get_y(), FlxG::height * 0.48, 1);
}

TEST_F(FreeplayTest, AMissingChartRefusesTheChoiceAndTheMenuStaysUsable) {
  const std::vector<ListedSong> rows = builtInRows();
  writeMod("weeks/weekList.txt", "extra\n");
  writeMod("weeks/extra.json", R"({"songs": [[")" + rows[0].name + R"(", "dad", [10, 20, 30]], ["Ghost Tune", "dad",
           [1, 2, 3]]], "startUnlocked": true, "difficulties": "Normal, Extreme"})");
  openMenu();
  const int32_t mine = int32_t(rows.size());
  ASSERT_EQ(menu->songs.size(), rows.size() + 2);
  press(SDL_SCANCODE_SPACE);  // a preview of the first row, kept through what follows
  Ref<FlxSound> voice = MenuPreview::vocals;
  ASSERT_TRUE(voice);
  for (int32_t i = 0; i < mine; ++i) press(SDL_SCANCODE_DOWN);
  ASSERT_EQ(FreeplayState::curSelected, mine);
  press(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(menu->diffText->get_text(), "< EXTREME >");

  TraceCapture traces;
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(traces.mentions("cannot start"));
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_FALSE(menu->selectedSomethin);
  EXPECT_TRUE(menu->persistentUpdate);
  press(SDL_SCANCODE_SPACE);
  EXPECT_TRUE(traces.mentions("cannot preview"));
  EXPECT_EQ(MenuPreview::vocals.get(), voice.get()) << "the running preview is kept";
  EXPECT_TRUE(voice->get_playing());

  // A song with no chart at all.
  press(SDL_SCANCODE_DOWN);
  ASSERT_EQ(selectedName(), "Ghost Tune");
  press(SDL_SCANCODE_RETURN);
  frames(50);
  EXPECT_EQ(FlxG::get_state(), menu.get());

  // Still usable: the default difficulty of the first song starts it.
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_LEFT);
  ASSERT_EQ(menu->diffText->get_text(), "< NORMAL >");
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(runUntil<PlayState>());
}

TEST_F(FreeplayTest, ShiftAcceptDoesNothingWhileThereIsNoChartEditor) {
  openMenu();
  TraceCapture traces;
  pressShifted(SDL_SCANCODE_RETURN);
  frames(50);
  EXPECT_EQ(FlxG::get_state(), menu.get());
  EXPECT_FALSE(menu->selectedSomethin);
  EXPECT_TRUE(traces.mentions("chart editor"));
}

TEST_F(FreeplayTest, ClosingAnOverlayLooksTheScoreUpAgainWithoutASound) {
  const std::vector<ListedSong> rows = builtInRows();
  const std::string key = Paths::formatToSongPath(rows[0].name);
  Highscore::setScore(key, 500);
  openMenu();
  frames(30);
  ASSERT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 500 (0.00%)");
  menu->persistentUpdate = false;
  menu->openSubState(make<FlxSubState>());
  frames(5);
  Highscore::setScore(key, 0);
  const int scrollsBefore = playing("scrollMenu");
  menu->subState->close();
  frames(30);
  EXPECT_TRUE(menu->persistentUpdate);
  EXPECT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 0 (0.00%)");
  EXPECT_LE(playing("scrollMenu"), scrollsBefore);
}

TEST_F(FreeplayTest, ResetClearsTheSelectionsStoredBestThroughTheOverlay) {
  const std::vector<ListedSong> rows = builtInRows();
  const std::string key = Paths::formatToSongPath(rows[0].name);
  Highscore::setScore(key, 700);
  Highscore::setRating(key, 0.5);
  openMenu();
  frames(30);
  ASSERT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 700 (50.00%)");
  press(SDL_SCANCODE_R);
  ASSERT_TRUE(dynamic_cast<ResetScoreSubState*>(menu->subState.get()));
  EXPECT_FALSE(menu->persistentUpdate);
  frames(30);
  press(SDL_SCANCODE_LEFT);  // "Yes"
  press(SDL_SCANCODE_RETURN);
  frames(30);
  EXPECT_FALSE(menu->subState);
  EXPECT_TRUE(menu->persistentUpdate);
  EXPECT_EQ(Highscore::songScores[key], 0);
  EXPECT_EQ(menu->scoreText->get_text(), "PERSONAL BEST: 0 (0.00%)");
  EXPECT_EQ(FlxG::get_state(), menu.get()) << "the accept that closed the overlay starts nothing";
}

TEST_F(FreeplayTest, ALongSongNameIsSqueezedTo980PixelsAndItsIconFollowsItsEnd) {
  const std::string name = "An Extraordinarily Long Song Title For Testing";
  writeMod("weeks/weekList.txt", "long\n");
  writeMod("weeks/long.json", R"({"songs": [[")" + name + R"(", "dad", [1, 2, 3]]], "startUnlocked": true})");
  // Its width before the squeeze, as a plain row of the same text.
  Ref<Alphabet> plain = make<Alphabet>(0, 0, name, true, false);
  ASSERT_GT(plain->get_width(), 980);
  openMenu();
  Alphabet* row = menu->grpSongs->member(menu->grpSongs->length - 1);
  ASSERT_EQ(row->text, name);
  EXPECT_NEAR(row->scale->get_x(), 980 / plain->get_width(), 1e-9);
  // The letters are drawn within 980 px of the row's left end.
  double right = -1e9;
  for (const Ref<AlphaCharacter>& letter : row->lettersArray) {
    const double drawnLeft = letter->get_x() - letter->offset->get_x();
    right = std::max(right, drawnLeft + letter->frameWidth * letter->scale->get_x());
  }
  EXPECT_NEAR(right - row->get_x(), 980, 20);
  // Selected (up from the first row wraps to it), so that it runs.
  press(SDL_SCANCODE_UP);
  frames(3);
  HealthIcon* icon = menu->iconArray.back().get();
  EXPECT_NEAR(icon->get_x(), row->get_x() + row->get_width() + 10, 1e-6);
}

class FreeplayPictureTest : public FreeplayTest {};

TEST_F(FreeplayPictureTest, TheMenuAsAPlayerSeesIt) {
  const std::vector<ListedSong> rows = builtInRows();
  Highscore::setScore(Paths::formatToSongPath(rows[1].name), 48210);
  Highscore::setRating(Paths::formatToSongPath(rows[1].name), 0.9372);
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  openMenu();
  press(SDL_SCANCODE_DOWN);
  // Rows, tint and score settled.
  frames(90);
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "freeplay_menu", 2, 200));
}

}  // namespace

// Under load a frame can take longer than a key press: Enter goes down and
// up before the menu's next step. That press still starts the chosen song,
// during the menu's fade-in as after it, after a short frame or a long gap.
TEST_F(FreeplayTest, AnEnterPressedAndLetGoWithinOneSlowFrameStartsTheSong) {
  struct Case {
    const char* what;
    int framesBefore;  // frames of the menu before the press (its fade-in takes 72)
    int32_t gapMs;     // the frame that follows the press
  };
  const Case cases[] = {
      {"during the fade-in", 5, 17},
      {"during the fade-in, then a long gap", 30, 3000},
      {"after the fade-in", 80, 17},
      {"after the fade-in, then a long gap", 80, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu = make<FreeplayState>();  // with its fade-in
    FlxG::switchState(menu);
    frame();
    frames(c.framesBefore);
    ASSERT_FALSE(menu->selectedSomethin);
    down(SDL_SCANCODE_RETURN);
    up(SDL_SCANCODE_RETURN);
    frame(c.gapMs);
    EXPECT_TRUE(menu->selectedSomethin) << "the press was taken";
    EXPECT_TRUE(runUntil<PlayState>()) << "and started the song";
  }
}

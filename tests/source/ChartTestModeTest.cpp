// The chart test a song's chart key begins, driven as a player drives it on
// a running game (real key and mouse events, the hand-stepped clock): it
// lasts while the player goes from the song to the chart editor and back
// with Enter, and it ends when the editor is left for the editor menu, so a
// song started afterwards from any menu is a real run: its pause menu has
// no chart-test rows, its end goes on to the menus and its score is saved.
// The chart editor's Enter always plays a chart test, also in an editor
// opened from the editor menu after a story run; its pause menu lists the
// played song's own difficulties and keeps its rows inside the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/text/FlxText.h"
#include "source/core/CoolUtil.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/editors/ChartingState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/IconHolder.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "source/play/overlays/PauseSubState.h"
#include "tests/source/ChartEditorEnv.h"
#include "tests/source/EditorOnWindowEnv.h"

namespace {

class ChartTestModeTest : public EditorOnWindowEnv {
 protected:
  void SetUp() override {
    EditorOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    bt_test::forgetChartEditorSettings();
    PlayState::chartingMode = false;
  }
  void TearDown() override {
    PlayState::chartingMode = false;
    PlayState::SONG.reset();
    PlayState::isStoryMode = false;
    EditorOnWindowEnv::TearDown();
  }

  // Frames until the screen's fade-in has uncovered it.
  void settle() {
    for (int i = 0; i < 300 && FlxG::get_state() && FlxG::get_state()->subState; ++i) frame();
    ASSERT_FALSE(FlxG::get_state()->subState) << "the fade-in ends";
  }
  // A song of the chart, then its chart key: the chart editor on show.
  void chartEditorFromASong() {
    open(chart("first-light"));
    frames(5);
    pressKey(SDL_SCANCODE_7);
    ASSERT_TRUE(runUntil<ChartingState>(200)) << "the chart key opens the chart editor";
    settle();
  }
  // Backspace to the editor menu, then Back to the main menu.
  void leaveTheEditorForTheMainMenu() {
    pressKey(SDL_SCANCODE_BACKSPACE);
    ASSERT_TRUE(runUntil<MasterEditorMenu>(200)) << "Backspace leaves for the editor menu";
    settle();
    pressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(runUntil<MainMenuState>(200)) << "Back leaves for the main menu";
    settle();
  }
  // Frames until a song screen runs (the loading gate passed).
  PlayState* songStarted() {
    PlayState* song = runUntil<PlayState>(400);
    if (song) frames(3);
    return song;
  }
  // The rows of the pause menu the pause key opens over `song`, which it
  // then closes again ("Resume" is its first row).
  std::vector<std::string> pauseRows(PlayState& song, bool& chartTestShown) {
    std::vector<std::string> rows;
    pressKey(SDL_SCANCODE_RETURN);
    auto* menu = dynamic_cast<PauseSubState*>(song.subState.get());
    if (!menu) {
      ADD_FAILURE() << "the pause key opens the pause menu";
      return rows;
    }
    for (int32_t i = 0; i < menu->grpMenuShit->length; ++i)
      if (Alphabet* row = menu->grpMenuShit->member(i)) rows.push_back(row->text);
    chartTestShown = false;
    for (const Ref<FlxBasic>& member : menu->members)
      if (auto* text = dynamic_cast<FlxText*>(member.get()); text && text->get_text() == "CHARTING MODE")
        chartTestShown = chartTestShown || text->get_visible();
    frames(30);  // the rows slide in before accept acts
    pressKey(SDL_SCANCODE_RETURN);
    frames(2);
    EXPECT_FALSE(song.subState) << "Resume closes the pause menu";
    return rows;
  }
  // Ends `song` with a score of its own (during its count-in, so no note
  // has been missed) and says whether the score was saved.
  bool endSavesTheScore(PlayState& song) {
    const std::string name = PlayState::SONG ? PlayState::SONG->song.value_or("") : std::string();
    const int32_t difficulty = PlayState::storyDifficulty;
    Highscore::resetSong(name, difficulty);
    EXPECT_TRUE(song.startingSong) << "still in the count-in";
    song.runScore.songScore = 4321;
    song.endSong();
    return Highscore::getScore(name, difficulty) == 4321;
  }
  // The main menu at once (no fades).
  void mainMenu() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<MainMenuState>());
    ASSERT_TRUE(runUntil<MainMenuState>(50));
    frames(3);
  }
  // Frames until a song screen other than `before` runs.
  PlayState* nextSong(PlayState* before) {
    for (int i = 0; i < 600; ++i) {
      if (auto* s = dynamic_cast<PlayState*>(FlxG::get_state()); s && s != before) {
        frames(3);
        return s;
      }
      frame();
    }
    return nullptr;
  }
  // The story menu's first week started with Enter; its first song on.
  PlayState* startTheStoryWeek() {
    click(310, 15);  // "Story"
    if (!runUntil<StoryMenuState>(400)) return nullptr;
    settle();
    pressKey(SDL_SCANCODE_RETURN);
    return nextSong(nullptr);
  }
  // The week's songs ended one by one with a score each, up to the main menu.
  void playTheStoryWeekToItsEnd() {
    PlayState* song = startTheStoryWeek();
    ASSERT_TRUE(song);
    while (song) {
      song->runScore.songScore = 1000;
      song->endSong();
      ASSERT_TRUE(PlayState::isStoryMode);
      PlayState* next = nullptr;
      for (int i = 0; i < 600 && !next && !dynamic_cast<MainMenuState*>(FlxG::get_state()); ++i) {
        frame();
        if (auto* s = dynamic_cast<PlayState*>(FlxG::get_state()); s && s != song) next = s;
      }
      song = next;
      if (song) frames(3);
    }
    ASSERT_TRUE(dynamic_cast<MainMenuState*>(FlxG::get_state())) << "the week ends on the main menu";
    settle();
  }
  // The week's first song ended, the second left half-way through its
  // pause menu.
  void leaveAStorySongHalfWay() {
    PlayState* first = startTheStoryWeek();
    ASSERT_TRUE(first);
    first->endSong();
    PlayState* song = nextSong(first);
    ASSERT_TRUE(song);
    for (int i = 0; i < 400 && !(song->startedCountdown && song->canPause); ++i) frame();
    leaveThroughThePauseMenu(*song);
    ASSERT_TRUE(runUntil<MainMenuState>(400));
    settle();
  }
  // The pause key, then "Exit to menu" chosen and taken.
  void leaveThroughThePauseMenu(PlayState& song) {
    pressKey(SDL_SCANCODE_RETURN);
    auto* menu = dynamic_cast<PauseSubState*>(song.subState.get());
    ASSERT_TRUE(menu) << "the pause key opens the pause menu";
    frames(30);
    for (size_t i = 0; i < menu->menuItems().size() && menu->menuItems()[static_cast<size_t>(menu->curSelected)] != "Exit to menu"; ++i)
      pressKey(SDL_SCANCODE_DOWN);
    ASSERT_EQ(menu->menuItems()[static_cast<size_t>(menu->curSelected)], "Exit to menu");
    pressKey(SDL_SCANCODE_RETURN);
  }
  // The chart key of the main menu, then "Chart Editor" of the editor menu.
  ChartingState* chartEditorFromTheEditorMenu() {
    pressKey(SDL_SCANCODE_7);
    auto* hub = runUntil<MasterEditorMenu>(200);
    if (!hub) return nullptr;
    settle();
    for (size_t i = 0; i < hub->options.size() && hub->options[static_cast<size_t>(hub->curSelected)] != "Chart Editor"; ++i)
      pressKey(SDL_SCANCODE_DOWN);
    pressKey(SDL_SCANCODE_RETURN);
    auto* editor = runUntil<ChartingState>(400);
    if (editor) settle();
    return editor;
  }
  // A click on grid cell (column, row) of the shown section.
  void clickCell(int column, int row) {
    click(column * 40 + 5 - FlxG::camera->scroll->get_x(), row * 40 + 5 - FlxG::camera->scroll->get_y());
  }
  // Time, data and hold length of every note, section by section.
  static std::vector<std::array<double, 3>> notesOf(const ChartData& chart) {
    std::vector<std::array<double, 3>> out;
    for (const ChartSection& section : chart.notes)
      for (const ChartNote& note : section.sectionNotes) out.push_back({note.time, double(note.data), note.sustain});
    return out;
  }
  static size_t noteCount(const ChartData& chart) {
    size_t n = 0;
    for (const ChartSection& section : chart.notes) n += section.sectionNotes.size();
    return n;
  }
  // Frames until the screen is no longer `song`; true when the chart editor
  // came instead.
  bool endWentToTheChartEditor(PlayState* song) {
    for (int i = 0; i < 400 && FlxG::get_state() == song; ++i) frame();
    EXPECT_NE(FlxG::get_state(), song) << "the song's end leaves the song";
    return dynamic_cast<ChartingState*>(FlxG::get_state()) != nullptr;
  }
};

bool listed(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The path that once kept the chart test on: a song, its chart key, Backspace
// to the editor menu, Back to the main menu, a song from free play.
TEST_F(ChartTestModeTest, ASongFromFreePlayAfterTheChartEditorIsARealRunThatEndsInTheMenusWithItsScore) {
  chartEditorFromASong();
  leaveTheEditorForTheMainMenu();
  click(410, 15);  // "Free Play"
  ASSERT_TRUE(runUntil<FreeplayState>(400));
  settle();
  pressKey(SDL_SCANCODE_RETURN);
  PlayState* song = songStarted();
  ASSERT_TRUE(song);
  EXPECT_FALSE(PlayState::chartingMode);

  bool chartTestShown = true;
  const std::vector<std::string> rows = pauseRows(*song, chartTestShown);
  EXPECT_FALSE(rows.empty());
  for (const char* chartRow : {"Leave Charting Mode", "End Song", "Toggle Practice Mode", "Toggle Botplay"})
    EXPECT_FALSE(listed(rows, chartRow)) << chartRow;
  EXPECT_FALSE(chartTestShown) << "the corner does not say CHARTING MODE";

  EXPECT_TRUE(endSavesTheScore(*song));
  EXPECT_FALSE(endWentToTheChartEditor(song));
  EXPECT_TRUE(dynamic_cast<MainMenuState*>(FlxG::get_state())) << "a free-play song ends on the main menu";
}

// Every menu that starts songs starts real runs after the chart editor:
// the main menu's song pictures and the story menu's weeks as free play.
TEST_F(ChartTestModeTest, EveryMenuStartsARealRunAfterTheChartEditor) {
  const struct {
    const char* menu;
    bool story;
  } cases[] = {{"main menu picture", false}, {"story menu", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    chartEditorFromASong();
    ASSERT_TRUE(PlayState::chartingMode) << "the chart key begins a chart test";
    leaveTheEditorForTheMainMenu();
    auto* main = dynamic_cast<MainMenuState*>(FlxG::get_state());
    ASSERT_TRUE(main);
    if (c.story) {
      click(310, 15);  // "Story"
      ASSERT_TRUE(runUntil<StoryMenuState>(400));
      settle();
      pressKey(SDL_SCANCODE_RETURN);
    } else {
      IconHolder* picture = main->songItems->member(0);
      ASSERT_TRUE(picture);
      push({bt_test::mouseMotionEvent(static_cast<int>(picture->get_x() + 10), static_cast<int>(picture->get_y() + 10))});
      frame();
      pressKey(SDL_SCANCODE_RETURN);
    }
    PlayState* song = songStarted();
    ASSERT_TRUE(song);
    EXPECT_FALSE(PlayState::chartingMode);
    EXPECT_EQ(PlayState::isStoryMode, c.story);
    EXPECT_TRUE(endSavesTheScore(*song));
    EXPECT_FALSE(endWentToTheChartEditor(song));
  }
}

// The chart test itself goes on: from the song's chart key to the editor
// and back to the song with Enter, the song is still a chart test, and its
// end goes back to the editor without a score.
TEST_F(ChartTestModeTest, TheEditorsOwnPlayKeepsTheChartTestUntilItsEndGoesBackToTheEditor) {
  chartEditorFromASong();
  pressKey(SDL_SCANCODE_RETURN);  // play the chart in the song screen
  PlayState* song = songStarted();
  ASSERT_TRUE(song);
  EXPECT_TRUE(PlayState::chartingMode);
  bool chartTestShown = false;
  EXPECT_TRUE(listed(pauseRows(*song, chartTestShown), "Leave Charting Mode"));
  EXPECT_TRUE(chartTestShown);
  EXPECT_FALSE(endSavesTheScore(*song));
  EXPECT_TRUE(endWentToTheChartEditor(song));
}

// The chart editor opened from the editor menu, whatever run came before
// (a story week played to its end, or a story song left half-way): Enter
// plays a chart test of the chart with its unsaved edits. Nothing of it is
// saved (song best, week score, the week's finished mark), and its end, its
// pause menu's exit and its game over's come back to the chart editor with
// the edits.
TEST_F(ChartTestModeTest, AChartTestFromTheEditorMenuSavesNothingAndComesBackWithItsEdits) {
  const struct {
    const char* before;
    std::function<void()> run;
  } cases[] = {{"a story week played to its end", [this] { playTheStoryWeekToItsEnd(); }},
               {"a story song left half-way", [this] { leaveAStorySongHalfWay(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Highscore::weekScores.clear();
    Highscore::songScores.clear();
    mainMenu();
    c.run();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayState::isStoryMode) << "the story week leaves story mode on";
    // A save where the week is not marked finished: the test must not mark it.
    WeekData::weekCompleted.erase("week1");
    FlxG::save->data.set("weekCompleted", Dynamic::record());
    FlxG::save->flush();
    const int32_t difficulty = PlayState::storyDifficulty;
    const int32_t weekScore = Highscore::getWeekScore("week1", difficulty);

    ChartingState* editor = chartEditorFromTheEditorMenu();
    ASSERT_TRUE(editor);
    editor->ignoreWarnings = true;
    const std::string name = editor->_song.song.value_or("");
    const int32_t best = Highscore::getScore(name, difficulty);
    const size_t saved = noteCount(editor->_song);
    clickCell(1, 1);
    clickCell(8, 3);
    ASSERT_EQ(noteCount(editor->_song), saved + 2) << "two notes added and not saved";
    const std::vector<std::array<double, 3>> edited = notesOf(editor->_song);

    for (const std::string leaving : {"the song's end", "the pause menu's Exit to menu", "the game over's Escape"}) {
      SCOPED_TRACE(leaving);
      pressKey(SDL_SCANCODE_RETURN);  // "Enter - Play your chart"
      PlayState* song = songStarted();
      ASSERT_TRUE(song);
      EXPECT_TRUE(PlayState::chartingMode);
      EXPECT_FALSE(PlayState::isStoryMode);
      EXPECT_EQ(noteCount(*PlayState::SONG), saved + 2) << "the song plays the edited chart";
      if (leaving == "the song's end") {
        song->runScore.songScore = 4321;
        song->endSong();
      } else if (leaving == "the pause menu's Exit to menu") {
        leaveThroughThePauseMenu(*song);
      } else {
        song->health = 0;
        for (int i = 0; i < 100 && !dynamic_cast<GameOverSubstate*>(song->subState.get()); ++i) frame();
        ASSERT_TRUE(dynamic_cast<GameOverSubstate*>(song->subState.get())) << "an empty health bar ends the run";
        frames(30);
        pressKey(SDL_SCANCODE_ESCAPE);
      }
      editor = runUntil<ChartingState>(400);
      EXPECT_EQ(Highscore::getScore(name, difficulty), best) << "no song best";
      EXPECT_EQ(Highscore::getWeekScore("week1", difficulty), weekScore) << "no week score";
      EXPECT_FALSE(WeekData::weekCompleted.count("week1")) << "no finished mark";
      ASSERT_TRUE(editor) << "back to the chart editor";
      settle();
      editor->ignoreWarnings = true;
      EXPECT_EQ(editor->_song.song, name);
      EXPECT_EQ(notesOf(editor->_song), edited) << "with the edits as they were";
    }
    leaveTheEditorForTheMainMenu();
  }
}

// The pause menu of a chart test played after a song of another kind (a
// story song, whose week offers Easy, Normal and Hard): its difficulty list
// holds the difficulties the song played has a chart for, and no row of
// the chart test's list runs past the 1280-wide window's right edge,
// whichever row is selected.
TEST_F(ChartTestModeTest, AChartTestsPauseMenuOffersTheSongsOwnDifficultiesAndNoRowRunsPastTheWindowsRightEdge) {
  mainMenu();
  leaveAStorySongHalfWay();
  ASSERT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Normal", "Hard"}));
  const struct {
    const char* song;
    std::vector<std::string> difficulties;  // empty: no "Change Difficulty" row
  } cases[] = {{"cloudline", {}}, {"first-light", {"Easy", "Normal", "Hard", "BACK"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    ChartingState* editor = bt_test::openChartEditor(chart(c.song), [this] { frames(3); });
    ASSERT_TRUE(editor);
    editor->ignoreWarnings = true;
    pressKey(SDL_SCANCODE_RETURN);
    PlayState* song = songStarted();
    ASSERT_TRUE(song);
    for (int i = 0; i < 600 && song->startingSong; ++i) frame();
    ASSERT_FALSE(song->startingSong) << "the song has begun: the list is the longest";
    pressKey(SDL_SCANCODE_RETURN);
    auto* menu = dynamic_cast<PauseSubState*>(song->subState.get());
    ASSERT_TRUE(menu);
    const std::vector<std::string> rows = menu->menuItems();
    EXPECT_TRUE(listed(rows, "Toggle Practice Mode"));
    EXPECT_EQ(listed(rows, "Change Difficulty"), !c.difficulties.empty());
    if (!c.difficulties.empty()) {
      EXPECT_EQ(menu->difficultyChoices, c.difficulties);
    }

    for (size_t selected = 0; selected < rows.size(); ++selected) {
      frames(60);  // the rows glide to their places
      for (int32_t i = 0; i < menu->grpMenuShit->length; ++i) {
        Alphabet* row = menu->grpMenuShit->member(i);
        ASSERT_TRUE(row);
        EXPECT_LE(row->get_x() + row->get_width(), 1280) << row->text << " with row " << selected << " selected";
      }
      pressKey(SDL_SCANCODE_DOWN);
    }
    mainMenu();
  }
}

}  // namespace

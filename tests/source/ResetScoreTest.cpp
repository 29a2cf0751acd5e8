// The score-reset overlay, answered by keys as a player answers it: it asks
// about a song (with its icon) or a week (by its display name), "No" is
// chosen at first, left and right swap the choice, accept on "Yes" clears
// the one score asked about (a song's rating too) and writes the save, back
// and accept on "No" clear nothing. A week or difficulty outside its list
// clears nothing.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxSave.h"
#include "source/core/CoolUtil.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/menus/ResetScoreSubState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/HealthIcon.h"
#include "source/screens/MusicBeatState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StoryMenuEnv.h"

namespace reset_score_test {

// Drives the score-reset overlay over a bare screen with key events, then reads the overlay's
// fields, the Highscore tables, the save and the sounds played. A test stores its scores, opens
// the overlay through openReset, presses keys and expects screen->subState to be empty once an
// answer has closed it. Difficulty and week numbers are indices into CoolUtil::difficulties and
// WeekData::weeksList, static lists that must be filled before the overlay is opened.
class ResetScoreTest : public StoryMenuEnv {
 protected:
  void SetUp() override {
    StoryMenuEnv::SetUp();
    // A skip inside the base SetUp returns from that function only, so without this check the
    // lines below would run on an environment that was not brought up.
    if (IsSkipped()) return;
    // Index 1, Normal, adds nothing to a score's key, while the others add their name: "Test" is
    // kept under "test" at 1 and under "test-hard" at 2.
    CoolUtil::difficulties = {"Easy", "Normal", "Hard"};
    // Both flags are set before the switch, so that no transition stands between it and the single
    // frame run below.
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<MusicBeatState>();
    FlxG::switchState(screen);
    frame();
  }
  void TearDown() override {
    // The screen is released while the environment it was made in is still up.
    screen = nullptr;
    StoryMenuEnv::TearDown();
  }
  // A week of -1 asks about the song; from 0 up it picks a week, and the song may then be empty.
  // The frame lets the screen take the overlay in before a test reads it or sends keys.
  Ref<ResetScoreSubState> openReset(const std::string& song, int32_t difficulty, const std::string& character,
                                    int32_t week = -1) {
    Ref<ResetScoreSubState> reset = make<ResetScoreSubState>(song, difficulty, character, week);
    screen->openSubState(reset);
    frame();
    return reset;
  }
  Ref<MusicBeatState> screen;
};

TEST_F(ResetScoreTest, ASongIsAskedAboutWithItsIconAndClearedOnYes) {
  Highscore::setScore("test", 900);
  Highscore::setRating("test", 0.75);
  Highscore::setScore("test-hard", 800);
  Highscore::setRating("test-hard", 0.5);
  Ref<ResetScoreSubState> reset = openReset("Test", 1, "dad");
  ASSERT_EQ(reset->alphabetArray.size(), 2u);
  EXPECT_EQ(reset->alphabetArray[0]->text, "Reset the score of");
  EXPECT_EQ(reset->alphabetArray[1]->text, "Test (Normal)?");
  EXPECT_DOUBLE_EQ(reset->alphabetArray[1]->textSize, 1);
  // Moved right by 60 to leave room for the icon, which stands before it.
  const Alphabet& line = *reset->alphabetArray[1];
  EXPECT_DOUBLE_EQ(line.get_x(), (FlxG::width - line.get_width()) * 0.5 + 60);
  ASSERT_TRUE(reset->icon);
  // The icon's right edge comes out at the line's x + 10, so the two overlap by 10 pixels.
  EXPECT_DOUBLE_EQ(reset->icon->get_x(), line.get_x() - reset->icon->get_width() + 10);
  EXPECT_DOUBLE_EQ(reset->icon->get_y(), line.get_y() - 30);
  // The three rows.
  EXPECT_DOUBLE_EQ(reset->alphabetArray[0]->get_y(), 180);
  EXPECT_DOUBLE_EQ(line.get_y(), 270);
  EXPECT_DOUBLE_EQ(reset->yesText->get_y(), 420);

  // "No" first: full size and opaque; "Yes" smaller and dim.
  EXPECT_FALSE(reset->onYes);
  EXPECT_DOUBLE_EQ(reset->noText->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(reset->noText->scale->get_x(), 1);
  EXPECT_DOUBLE_EQ(reset->yesText->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(reset->yesText->scale->get_x(), 0.75);

  press(SDL_SCANCODE_LEFT);
  EXPECT_TRUE(reset->onYes);
  EXPECT_DOUBLE_EQ(reset->yesText->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(reset->noText->scale->get_y(), 0.75);
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(playing("cancelMenu"), 1);
  // Normal only: score and rating; Hard untouched.
  EXPECT_EQ(Highscore::getScore("Test", 1), 0);
  EXPECT_DOUBLE_EQ(Highscore::getRating("Test", 1), 0);
  EXPECT_EQ(Highscore::getScore("Test", 2), 800);
  EXPECT_DOUBLE_EQ(Highscore::getRating("Test", 2), 0.5);
  // Read from the save itself, since the getters above could answer 0 without anything having been
  // written there.
  EXPECT_EQ(FlxG::save->data.get("songScores").get("test").asNumber(), 0);
}

TEST_F(ResetScoreTest, LeftThenRightComesBackToNoAndClearsNothing) {
  Highscore::setScore("test", 900);
  Ref<ResetScoreSubState> reset = openReset("Test", 1, "dad");
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
  frame();
  // Left is released in the same frame in which right goes down, so each frame brings one new
  // press and the choice moves twice, once per sound counted below.
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)});
  frame();
  EXPECT_FALSE(reset->onYes);
  EXPECT_EQ(playing("scrollMenu"), 2);
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(Highscore::getScore("Test", 1), 900);
}

TEST_F(ResetScoreTest, BackWinsOverAcceptInTheSameFrame) {
  Highscore::setScore("test", 900);
  Ref<ResetScoreSubState> reset = openReset("Test", 1, "dad");
  // The choice must stand on "Yes" first: on "No" both keys keep the score, and the test could not
  // tell which of them won.
  press(SDL_SCANCODE_LEFT);
  ASSERT_TRUE(reset->onYes);
  pressTogether({SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE});
  EXPECT_FALSE(screen->subState);
  EXPECT_EQ(Highscore::getScore("Test", 1), 900);
  EXPECT_EQ(playing("cancelMenu"), 1);
}

TEST_F(ResetScoreTest, ALongNameIsDrawnSmaller) {
  // "Tallow Run (Normal)?" is 20 characters; "Ab (Normal)?" 12.
  Ref<ResetScoreSubState> longer = openReset("Tallow Run", 1, "dad");
  EXPECT_DOUBLE_EQ(longer->alphabetArray[1]->textSize, 0.8);
  // The shift for the icon shrinks with the text: 60 * 0.8 = 48 pixels instead of 60.
  EXPECT_DOUBLE_EQ(longer->alphabetArray[1]->get_x(),
                   (FlxG::width - longer->alphabetArray[1]->get_width()) * 0.5 + 60 * 0.8);
  // Closes the first overlay, so the second opens on a screen that has none.
  press(SDL_SCANCODE_ESCAPE);
  Ref<ResetScoreSubState> shorter = openReset("Ab", 1, "dad");
  EXPECT_DOUBLE_EQ(shorter->alphabetArray[1]->textSize, 1);
}

TEST_F(ResetScoreTest, AWeekIsNamedByItsDisplayNameAndClearedByItsFileName) {
  WeekData::reloadWeekFiles(true);
  // Stops here on an empty list, because the next line takes its first element.
  ASSERT_FALSE(WeekData::weeksList.empty());
  const std::string file = WeekData::weeksList[0];
  const std::string shown = WeekData::weeksLoaded[file]->weekName.value();
  // Week scores follow the same key rule as songs: the bare file name is Normal, and "-hard" is
  // the one that difficulty 2 asks about.
  Highscore::setWeekScore(file + "-hard", 640);
  Highscore::setWeekScore(file, 320);
  Ref<ResetScoreSubState> reset = openReset("", 2, "", 0);
  EXPECT_EQ(reset->alphabetArray[1]->text, shown + " (Hard)?");
  EXPECT_FALSE(reset->icon);
  const Alphabet& line = *reset->alphabetArray[1];
  // With no icon to make room for, the line is centred without the shift of 60.
  EXPECT_DOUBLE_EQ(line.get_x(), (FlxG::width - line.get_width()) * 0.5);
  // With only two choices, right leads from "No" to "Yes" just as left does.
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_SPACE);
  EXPECT_EQ(Highscore::weekScores[file + "-hard"], 0);
  EXPECT_EQ(Highscore::weekScores[file], 320);
}

TEST_F(ResetScoreTest, AWeekOrDifficultyOutsideItsListClearsNothing) {
  WeekData::reloadWeekFiles(true);
  const std::string file = WeekData::weeksList[0];
  Highscore::setWeekScore(file, 320);
  Highscore::setScore("test", 900);
  struct Case {
    const char* what;
    std::string song;
    int32_t difficulty;
    int32_t week;
  };
  // Each index is just outside its list or further: the list's size is one past its last week, and
  // 3 is one past Hard.
  const Case cases[] = {{"week past the list", "", 1, static_cast<int32_t>(WeekData::weeksList.size())},
                        {"difficulty past the list", "", 3, 0},
                        {"negative difficulty", "Test", -1, -1},
                        {"song difficulty past the list", "Test", 7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so a trace from an earlier case cannot satisfy the check below,
    // which expects one before any key is pressed.
    TraceCapture traces;
    Ref<ResetScoreSubState> reset = openReset(c.song, c.difficulty, "dad", c.week);
    EXPECT_FALSE(traces.empty());
    // Moves to "Yes", so that accept really asks for a clear; the overlay must still close.
    press(SDL_SCANCODE_LEFT);
    press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(screen->subState);
    EXPECT_EQ(Highscore::weekScores[file], 320);
    EXPECT_EQ(Highscore::songScores["test"], 900);
  }
}

TEST_F(ResetScoreTest, TheBackdropAndLinesFadeInOverTheirFirstFrames) {
  Ref<ResetScoreSubState> reset = openReset("Test", 1, "dad");
  // Runs past the end of the fades; the exact values below also show that they stop at their
  // targets, 0.6 for the backdrop, and do not overshoot.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_DOUBLE_EQ(reset->bg->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(reset->alphabetArray[0]->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(reset->icon->get_alpha(), 1);
}

}  // namespace reset_score_test

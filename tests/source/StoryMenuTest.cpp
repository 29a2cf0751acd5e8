// The story menu as a player uses it: keys as real SDL events on a hidden
// window, the build's content with weeks of the test's own in a mods folder.
// Weeks hidden until unlocked are left out of the menu but keep their place
// in the week list that the song screen and the score reset are given;
// locked weeks refuse to start; difficulties come from each week's list and
// carry over by name; the score counter runs up to the stored score;
// a started week ignores further accepts and backs and opens its first song;
// a week whose chart is missing is refused and the menu stays usable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/text/FlxText.h"
#include "engine/util/FlxSave.h"
#include "platform/BitmapData.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/WeekData.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/MenuItem.h"
#include "source/menus/ResetScoreSubState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Alphabet.h"
#include "source/objects/MenuCharacter.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StoryMenuEnv.h"

namespace story_menu_test {

// A week file: its songs, characters and flags as given.
std::string weekFile(const std::string& storyName, const std::string& song, bool startUnlocked,
                     const std::string& weekBefore = "", bool hiddenUntilUnlocked = false,
                     const std::string& difficulties = "null") {
  return "{\"songs\": [[\"" + song + "\", \"dad\", [10, 20, 30]]], \"weekCharacters\": [\"dad\", \"bf\", \"gf\"], "
         "\"weekBackground\": \"stage\", \"weekBefore\": \"" + weekBefore + "\", \"storyName\": \"" + storyName +
         "\", \"weekName\": \"The " + storyName + "\", \"startUnlocked\": " + (startUnlocked ? "true" : "false") +
         ", \"hiddenUntilUnlocked\": " + (hiddenUntilUnlocked ? "true" : "false") +
         ", \"hideStoryMode\": false, \"hideFreeplay\": false, \"difficulties\": " + difficulties + "}";
}

class StoryMenuTest : public StoryMenuEnv {
 protected:
  // Weeks after the built-in one: alpha, hidden (locked and hidden until
  // unlocked), locked (locked, shown), beta. Each has a title picture.
  void writeFourWeeks() {
    writeMod("weeks/weekList.txt", "alpha\nhidden\nlocked\nbeta\n");
    writeMod("weeks/alpha.json", weekFile("Alpha", "First Light", true));
    writeMod("weeks/hidden.json", weekFile("Hidden", "First Light", false, "gate", true));
    writeMod("weeks/locked.json", weekFile("Locked", "First Light", false, "gate", false));
    writeMod("weeks/beta.json", weekFile("Beta", "Brass Lantern", true, "", false, "\"Hard,Expert\""));
    for (const char* w : {"alpha", "hidden", "locked", "beta"})
      writeModPng(std::string("images/storymenu/") + w + ".png", 300, 100, 0xFFFFFFFF);
  }
  // Opens a new story menu (without the fades) and lets the titles settle.
  StoryMenuState* open(int settle = 90) {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(make<StoryMenuState>());
    frame();
    // Leaving the menu fades as it does for a player.
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    menu = dynamic_cast<StoryMenuState*>(FlxG::get_state());
    frames(settle);
    return menu;
  }
  std::vector<std::string> shownWeeks() const {
    std::vector<std::string> names;
    for (const Ref<WeekData>& w : menu->loadedWeeks) names.push_back(w->fileName);
    return names;
  }
  // Exactly one update of the game.
  void oneUpdate() {
    const uint32_t want = game->updateSteps + 1;
    frame(16);
    while (game->updateSteps < want) frame(1);
  }

  StoryMenuState* menu = nullptr;
};

TEST_F(StoryMenuTest, WeeksHiddenUntilUnlockedAreLeftOutButKeepTheirPlaceInTheWeekList) {
  writeFourWeeks();
  writeMod("weeks/weekList.txt", "alpha\nhidden\nlocked\nbeta\ngamma\n");
  writeMod("weeks/gamma.json", weekFile("Gamma", "First Light", true));
  ASSERT_TRUE(open());
  EXPECT_EQ(shownWeeks(), (std::vector<std::string>{"week1", "alpha", "locked", "beta", "gamma"}));
  EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"week1", "alpha", "hidden", "locked", "beta", "gamma"}));
  EXPECT_EQ(menu->grpWeekText->length, 5);

  // One lock, on the third title.
  ASSERT_EQ(menu->grpLocks->length, 1);
  FlxSprite* lock = menu->grpLocks->member(0);
  EXPECT_EQ(lock->ID, 2);

  press(SDL_SCANCODE_DOWN);
  press(SDL_SCANCODE_DOWN);  // the locked week
  EXPECT_EQ(StoryMenuState::curWeek, 2);
  EXPECT_EQ(PlayState::storyWeek, 3);
  EXPECT_FALSE(menu->difficultySelectors->get_visible());
  frames(90);
  MenuItem* lockedTitle = menu->grpWeekText->member(2);
  EXPECT_DOUBLE_EQ(lockedTitle->get_alpha(), 0.6);
  EXPECT_DOUBLE_EQ(lock->get_y(), lockedTitle->get_y());
  EXPECT_TRUE(lock->get_visible());
  EXPECT_DOUBLE_EQ(lock->get_x(), lockedTitle->get_x() + lockedTitle->get_width() + 10);

  // Accept on it is refused; the menu goes on.
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_EQ(playing("confirmMenu"), 0);
  EXPECT_FALSE(menu->selectedWeek);

  press(SDL_SCANCODE_DOWN);  // beta, after the hidden week in the list
  EXPECT_EQ(StoryMenuState::curWeek, 3);
  EXPECT_EQ(PlayState::storyWeek, 4);
  EXPECT_EQ(menu->txtWeekTitle->get_text(), "BETA");
  EXPECT_TRUE(menu->difficultySelectors->get_visible());
  // A lock shows only while its title is below the middle of the screen:
  // two weeks further on, it has gone.
  press(SDL_SCANCODE_DOWN);  // gamma
  EXPECT_EQ(StoryMenuState::curWeek, 4);
  EXPECT_EQ(PlayState::storyWeek, 5);
  frames(90);
  EXPECT_NEAR(lock->get_y(), 240, 0.5);
  EXPECT_FALSE(lock->get_visible());
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_UP);
  frames(90);
  EXPECT_TRUE(lock->get_visible());
  EXPECT_EQ(FlxG::get_state(), menu);
}

TEST_F(StoryMenuTest, FinishingTheWeekBeforeUnlocksAndShowsTheWeeksAfterIt) {
  writeFourWeeks();
  WeekData::weekCompleted["gate"] = true;
  ASSERT_TRUE(open());
  EXPECT_EQ(shownWeeks(), (std::vector<std::string>{"week1", "alpha", "hidden", "locked", "beta"}));
  EXPECT_EQ(menu->grpLocks->length, 0);
  // A week finished false counts as not finished.
  WeekData::weekCompleted["gate"] = false;
  EXPECT_TRUE(StoryMenuState::weekIsLocked("locked"));
  EXPECT_FALSE(StoryMenuState::weekIsLocked("alpha"));
  EXPECT_FALSE(StoryMenuState::weekIsLocked("week1"));
}

TEST_F(StoryMenuTest, FinishedWeeksLoadFromTheSaveWithBadEntriesSkippedInAFewLines) {
  Dynamic weeks = Dynamic::record();
  weeks.set("week1", Dynamic(true));
  weeks.set("week2", Dynamic(false));
  for (int i = 0; i < 5000; ++i) weeks.set("bad" + std::to_string(i), Dynamic());
  Dynamic data = Dynamic::record();
  data.set("weekCompleted", weeks);
  TraceCapture traces;
  WeekData::loadWeekCompleted(data);
  EXPECT_EQ(WeekData::weekCompleted, (std::map<std::string, bool>{{"week1", true}, {"week2", false}}));
  EXPECT_LE(traces.size(), 9u);
  EXPECT_TRUE(traces.mentions("4992 more"));

  // Anything but a record keeps what was loaded.
  for (const Dynamic& bad : {Dynamic(3), Dynamic("week1"), Dynamic::array()}) {
    data.set("weekCompleted", bad);
    WeekData::loadWeekCompleted(data);
    EXPECT_EQ(WeekData::weekCompleted.size(), 2u);
  }
  WeekData::loadWeekCompleted(Dynamic());
  EXPECT_EQ(WeekData::weekCompleted.size(), 2u);
}

TEST_F(StoryMenuTest, TheSelectedTitleSettlesAt480WithItsNeighbours120PixelsAway) {
  writeFourWeeks();
  ASSERT_TRUE(open());
  // Up and down in one frame: back where it was, with two scroll sounds.
  pressTogether({SDL_SCANCODE_UP, SDL_SCANCODE_DOWN});
  EXPECT_EQ(StoryMenuState::curWeek, 0);
  EXPECT_EQ(playing("scrollMenu"), 2);
  press(SDL_SCANCODE_DOWN);
  frames(120);
  EXPECT_NEAR(menu->grpWeekText->member(0)->get_y(), 360, 0.5);
  EXPECT_NEAR(menu->grpWeekText->member(1)->get_y(), 480, 0.5);
  EXPECT_NEAR(menu->grpWeekText->member(2)->get_y(), 600, 0.5);
  EXPECT_DOUBLE_EQ(menu->grpWeekText->member(1)->get_alpha(), 1);
  EXPECT_DOUBLE_EQ(menu->grpWeekText->member(0)->get_alpha(), 0.6);
  // Up wraps from the first week to the last, down from the last to the first.
  press(SDL_SCANCODE_UP);
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(StoryMenuState::curWeek, 3);
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(StoryMenuState::curWeek, 0);
}

TEST_F(StoryMenuTest, EachWeekOffersItsOwnDifficulties) {
  struct Case {
    const char* text;  // the week file's value, as JSON
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"\"Easy,Normal,Hard\"", {"Easy", "Normal", "Hard"}},
      // The whole text is trimmed, each later piece too, the first not alone.
      {"\" Easy , Hard \"", {"Easy ", "Hard"}},
      {"\"Easy,,Hard\"", {"Easy", "Hard"}},
      {"\"Easy, ,Hard, \"", {"Easy", "Hard"}},
      {"\"\"", {"Normal"}},
      {"\",Hard\"", {"Normal"}},
      {"null", {"Normal"}},
  };
  std::string list;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "d" + std::to_string(i);
    writeMod("weeks/" + name + ".json", weekFile(name, "First Light", true, "", false, cases[i].text));
    list += name + "\n";
  }
  writeMod("weeks/weekList.txt", list);
  ASSERT_TRUE(open(1));
  for (const Case& c : cases) {
    press(SDL_SCANCODE_DOWN);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CoolUtil::difficulties, c.offered);
  }
}

TEST_F(StoryMenuTest, TheChosenDifficultyCarriesOverByNameToTheWeeksThatOfferIt) {
  writeMod("weeks/weekList.txt", "beta\nsolo\n");
  writeMod("weeks/beta.json", weekFile("Beta", "Brass Lantern", true, "", false, "\"Hard,Expert\""));
  writeMod("weeks/solo.json", weekFile("Solo", "Brass Lantern", true, "", false, "\"Normal\""));
  ASSERT_TRUE(open());
  // The built-in week offers three and opens on the default one.
  EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Normal", "Hard"}));
  EXPECT_EQ(menu->curDifficulty, 1);
  EXPECT_EQ(menu->sprDifficulty->get_graphic(), Paths::image("menudifficulties/normal"));

  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(menu->curDifficulty, 2);
  EXPECT_EQ(StoryMenuState::lastDifficultyName, "Hard");
  const Ref<FlxGraphic> hard = Paths::image("menudifficulties/hard");
  EXPECT_EQ(menu->sprDifficulty->get_graphic(), hard);
  frames(10);
  // Centred in the 308-pixel slot that starts 60 pixels right of the left arrow.
  EXPECT_DOUBLE_EQ(menu->sprDifficulty->get_x(),
                   menu->leftArrow->get_x() + 60 + (308 - menu->sprDifficulty->get_width()) / 3);
  EXPECT_DOUBLE_EQ(menu->sprDifficulty->get_y(), menu->leftArrow->get_y() + 15);
  EXPECT_DOUBLE_EQ(menu->sprDifficulty->get_alpha(), 1);
  EXPECT_FALSE(menu->tweenDifficulty);

  press(SDL_SCANCODE_DOWN);  // beta offers Hard first
  EXPECT_EQ(menu->curDifficulty, 0);
  EXPECT_EQ(menu->sprDifficulty->get_graphic(), hard);
  press(SDL_SCANCODE_RIGHT);  // Expert has no picture: none is shown
  EXPECT_EQ(StoryMenuState::lastDifficultyName, "Expert");
  EXPECT_FALSE(menu->sprDifficulty->get_visible());
  press(SDL_SCANCODE_RIGHT);  // wraps to Hard
  EXPECT_TRUE(menu->sprDifficulty->get_visible());
  EXPECT_EQ(menu->sprDifficulty->get_graphic(), hard);

  // One difficulty: left and right keep the picture without a new fade, but
  // read the stored score again.
  press(SDL_SCANCODE_DOWN);
  EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Normal"}));
  frames(10);
  Highscore::setWeekScore("solo", 4242);
  press(SDL_SCANCODE_LEFT);
  EXPECT_FALSE(menu->tweenDifficulty);
  EXPECT_DOUBLE_EQ(menu->sprDifficulty->get_alpha(), 1);
  EXPECT_EQ(menu->intendedScore, 4242);

  // The left arrow shows "press" while left is held.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
  frame();
  EXPECT_EQ(menu->leftArrow->animation->get_curAnim()->name.value_or(""), "press");
  EXPECT_EQ(menu->rightArrow->animation->get_curAnim()->name.value_or(""), "idle");
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  frame();
  EXPECT_EQ(menu->leftArrow->animation->get_curAnim()->name.value_or(""), "idle");
}

TEST_F(StoryMenuTest, TheScoreCounterHalvesTheDistanceEachFrameAndSnapsWithinTen) {
  Highscore::setWeekScore("week1", 12345);
  ASSERT_TRUE(open(0));
  EXPECT_EQ(menu->intendedScore, 12345);
  // Half of what is left, rounded down, each update at 60 a second; the
  // last step lands once fewer than 10 remain (12332 + 6 is 7 short).
  const std::vector<int> chain = {0, 6172, 9258, 10801, 11573, 11959, 12152, 12248, 12296, 12320, 12332, 12345};
  auto at = std::find(chain.begin(), chain.end(), menu->lerpScore);
  ASSERT_NE(at, chain.end()) << menu->lerpScore;
  ASSERT_LT(at - chain.begin(), 3) << "the counter ran before the test watched it";
  for (++at; at != chain.end(); ++at) {
    oneUpdate();
    EXPECT_EQ(menu->scoreText->get_text(), "WEEK SCORE:" + std::to_string(*at));
  }
  oneUpdate();
  EXPECT_EQ(menu->scoreText->get_text(), "WEEK SCORE:12345");
}

TEST_F(StoryMenuTest, AStartedWeekIgnoresMoreKeysAndOpensItsFirstSongAtTheChosenDifficulty) {
  ASSERT_TRUE(open());
  press(SDL_SCANCODE_RIGHT);  // Hard
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedWeek);
  EXPECT_TRUE(menu->grpWeekText->member(0)->isFlashing);
  // More accepts, a back in the same frame as one, and moves: all ignored.
  pressTogether({SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE});
  press(SDL_SCANCODE_SPACE);
  press(SDL_SCANCODE_ESCAPE);
  press(SDL_SCANCODE_LEFT);
  EXPECT_FALSE(menu->movedBack);
  EXPECT_EQ(menu->curDifficulty, 2);
  EXPECT_EQ(playing("confirmMenu"), 1);
  EXPECT_EQ(playing("cancelMenu"), 0);

  // The week file's songs, in order, at Hard.
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"First Light", "Brass Lantern", "Tallow Run"}));
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyWeek, 0);
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song.value_or(""), chart("first-light", "-hard").song.value_or("?"));
  EXPECT_EQ(PlayState::SONG->notes.size(), chart("first-light", "-hard").notes.size());

  // After a second the song screen opens; the menu never leaves for the menus.
  bool leftToMenus = false;
  PlayState* song = nullptr;
  for (int i = 0; i < 300 && !song; ++i) {
    frame();
    leftToMenus = leftToMenus || dynamic_cast<MainMenuState*>(FlxG::get_state());
    song = dynamic_cast<PlayState*>(FlxG::get_state());
  }
  ASSERT_TRUE(song);
  EXPECT_FALSE(leftToMenus);
}

TEST_F(StoryMenuTest, AWeekWhoseChartIsMissingIsRefusedAndTheMenuStaysUsable) {
  writeMod("weeks/weekList.txt", "ghost\n");
  writeMod("weeks/ghost.json", weekFile("Ghost", "No Such Song", true));
  ASSERT_TRUE(open());
  press(SDL_SCANCODE_DOWN);
  TraceCapture traces;
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(traces.mentions("no-such-song"));
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_EQ(playing("confirmMenu"), 0);
  EXPECT_FALSE(menu->selectedWeek);
  EXPECT_FALSE(menu->grpWeekText->member(1)->isFlashing);
  frames(120);
  EXPECT_EQ(FlxG::get_state(), menu);
  // The menu still answers: up to the built-in week, which starts.
  press(SDL_SCANCODE_UP);
  EXPECT_EQ(StoryMenuState::curWeek, 0);
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu->selectedWeek);
}

TEST_F(StoryMenuTest, BackLeavesForTheMenusOnce) {
  ASSERT_TRUE(open());
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(menu->movedBack);
  EXPECT_EQ(playing("cancelMenu"), 1);
  press(SDL_SCANCODE_ESCAPE);
  press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_FALSE(menu->selectedWeek);
  EXPECT_TRUE(runUntil<MainMenuState>());
}

TEST_F(StoryMenuTest, TheResetKeyClearsTheSelectedWeeksScoreByItsPlaceInTheWeekList) {
  writeFourWeeks();
  ASSERT_TRUE(open());
  Highscore::setWeekScore("beta-hard", 700);
  Highscore::setWeekScore("locked-hard", 300);
  Highscore::setWeekScore("week1-hard", 500);
  for (int i = 0; i < 3; ++i) press(SDL_SCANCODE_DOWN);
  ASSERT_EQ(menu->loadedWeeks[static_cast<size_t>(StoryMenuState::curWeek)]->fileName, "beta");
  EXPECT_EQ(menu->intendedScore, 700);

  press(SDL_SCANCODE_R);
  auto* reset = dynamic_cast<ResetScoreSubState*>(menu->subState.get());
  ASSERT_TRUE(reset);
  EXPECT_FALSE(menu->persistentUpdate);
  EXPECT_EQ(reset->week, 4);
  EXPECT_EQ(reset->difficulty, 0);
  // The week's display name, not its file name.
  ASSERT_EQ(reset->alphabetArray.size(), 2u);
  EXPECT_EQ(reset->alphabetArray[1]->text, "The Beta (Hard)?");
  EXPECT_FALSE(reset->icon);
  // The menu behind is frozen: a move reaches only the overlay.
  press(SDL_SCANCODE_LEFT);
  EXPECT_TRUE(reset->onYes);
  EXPECT_EQ(StoryMenuState::curWeek, 3);
  press(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(menu->subState);
  EXPECT_TRUE(menu->persistentUpdate);
  EXPECT_FALSE(menu->selectedWeek);  // the accept closed the overlay only

  EXPECT_EQ(Highscore::weekScores["beta-hard"], 0);
  EXPECT_EQ(Highscore::weekScores["locked-hard"], 300);
  EXPECT_EQ(Highscore::weekScores["week1-hard"], 500);
  EXPECT_EQ(menu->intendedScore, 0);
  // Written to the save at once.
  EXPECT_EQ(FlxG::save->data.get("weekScores").get("beta-hard").asNumber(), 0);
}

}  // namespace story_menu_test

namespace story_menu_test {

// The menu on the built-in content as a player sees it: the week's title
// under the band, its characters on the backdrop, the track list, the
// difficulty between its arrows, the score and the week's name.
TEST_F(StoryMenuTest, TheBuiltInWeekAsAPlayerSeesIt) {
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  ASSERT_TRUE(open(120));
  frame();
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "story_menu", 8, 400));
}

}  // namespace story_menu_test

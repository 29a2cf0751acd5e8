// The credits screen, driven as a player drives it: a running game on a
// hidden window with the build's content, the mouse and keys as real SDL
// events through the platform's event pump, the hand-stepped clock. Web
// pages go to an opener of the test's own, so no browser starts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "platform/BitmapData.h"
#include "platform/Lib.h"
#include "platform/Sound.h"
#include "source/core/Paths.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/PlazmoCreditsMenu.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

using bt_test::keyEvent;
using bt_test::mouseButtonEvent;
using bt_test::mouseMotionEvent;

// The boxes the screen shows its two carousels in.
constexpr double kPeopleBoxX = 108, kGamesBoxX = 874, kBoxY = 175, kBoxW = 298, kBoxH = 501;

// Opens the credits screen in a running game, feeds it mouse and key events and checks what it
// shows, which pages it asks for and when it leaves. The helpers push SDL events and run a frame
// after them, so the screen has handled the input by the time a test looks at it. Tests read the
// screen's own fields through menu, and the addresses it opens are collected in opened. SetUp must
// put the test's opener in place before any click, and TearDown must remove it, because the opener
// points back into the fixture.
class CreditsTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    // Without an app there is no game to drive, so nothing more is set up.
    if (!app) return;
    // The opener captures this fixture and would be left pointing at a destroyed object if it
    // stayed in place; TearDown clears it for that reason. Returning true tells the caller that
    // the page was opened.
    platform::Lib::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The test's hold on the screen is dropped while the game is still up, before the base class
    // takes it down.
    menu = nullptr;
    platform::Lib::setUrlOpener(nullptr);
    SongOnWindowEnv::TearDown();
  }

  // A new credits screen, shown at once (no fade in), after its first frame.
  PlazmoCreditsMenu* openCredits(Ref<PlazmoCreditsMenu> screen = nullptr) {
    FlxTransitionableState::skipNextTransOut = true;
    // A test may pass in a screen whose rows it has already changed; otherwise a new one is made.
    // The fixture's menu reference keeps the screen alive behind the plain pointer that is
    // returned.
    menu = screen ? screen : make<PlazmoCreditsMenu>();
    FlxG::switchState(menu);
    frame();
    return menu.get();
  }
  void moveTo(double x, double y) {
    // Mouse events carry whole pixels, so fractions are cut off: the middle of a box, y 425.5,
    // becomes 425.
    push({mouseMotionEvent(int(x), int(y))});
    frame();
  }
  // A click at (x, y): the pointer goes there, the button goes down for a
  // frame and comes up.
  void clickAt(double x, double y) {
    // Move, press and release each get their own frame, so the screen sees the pointer over its
    // target before the button goes down, and a click takes three frames in all.
    push({mouseMotionEvent(int(x), int(y))});
    frame();
    push({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, int(x), int(y))});
    frame();
    push({mouseButtonEvent(SDL_MOUSEBUTTONUP, int(x), int(y))});
    frame();
  }
  void clickOn(FlxSprite* sprite) {
    // The middle is worked out from where the sprite is at the time of the call. A shift held in
    // its offset is not counted, so an arrow still gliding back is clicked at its resting place.
    clickAt(sprite->get_x() + sprite->get_width() / 2, sprite->get_y() + sprite->get_height() / 2);
  }
  // The key is released with a frame of its own, so the next press of the same key counts as a new
  // one.
  void press(SDL_Scancode key) {
    push({keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({keyEvent(SDL_KEYUP, key)});
    frame();
  }
  static int playing(const char* key) {
    // Sounds are matched by the sound object and not by name, which relies on Paths::sound giving
    // the same object for the same key.
    Ref<platform::Sound> sound = Paths::sound(key);
    int n = 0;
    // Without a sound system or a list the count is 0. Slots in the list may be empty, hence the
    // test of s below.
    for (int32_t i = 0; FlxG::sound && FlxG::sound->list && i < FlxG::sound->list->length; ++i) {
      FlxSound* s = FlxG::sound->list->member(i);
      if (s && s->get_exists() && s->get_playing() && s->_sound == sound) ++n;
    }
    return n;
  }
  // The sprites of a carousel that are on show (alpha 1); the others must be all but invisible.
  static std::vector<int32_t> shownIds(const std::map<std::string, Ref<FlxSprite>>& sprites) {
    std::vector<int32_t> out;
    for (const auto& [name, sprite] : sprites) {
      // The comparison is exact: a sprite at 0.99 is not on show, and it fails the check for being
      // hidden as well. The ids come out in the order of the names, as the map is sorted by name.
      if (sprite->get_alpha() == 1) out.push_back(sprite->ID);
      else EXPECT_LT(sprite->get_alpha(), 0.001) << name;
    }
    return out;
  }
  static void expectCentredIn(FlxSprite* sprite, double boxX, const char* what) {
    // For the people's box the middle is 108 + 149 = 257 across and 175 + 250.5 = 425.5 down; for
    // the games' box it is 1023 across.
    EXPECT_NEAR(sprite->get_x() + sprite->get_width() / 2, boxX + kBoxW / 2, 1e-6) << what;
    EXPECT_NEAR(sprite->get_y() + sprite->get_height() / 2, kBoxY + kBoxH / 2, 1e-6) << what;
  }

  Ref<PlazmoCreditsMenu> menu;
  std::vector<std::string> opened;
};

TEST_F(CreditsTest, ShowsTheFirstPersonAndGameCentredInTheirBoxes) {
  openCredits();
  ASSERT_EQ(menu->developers.size(), 8u);
  ASSERT_EQ(menu->games.size(), 5u);
  // The sprites are kept in a map by name, so two people sharing a name would share one entry and
  // the map would hold fewer than eight.
  EXPECT_EQ(menu->devGoober.size(), 8u) << "names must differ";
  EXPECT_EQ(menu->gameSprites.size(), 5u) << "titles must differ";
  EXPECT_EQ(shownIds(menu->devGoober), std::vector<int32_t>{0});
  EXPECT_EQ(shownIds(menu->gameSprites), std::vector<int32_t>{0});
  // In a person's row column 0 is the name, 2 the description and 3 the page; in a game's row
  // column 0 is the title and 2 the page.
  for (const auto& row : menu->developers) {
    ASSERT_EQ(row.size(), 4u);
    // Every person and game has its picture.
    EXPECT_GT(menu->devGoober.at(row[0])->frameWidth, 0) << row[0];
  }
  for (const auto& row : menu->games) EXPECT_GT(menu->gameSprites.at(row[0])->frameWidth, 0) << row[0];

  EXPECT_EQ(menu->devTitle->get_text(), menu->developers[0][0]);
  EXPECT_EQ(menu->devDesc->get_text(), menu->developers[0][2]);
  EXPECT_EQ(menu->gameTitle->get_text(), menu->games[0][0]);
  // The names sit 15 px above their boxes, centred over them.
  EXPECT_NEAR(menu->devTitle->get_y() + menu->devTitle->get_height(), kBoxY - 15, 1e-6);
  EXPECT_NEAR(menu->devTitle->get_x() + menu->devTitle->get_width() / 2, kPeopleBoxX + kBoxW / 2, 1e-6);
  EXPECT_NEAR(menu->gameTitle->get_x() + menu->gameTitle->get_width() / 2, kGamesBoxX + kBoxW / 2, 1e-6);
  // The arrows stand 5 px outside each box, halfway down it.
  EXPECT_NEAR(menu->leftArrow->get_x() + menu->leftArrow->get_width(), kPeopleBoxX - 5, 1e-6);
  EXPECT_NEAR(menu->rightArrow->get_x(), kPeopleBoxX + kBoxW + 5, 1e-6);
  EXPECT_NEAR(menu->leftArrow2->get_x() + menu->leftArrow2->get_width(), kGamesBoxX - 5, 1e-6);
  EXPECT_NEAR(menu->rightArrow2->get_x(), kGamesBoxX + kBoxW + 5, 1e-6);
  EXPECT_NEAR(menu->leftArrow->get_y() + menu->leftArrow->get_height() / 2, kBoxY + kBoxH / 2, 1e-6);
  // The right-hand arrows are mirrored and the left-hand ones are not.
  EXPECT_FALSE(menu->leftArrow->get_flipX());
  EXPECT_TRUE(menu->rightArrow->get_flipX());
  EXPECT_FALSE(menu->leftArrow2->get_flipX());
  EXPECT_TRUE(menu->rightArrow2->get_flipX());

  // A new entry starts at 95 % and grows to its size, staying centred.
  FlxSprite* person = menu->getCurrentGoober();
  FlxSprite* logo = menu->getCurrentGame();
  // This point is below both boxes, which end at y 676, and between them, so neither entry is
  // hovered and both settle at their normal size.
  moveTo(640, 700);
  frames(120);
  EXPECT_NEAR(person->scale->get_x(), 1, 1e-3);
  // Logos are checked by width and not by scale, because their resting size is the box's 298 px
  // whatever the size of the picture.
  EXPECT_NEAR(logo->get_width(), kBoxW, 0.5) << "a logo grows to the box's width";
  expectCentredIn(person, kPeopleBoxX, "person");
  expectCentredIn(logo, kGamesBoxX, "logo");
}

TEST_F(CreditsTest, ArrowsTurnTheCarouselsAndWrapAtBothEnds) {
  openCredits();
  clickOn(menu->leftArrow.get());
  // One step back from 0 wraps to the last index: 7 for the eight people, and 4 for the five games
  // further down.
  EXPECT_EQ(menu->curDev, 7) << "left on the first person shows the last";
  EXPECT_EQ(shownIds(menu->devGoober), std::vector<int32_t>{7});
  EXPECT_EQ(menu->devTitle->get_text(), menu->developers[7][0]);
  clickOn(menu->rightArrow.get());
  EXPECT_EQ(menu->curDev, 0) << "right on the last person shows the first";
  clickOn(menu->rightArrow.get());
  EXPECT_EQ(menu->curDev, 1);
  EXPECT_EQ(menu->devDesc->get_text(), menu->developers[1][2]);
  // The description's width changes with its text, so it has to be centred again at each turn.
  EXPECT_NEAR(menu->devDesc->get_x() + menu->devDesc->get_width() / 2, kPeopleBoxX + kBoxW / 2, 1e-6);

  clickOn(menu->leftArrow2.get());
  EXPECT_EQ(menu->curGame, 4) << "left on the first game shows the last";
  EXPECT_EQ(shownIds(menu->gameSprites), std::vector<int32_t>{4});
  EXPECT_EQ(menu->gameTitle->get_text(), menu->games[4][0]);
  clickOn(menu->rightArrow2.get());
  EXPECT_EQ(menu->curGame, 0);
  EXPECT_EQ(menu->curDev, 1) << "the games' arrows leave the people alone";
}

TEST_F(CreditsTest, AClickedArrowKicksOutTenPixelsAndGlidesBackAFifteenthPerStep) {
  openCredits();
  FlxSprite* arrow = menu->rightArrow.get();
  const double x = arrow->get_x() + arrow->get_width() / 2, y = arrow->get_y() + arrow->get_height() / 2;
  moveTo(x, y);
  // The button is pressed by hand, since clickAt would also run the release frame and the full
  // kick would be gone before it could be read.
  push({mouseButtonEvent(SDL_MOUSEBUTTONDOWN, int(x), int(y))});
  frame();
  // In the frame of the click the offset is exactly -10; the glide back starts with the next
  // frame.
  EXPECT_DOUBLE_EQ(arrow->offset->get_x(), -10);
  push({mouseButtonEvent(SDL_MOUSEBUTTONUP, int(x), int(y))});
  frame();
  // Each frame keeps 14/15 of what is left: -10 becomes -9.333 and then -8.711. After 120 more
  // frames about 0.002 px remains, within the 0.01 allowed.
  EXPECT_NEAR(arrow->offset->get_x(), -10.0 * 14 / 15, 1e-9);
  frame();
  EXPECT_NEAR(arrow->offset->get_x(), -10.0 * 14 / 15 * 14 / 15, 1e-9);
  frames(120);
  EXPECT_NEAR(arrow->offset->get_x(), 0, 0.01);
  EXPECT_DOUBLE_EQ(menu->leftArrow->offset->get_x(), 0) << "only the clicked arrow moves";
}

TEST_F(CreditsTest, HoveringGrowsTheEntryOnShowAndLeavingShrinksItBack) {
  openCredits();
  FlxSprite* person = menu->getCurrentGoober();
  moveTo(kPeopleBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  // Growth is gradual, so two seconds are given for the scale to come within 0.001 of 1.1.
  frames(120);
  EXPECT_NEAR(person->scale->get_x(), 1.1, 1e-3);
  EXPECT_NEAR(person->scale->get_y(), 1.1, 1e-3);
  expectCentredIn(person, kPeopleBoxX, "hovered person");
  moveTo(640, 700);
  frames(120);
  EXPECT_NEAR(person->scale->get_x(), 1, 1e-3);
  expectCentredIn(person, kPeopleBoxX, "person left alone");

  FlxSprite* logo = menu->getCurrentGame();
  moveTo(kGamesBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  frames(120);
  // For a logo the same tenth is added to the box's width: 298 × 1.1 = 327.8 px.
  EXPECT_NEAR(logo->get_width(), kBoxW * 1.1, 0.5);
  expectCentredIn(logo, kGamesBoxX, "hovered logo");
}

TEST_F(CreditsTest, ClickingTheEntryOnShowOpensItsPageAndNothingElseDoes) {
  openCredits();
  clickOn(menu->rightArrow.get());
  clickOn(menu->rightArrow.get());
  // Forgets whatever was recorded while turning to the third person, so the next check sees the
  // click on the picture alone.
  opened.clear();
  clickAt(kPeopleBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  // Every person's sprite sits in the same box, the hidden ones included, so the click must be
  // answered by index 2 and by no other.
  EXPECT_EQ(opened, std::vector<std::string>{menu->developers[2][3]}) << "the person on show, not the ones behind";
  opened.clear();
  clickAt(kGamesBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  EXPECT_EQ(opened, std::vector<std::string>{menu->games[0][2]});
  opened.clear();
  clickAt(640, 660);  // between the boxes
  // The point (110, 177) is inside the box but off the picture, so it is the picture that takes
  // the click and not the whole box.
  clickAt(kPeopleBoxX + 2, kBoxY + 2);  // in the box, beside the picture
  EXPECT_TRUE(opened.empty());
  // Searching backwards from position 0 can match nowhere but at the start, so a result of 0 means
  // that the address begins with the secure web scheme.
  for (const std::string& url : std::vector<std::string>{menu->developers[2][3], menu->games[0][2]})
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(CreditsTest, AnAddressThatIsNotAWebPageIsRefused) {
  Ref<PlazmoCreditsMenu> screen = make<PlazmoCreditsMenu>();
  // The rows are changed before the screen is shown, so it starts with these addresses already in
  // place.
  screen->developers[0][3] = "file:///etc/passwd";
  screen->games[0][2] = "javascript:alert(1)";
  openCredits(screen);
  // Created after the screen has opened, so the traces counted below are those of the two clicks.
  TraceCapture traces;
  clickAt(kPeopleBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  clickAt(kGamesBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  EXPECT_TRUE(opened.empty());
  // Both boxes are clicked, and each refusal has to leave a trace; the screen also stays where it
  // was.
  EXPECT_GE(traces.count("refused"), 2);
  EXPECT_EQ(FlxG::get_state(), menu.get());
}

TEST_F(CreditsTest, TheKeyboardOnlyLeaves) {
  openCredits();
  // The arrow keys, Return and Space must not turn a carousel, open a page or leave the screen.
  for (SDL_Scancode key : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                           SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE})
    press(key);
  EXPECT_EQ(menu->curDev, 0);
  EXPECT_EQ(menu->curGame, 0);
  EXPECT_EQ(FlxG::get_state(), menu.get());
  EXPECT_TRUE(opened.empty());

  press(SDL_SCANCODE_ESCAPE);
  // The flag is set as soon as leaving begins, while the credits screen is still up; the main menu
  // follows when the fade is over.
  EXPECT_TRUE(menu->selectedSomethin);
  EXPECT_EQ(playing("cancelMenu"), 1);
  ASSERT_TRUE(runUntil<MainMenuState>());
}

TEST_F(CreditsTest, TheBackArrowLeavesOnceAndClicksDuringTheFadeDoNothing) {
  openCredits();
  clickOn(menu->backArrow.get());
  EXPECT_TRUE(menu->selectedSomethin);
  EXPECT_EQ(playing("cancelMenu"), 1);
  // Once leaving has begun, a second click on the back arrow must not play the sound again, and
  // the arrows and the entries no longer answer.
  clickOn(menu->backArrow.get());
  clickOn(menu->rightArrow.get());
  clickAt(kPeopleBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  EXPECT_EQ(playing("cancelMenu"), 1);
  EXPECT_EQ(menu->curDev, 0);
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(runUntil<MainMenuState>());
}

TEST_F(CreditsTest, TheScreenAsAPlayerSeesIt) {
  // The mouse is hidden before the screen opens, so that the pointer is no part of the picture
  // that is compared.
  if (FlxG::get_mouse()) FlxG::get_mouse()->set_visible(false);
  openCredits();
  // Both carousels are turned once first, so the picture shows the second person and the second
  // game.
  clickOn(menu->rightArrow.get());
  clickOn(menu->rightArrow2.get());
  moveTo(640, 700);
  // Gives the clicked arrows time to glide back, to less than 0.2 px from their places, and the
  // new entries time to grow, so the picture does not catch them in mid-movement.
  frames(60);
  // The frame is drawn once more right before it is captured, so the picture holds the state after
  // the last update.
  app->drawFrame();
  Ref<platform::BitmapData> shot = app->captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "credits_menu", 2, 200));
}

}  // namespace

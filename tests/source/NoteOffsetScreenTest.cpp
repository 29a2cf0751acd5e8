// The note offset screen, driven as a player drives it: the combo sample
// moved by keys and dragged with the mouse into the combo offsets, the
// delay stepped and held within its bounds, a beat of the 128 BPM track
// that arrives later by the delay, and the way back to the options menu.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxRandom.h"
#include "engine/system/FlxSound.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxSharedObject.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/objects/Alphabet.h"
#include "source/options/NoteOffsetState.h"
#include "source/screens/ScreenDirectory.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/OptionsPageEnv.h"

namespace note_offset_screen_test {

// What the options menu stands for here.
class OptionsStandIn : public MusicBeatState {};

class NoteOffsetScreenTest : public OptionsPageEnv {
 protected:
  void SetUp() override {
    OptionsPageEnv::SetUp();
    if (IsSkipped()) return;
    ClientPrefs::comboOffset = Dynamic::array({0, 0, 0, 0});
    ClientPrefs::noteOffset = 0;
    ScreenDirectory::set(ScreenId::Options, [] { return Ref<FlxState>(make<OptionsStandIn>()); });
  }
  void TearDown() override {
    ScreenDirectory::set(ScreenId::Options, nullptr);
    screen = nullptr;
    OptionsPageEnv::TearDown();
  }
  void openScreen() {
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<NoteOffsetState>();
    FlxG::switchState(screen);
    frame();
    frame();
  }
  static int32_t offset(int i) { return ClientPrefs::comboOffset.at(i).intValue(); }
  std::string text(int i) const { return screen->dumbTexts->member(i)->get_text(); }
  void pointAt(int x, int y) { push({bt_test::mouseMotionEvent(x, y)}); }
  void button(Uint32 type, int x, int y) { push({bt_test::mouseButtonEvent(type, x, y)}); }
  // Puts the track at `ms` and runs the frame that reads it.
  void trackAt(double ms) {
    FlxG::sound->music->set_time(ms);
    frame();
  }
  Ref<NoteOffsetState> screen;
};

TEST_F(NoteOffsetScreenTest, OpensInComboModeWithTheSampleAtItsPlace) {
  openScreen();
  EXPECT_TRUE(screen->onComboMenu);
  EXPECT_EQ(text(0), "Rating Offset:");
  EXPECT_EQ(text(1), "[0, 0]");
  EXPECT_EQ(text(3), "[0, 0]");
  // 0.35 of the 1280-wide area is 448: the rating 40 left of it, the digits 90.
  EXPECT_DOUBLE_EQ(screen->rating->get_x(), 408);
  EXPECT_DOUBLE_EQ(screen->comboNums->get_x(), 358);
  EXPECT_EQ(screen->changeModeText->get_text(), "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >");
  EXPECT_TRUE(FlxG::get_mouse()->get_visible());
  EXPECT_TRUE(screen->rating->get_visible());
  EXPECT_FALSE(screen->timeBar->get_visible());
  EXPECT_FALSE(screen->beatText->get_visible());
  EXPECT_DOUBLE_EQ(Conductor::crochet, 468.75);
}

TEST_F(NoteOffsetScreenTest, KeysMoveTheRatingAndTheDigits) {
  openScreen();
  const double x = screen->rating->get_x(), y = screen->rating->get_y();
  const double digitsY = screen->comboNums->get_y();
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(offset(0), 1);
  EXPECT_DOUBLE_EQ(screen->rating->get_x(), x + 1);
  EXPECT_EQ(text(1), "[1, 0]");
  down(SDL_SCANCODE_LSHIFT);
  press(SDL_SCANCODE_RIGHT);
  up(SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(offset(0), 11);
  press(SDL_SCANCODE_UP);  // y counts upwards
  EXPECT_EQ(offset(1), 1);
  EXPECT_DOUBLE_EQ(screen->rating->get_y(), y - 1);
  pressTogether({SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT});
  EXPECT_EQ(offset(0), 11);
  press(SDL_SCANCODE_W);
  press(SDL_SCANCODE_D);
  press(SDL_SCANCODE_D);
  EXPECT_EQ(offset(2), 2);
  EXPECT_EQ(offset(3), 1);
  EXPECT_DOUBLE_EQ(screen->comboNums->get_y(), digitsY - 1);
  EXPECT_EQ(text(3), "[2, 1]");
  press(SDL_SCANCODE_R);
  EXPECT_EQ(ClientPrefs::comboOffset.toString(), "[0,0,0,0]");
  EXPECT_DOUBLE_EQ(screen->rating->get_x(), 408);
}

TEST_F(NoteOffsetScreenTest, DraggingMovesWhatIsUnderThePointerDigitsFirst) {
  ClientPrefs::comboOffset = Dynamic::array({0, 0, 3, 4});
  openScreen();
  // The digits, grabbed at a point inside them, 10 right and 5 down.
  const int gx = static_cast<int>(screen->comboNums->get_x()) + 5;
  const int gy = static_cast<int>(screen->comboNums->get_y()) + 5;
  pointAt(gx, gy);
  frame();
  button(SDL_MOUSEBUTTONDOWN, gx, gy);
  frame();
  ASSERT_TRUE(screen->holdingObjectType.has_value());
  EXPECT_TRUE(*screen->holdingObjectType);
  pointAt(gx + 10, gy + 5);
  frame();
  EXPECT_EQ(offset(2), 13);
  EXPECT_EQ(offset(3), -1);
  button(SDL_MOUSEBUTTONUP, gx + 10, gy + 5);
  frame();
  EXPECT_FALSE(screen->holdingObjectType.has_value());
  pointAt(gx + 40, gy + 40);  // released: nothing follows
  frame();
  EXPECT_EQ(offset(2), 13);

  // A press on empty space drags nothing.
  button(SDL_MOUSEBUTTONDOWN, 1200, 700);
  frame();
  EXPECT_FALSE(screen->holdingObjectType.has_value());
  button(SDL_MOUSEBUTTONUP, 1200, 700);
  frame();
  // The rating, grabbed alone.
  const int rx = static_cast<int>(screen->rating->get_x()) + 20;
  const int ry = static_cast<int>(screen->rating->get_y()) + 10;
  pointAt(rx, ry);
  frame();
  button(SDL_MOUSEBUTTONDOWN, rx, ry);
  frame();
  ASSERT_TRUE(screen->holdingObjectType.has_value());
  EXPECT_FALSE(*screen->holdingObjectType);
  pointAt(rx - 7, ry - 3);
  frame();
  EXPECT_EQ(offset(0), -7);
  EXPECT_EQ(offset(1), 3);
  button(SDL_MOUSEBUTTONUP, rx - 7, ry - 3);
  frame();
}

TEST_F(NoteOffsetScreenTest, TheDelayStepsHoldsAndStaysWithinItsBounds) {
  openScreen();
  press(SDL_SCANCODE_RETURN);
  ASSERT_FALSE(screen->onComboMenu);
  EXPECT_EQ(screen->changeModeText->get_text(), "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
  EXPECT_FALSE(FlxG::get_mouse()->get_visible());
  EXPECT_TRUE(screen->timeBar->get_visible());
  EXPECT_EQ(screen->timeTxt->get_text(), "Current offset: 0 ms");
  press(SDL_SCANCODE_LEFT);  // not below 0
  EXPECT_EQ(ClientPrefs::noteOffset, 0);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::noteOffset, 1);

  // Held: one step at the press, nothing until half a second, then 100 ms a second.
  down(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(ClientPrefs::noteOffset, 2);
  frames(28);
  EXPECT_EQ(ClientPrefs::noteOffset, 2);
  frames(61);  // a second past the half
  EXPECT_NEAR(ClientPrefs::noteOffset, 2 + 100, 3);
  up(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_DOUBLE_EQ(screen->holdTime, 0);
  // What is shown is what is stored, also between whole milliseconds.
  EXPECT_EQ(screen->timeTxt->get_text(), "Current offset: " + std::to_string(ClientPrefs::noteOffset) + " ms");
  EXPECT_EQ(ClientPrefs::noteOffset, static_cast<int32_t>(std::floor(screen->barPercent + 0.5)));

  ClientPrefs::noteOffset = 499;
  press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(ClientPrefs::noteOffset, 500);
  press(SDL_SCANCODE_R);
  EXPECT_EQ(ClientPrefs::noteOffset, 0);
  EXPECT_EQ(screen->timeTxt->get_text(), "Current offset: 0 ms");
  press(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(screen->onComboMenu);
  EXPECT_TRUE(FlxG::get_mouse()->get_visible());
}

TEST_F(NoteOffsetScreenTest, AFractionalDelayIsShownAsTheWholeMillisecondsStored) {
  openScreen();
  screen->barPercent = 12.6;
  screen->updateNoteDelay();
  EXPECT_EQ(ClientPrefs::noteOffset, 13);
  EXPECT_EQ(screen->timeTxt->get_text(), "Current offset: 13 ms");
  // A delay written by name that is not a number, or past what the setting
  // keeps, never reaches the setting as such.
  screen->barPercent = std::nan("");
  screen->updateNoteDelay();
  EXPECT_EQ(ClientPrefs::noteOffset, 0);
  screen->barPercent = 1e12;
  screen->updateNoteDelay();
  EXPECT_EQ(ClientPrefs::noteOffset, ClientPrefs::kMaxNoteOffset);
}

TEST_F(NoteOffsetScreenTest, TheDelayMovesTheBeatAgainstTheTrack) {
  // 128 BPM: beat 2 starts 937.5 ms into the track. The track plays on the
  // output's own clock, which runs on while a frame is worked out: the time
  // before the beat keeps well clear of it, so that a slow frame on a busy
  // machine cannot carry the track over it, and with the delay it stands
  // past where the beat would start without one.
  struct Case {
    int32_t delay;
    double before, after;
  } cases[] = {{0, 880, 945}, {120, 1000, 1065}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    ClientPrefs::noteOffset = c.delay;
    openScreen();
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_EQ(FlxG::sound->music->_sound, Paths::music("offsetSong"));
    trackAt(c.before);
    EXPECT_EQ(screen->curBeat, 1);
    EXPECT_LT(FlxG::camera->get_zoom(), 1.1);
    trackAt(c.after);
    EXPECT_EQ(screen->curBeat, 2);
    EXPECT_GT(FlxG::camera->get_zoom(), 1.1);
    EXPECT_DOUBLE_EQ(screen->beatText->get_alpha(), 1);
    EXPECT_EQ(screen->lastBeatHit, 2);
  }
}

TEST_F(NoteOffsetScreenTest, BackReturnsToTheOptionsMenuWithTheMenuMusic) {
  openScreen();
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(FlxG::get_mouse()->get_visible());
  EXPECT_FALSE(screen->persistentUpdate);
  EXPECT_EQ(FlxG::sound->music->_sound, Paths::music("ombrivo"));
  frames(3);
  EXPECT_TRUE(dynamic_cast<OptionsStandIn*>(FlxG::get_state()));
}

TEST_F(NoteOffsetScreenTest, TheOffsetsSetHereAreReadBackOnTheNextStart) {
  openScreen();
  press(SDL_SCANCODE_LEFT);
  press(SDL_SCANCODE_S);
  press(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 7; ++i) press(SDL_SCANCODE_RIGHT);
  press(SDL_SCANCODE_ESCAPE);
  ClientPrefs::saveSettings();  // as the options menu does as it opens
  FlxSharedObject::closeAll();
  ClientPrefs::initClass();
  ASSERT_EQ(ClientPrefs::noteOffset, 0);
  ClientPrefs::loadPrefs();
  EXPECT_EQ(ClientPrefs::comboOffset.toString(), "[-1,0,0,-1]");
  EXPECT_EQ(ClientPrefs::noteOffset, 7);
}

TEST_F(NoteOffsetScreenTest, BothModesAsAPlayerSeesThem) {
  ClientPrefs::comboOffset = Dynamic::array({30, 20, -40, 10});
  FlxG::random->set_initialSeed(7);  // the same three sample digits every run
  openScreen();
  // The track held at its start, so no beat moves the picture.
  FlxG::sound->music->pause();
  FlxG::sound->music->set_time(0);
  frames(30);
  Ref<platform::BitmapData> combo = shot();
  if (!combo) GTEST_SKIP() << "no GL to read back";
  EXPECT_TRUE(bt_test::matchesReference(*combo, "options_note_offset_combo", 8, 1500));
  press(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 25; ++i) press(SDL_SCANCODE_RIGHT);
  Ref<platform::BitmapData> delay = shot();
  EXPECT_TRUE(bt_test::matchesReference(*delay, "options_note_offset_delay", 8, 1500));
}

}  // namespace note_offset_screen_test

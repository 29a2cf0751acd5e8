// The pixel week's dialogue box on a running game (a hidden window, the
// build's content with the pixel week's art, the hand-stepped clock, accept
// as real SDL key events): rows split into speaker and text, typed, skipped
// and advanced by accept, portraits popping in by speaker, and the fade
// that calls the owner back once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/text/FlxTypeText.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/text/FlxText.h"
#include "source/data/Song.h"
#include "source/play/PlayState.h"
#include "source/play/overlays/DialogueBox.h"
#include "source/play/overlays/DialogueBoxMorva.h"
#include "source/screens/MusicBeatState.h"
#include "platform/BitmapData.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

namespace pixel_box_test {

class PixelDialogueBoxTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<MusicBeatState>();
    FlxG::switchState(screen);
    frame();
  }
  void TearDown() override {
    box = nullptr;
    screen = nullptr;
    PlayState::SONG.reset();
    SongOnWindowEnv::TearDown();
  }
  // A box for the pixel week's song `index` (or another song for -1) with
  // these rows, counting its callbacks, shown on the screen.
  void show(int index, const std::vector<std::string>& rows) {
    ChartData chart;
    chart.song = index < 0 ? std::string("First Light")
                           : std::string(DialogueBox::PIXEL_WEEK_SONGS[static_cast<size_t>(index)]);
    PlayState::SONG = chart;
    box = make<DialogueBox>(false, rows);
    box->finishThing = [this] { ++finished; };
    box->nextDialogueThing = [this] { ++started; };
    box->skipDialogueThing = [this] { ++skipped; };
    screen->add(box);
  }
  // Frames until the box has opened and started its first row.
  void untilStarted() {
    for (int i = 0; i < 300 && !box->dialogueStarted; ++i) frame();
    ASSERT_TRUE(box->dialogueStarted) << "the box never opened";
  }
  void untilTyped() {
    for (int i = 0; i < 600 && !box->dialogueEnded; ++i) frame();
    ASSERT_TRUE(box->dialogueEnded) << "the row was never typed out";
  }
  // Accept goes down in one frame and up in the next.
  void accept() {
    push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    frame();
  }
  std::string shown() const { return box->swagDialogue->get_text(); }

  Ref<MusicBeatState> screen;
  Ref<DialogueBox> box;
  int finished = 0, started = 0, skipped = 0;
};

// ":speaker:text": further colons are the text's, blanks around it go; a
// row without any colon keeps all its text and has no speaker; the text
// follows the second colon wherever the first stands.
TEST_F(PixelDialogueBoxTest, ARowSplitsIntoItsSpeakerAndItsWholeText) {
  struct Case {
    const char* row;
    const char* speaker;
    const char* text;
  };
  const Case cases[] = {
      {":dad:hello: you there  ", "dad", "hello: you there"},
      {":bf:  beep", "bf", "beep"},
      {":gf:", "gf", ""},
      {"no colon here", "", "no colon here"},
      {"  spaced out  ", "", "spaced out"},
      {"::just text", "", "just text"},
      // Whatever stands before the first colon, the text is what follows the second.
      {"x:dad:hello", "dad", "hello"},
      {"  :bf: hi: there", "bf", "hi: there"},
      {"long lead-in:dad:ok", "dad", "ok"},
      {"lead:dad", "dad", ""},
  };
  show(0, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    box->dialogueList = {c.row};
    box->cleanDialog();
    EXPECT_EQ(box->curCharacter, c.speaker);
    EXPECT_EQ(box->dialogueList.front(), c.text);
  }
}

TEST_F(PixelDialogueBoxTest, TheFirstSongsBoxTypesSkipsAndAdvancesByAcceptThenFadesAndCallsBackOnce) {
  show(0, {":dad:first: the colon stays", ":dad:second", ":bf:third"});
  EXPECT_EQ(box->swagDialogue->get_color(), 0xFF3F2021u);
  EXPECT_EQ(box->dropText->get_color(), 0xFFD89494u);
  accept();
  EXPECT_EQ(started, 0) << "accept before the box has opened does nothing";
  untilStarted();
  EXPECT_EQ(started, 1) << "the first row calls back too";
  EXPECT_EQ(box->curCharacter, "dad");
  EXPECT_TRUE(box->portraitLeft->get_visible());
  EXPECT_FALSE(box->portraitRight->get_visible());
  EXPECT_FALSE(box->handSelect->get_visible());
  frames(5);
  const std::string part = shown();
  EXPECT_FALSE(part.empty());
  EXPECT_LT(part.size(), std::string("first: the colon stays").size()) << "typed a letter at a time";

  accept();  // while typing: the whole row at once, and the hand with it
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(box->dialogueEnded);
  EXPECT_TRUE(box->handSelect->get_visible());
  EXPECT_EQ(shown(), "first: the colon stays");
  EXPECT_EQ(box->dropText->get_text(), shown()) << "the shadow follows the text";
  EXPECT_EQ(started, 1) << "completing is not advancing";

  frames(60);  // the left portrait's entrance is over
  ASSERT_TRUE(box->portraitLeft->animation->get_curAnim());
  EXPECT_TRUE(box->portraitLeft->animation->get_curAnim()->finished);
  accept();  // the second row, by the same speaker: no second entrance
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(box->portraitLeft->get_visible());
  EXPECT_TRUE(box->portraitLeft->animation->get_curAnim()->finished);
  untilTyped();
  accept();
  EXPECT_EQ(started, 3);
  EXPECT_EQ(box->curCharacter, "bf");
  EXPECT_FALSE(box->portraitLeft->get_visible());
  EXPECT_TRUE(box->portraitRight->get_visible());
  untilTyped();
  EXPECT_EQ(shown(), "third");

  accept();  // the last row is complete: the ending, once
  EXPECT_TRUE(box->isEnding);
  accept();
  accept();
  EXPECT_EQ(started, 3);
  frames(60);  // past the five fading steps of 0.2 s
  EXPECT_NEAR(box->box->get_alpha(), 0, 1e-9);
  EXPECT_FALSE(box->portraitRight->get_visible());
  EXPECT_EQ(finished, 0) << "the owner is called 1.5 s after the last accept";
  frames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(box->get_alive());
  frames(120);
  EXPECT_EQ(finished, 1);
}

// The third song's box: white text over a black shadow, and the left
// portrait never shows.
TEST_F(PixelDialogueBoxTest, TheThirdSongsBoxWritesWhiteOverBlackWithoutTheLeftPortrait) {
  show(2, {":dad:you came back"});
  untilStarted();
  frame();
  EXPECT_EQ(box->swagDialogue->get_color(), 0xFFFFFFFFu);
  EXPECT_EQ(box->dropText->get_color(), 0xFF000000u);
  EXPECT_EQ(box->curCharacter, "dad");
  EXPECT_FALSE(box->portraitLeft->get_visible());
}

// Rows that say nothing: the box fades away by itself and calls back once,
// so the song never waits on it.
TEST_F(PixelDialogueBoxTest, ABoxShownWithoutRowsGoesAwayByItselfAndCallsBackOnce) {
  show(1, {});
  for (int i = 0; i < 600 && !finished; ++i) frame();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(box->get_alive());
}

// Another song's box keeps its rows and its backdrop and builds nothing
// else; showing it anyway neither crashes nor calls back.
TEST_F(PixelDialogueBoxTest, AnotherSongsBoxBuildsOnlyItsBackdrop) {
  show(-1, {":dad:hi"});
  EXPECT_TRUE(box->bgFade);
  EXPECT_FALSE(box->portraitLeft);
  EXPECT_FALSE(box->swagDialogue);
  EXPECT_EQ(box->dialogueList, std::vector<std::string>{":dad:hi"});
  frames(10);
  accept();
  EXPECT_EQ(started + skipped + finished, 0);
}

// A box dropped before it closes lets go of its timers and never calls back.
TEST_F(PixelDialogueBoxTest, ABoxDestroyedWhileClosingNeverCallsBack) {
  show(0, {":bf:bye"});
  untilStarted();
  untilTyped();
  accept();
  ASSERT_TRUE(box->isEnding);
  screen->remove(box.get(), true);
  box->destroy();
  frames(180);
  EXPECT_EQ(finished, 0);
}

// The first song's box brings its calm music in from silence to 0.8 over a
// second, the third song's the uneasy form; the second song's leaves the
// music as it is and sounds its angry box instead.
TEST_F(PixelDialogueBoxTest, TheFirstAndThirdSongsBoxesFadeTheirMusicInAndTheSecondLeavesIt) {
  for (int song : {0, 2}) {
    SCOPED_TRACE(song);
    show(song, {":bf:hi"});
    ASSERT_TRUE(FlxG::sound->music);
    EXPECT_TRUE(FlxG::sound->music->get_playing());
    EXPECT_LT(FlxG::sound->music->get_volume(), 0.1);
    frames(30);
    EXPECT_GT(FlxG::sound->music->get_volume(), 0.2);
    frames(60);
    EXPECT_NEAR(FlxG::sound->music->get_volume(), 0.8, 1e-9);
    screen->remove(box.get(), true);
    box->destroy();
  }
  Ref<FlxSound> before = FlxG::sound->music;
  show(1, {":bf:hi"});
  EXPECT_EQ(FlxG::sound->music, before);
}

// A row from a mod's file is typed letter by letter: one of a hundred
// thousand letters is cut to what the box can show, and said so.
TEST_F(PixelDialogueBoxTest, ARowLongerThanTheBoxCanShowIsCutAndReported) {
  TraceCapture traces;
  show(0, {":bf:" + std::string(100000, 'w')});
  untilStarted();
  EXPECT_EQ(box->dialogueList.front().size(), DialogueBoxMorva::kMaxLineBytes);
  EXPECT_TRUE(traces.mentions("Pixel dialogue row"));
  accept();
  EXPECT_EQ(shown().size(), DialogueBoxMorva::kMaxLineBytes);
}

// The first song's box as it looks with a row typed out: the backdrop, the
// rival's portrait on the left, the box across the lower half with its
// text over its shadow, and the hand at the lower right.
TEST_F(PixelDialogueBoxTest, TheFirstSongsBoxLooksAsItsReferencePicture) {
  show(0, {":dad:Hey, you made it to the school!"});
  untilStarted();
  untilTyped();
  for (int i = 0; i < 600 && box->bgFade->get_alpha() < 0.7 - 1e-9; ++i) frame();  // the backdrop has faded in
  FlxG::get_mouse()->set_visible(false);  // the arrow is no part of the box
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "pixel_dialogue_box", 8, 400));
}

}  // namespace pixel_box_test

// The loading card over a real song screen on the hand-stepped clock: how
// its parts stand on the 1280 × 720 screen, its outro (once, however often
// it is asked for, with or without a callback, its tags replacing a
// script's under the same names), and a song without a picture, which gets
// no card instead of sizes divided by a missing picture's width.

#include <gtest/gtest.h>

#include <string>

#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "platform/Sound.h"
#include "source/core/Paths.h"
#include "source/data/StageData.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/LoadingScreen.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/screens/MusicBeatState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

// A namespace of its own: the tests build in batches of files.
namespace loading_screen_test {

class LoadingScreenTest : public SongOnWindowEnv {
 protected:
  // The song screen of a built-in song, with its card.
  Ref<PlayState> song(const std::string& id = "first-light") {
    PlayState::songCredits.reset();
    Ref<PlayState> screen = open(chart(id));
    EXPECT_TRUE(screen->loadingScreen && screen->loadingScreen->isLoaded);
    return screen;
  }
  static bool hasTween(PlayState& s, const char* tag) { return s.modchartTweens.count(tag) > 0; }
  static bool hasTimer(PlayState& s, const char* tag) { return s.modchartTimers.count(tag) > 0; }
};

TEST_F(LoadingScreenTest, TheCardCoversTheScreenWithTheSmallPictureCentredOnTheBoxTop) {
  Ref<PlayState> screen = song();
  ASSERT_TRUE(screen->loadingScreen);
  LoadingScreen& card = *screen->loadingScreen;
  // The picture is as wide as the screen and centred on it.
  EXPECT_NEAR(card.thumbnail->get_width(), 1280, 1e-9);
  EXPECT_NEAR(card.thumbnail->get_x(), 0, 1e-9);
  EXPECT_NEAR(card.thumbnail->get_y() + card.thumbnail->get_height() / 2, 360, 1e-9);
  // The darkening covers it to within the 4-pixel steps it is drawn in.
  EXPECT_NEAR(card.thumbnailBlack->get_width(), card.thumbnail->get_width(), 4);
  EXPECT_NEAR(card.thumbnailBlack->get_x() + card.thumbnailBlack->get_width() / 2, 640, 1e-9);
  EXPECT_DOUBLE_EQ(card.thumbnailBlack->get_alpha(), 0.5);
  // The box in the middle; the small picture, drawn as tall as the box,
  // centred a quarter of the box's height above the box's top edge.
  const double boxCentreX = card.box->get_x() + card.box->get_width() / 2;
  EXPECT_NEAR(boxCentreX, 640, 1e-9);
  EXPECT_NEAR(card.box->get_y() + card.box->get_height() / 2, 360, 1e-9);
  EXPECT_NEAR(card.box2->get_x() + card.box2->get_width() / 2, boxCentreX, 1e-9);
  EXPECT_NEAR(card.box2->get_y() + card.box2->get_height() / 2, card.box->get_y() - card.box->get_height() / 4, 1e-9);
  EXPECT_NEAR(card.box2->get_height() * card.box2->scale->get_y(), card.box->get_height(), 1e-9);
  // The composer's line stands 40 pixels below the box's middle.
  frame();
  EXPECT_NEAR(card.artistNameText->get_y(), card.box->get_y() + card.box->get_height() / 2 + 40, 1e-9);
}

TEST_F(LoadingScreenTest, TheOutroRunsOnceDropsItsTagsAndCallsBackAfterItsEnd) {
  Ref<PlayState> screen = song();
  LoadingScreen& card = *screen->loadingScreen;
  const int32_t tweens = liveTweens(), timers = liveTimers();
  card.outroAnimation();
  EXPECT_TRUE(card.isGoingOut);
  EXPECT_EQ(liveTweens(), tweens + 2) << "the box and the picture";
  EXPECT_EQ(liveTimers(), timers + 1);
  card.outroAnimation();
  EXPECT_EQ(liveTweens(), tweens + 2) << "a second call starts nothing";
  EXPECT_EQ(liveTimers(), timers + 1);
  EXPECT_TRUE(hasTween(*screen, "loadingTween1") && hasTween(*screen, "loadingTween2"));
  EXPECT_TRUE(hasTimer(*screen, "loadingTimer"));

  // No callback set: the outro still ends, 1.6 seconds later, and drops its tags.
  const double boxStart = card.box->get_x();
  frames(60);
  EXPECT_GT(card.box->get_x(), boxStart) << "the box slides to the right";
  frames(40);
  EXPECT_FALSE(hasTween(*screen, "loadingTween1") || hasTween(*screen, "loadingTween2"));
  EXPECT_FALSE(hasTimer(*screen, "loadingTimer"));
  EXPECT_LT(card.indexOf(card.box.get()), 0) << "the box has left the card";
  EXPECT_LT(card.indexOf(card.songNameText.get()), 0) << "and its texts with it";
  EXPECT_LT(card.indexOf(card.thumbnail.get()), 0) << "the picture too";
  EXPECT_GE(card.indexOf(card.box2.get()), 0) << "the small picture stays, off the right edge";
}

TEST_F(LoadingScreenTest, TheOutroTakesOverAScriptsTagsAndCallsItsCallbackOnce) {
  Ref<PlayState> screen = song();
  LoadingScreen& card = *screen->loadingScreen;
  Ref<FlxSprite> scripted = make<FlxSprite>();
  Ref<FlxTween> script = FlxTween::tween(Dynamic(scripted), Dynamic::record({{"alpha", 0}}), 30);
  screen->setModchartTween("loadingTween1", script);
  int called = 0;
  card.finishCallback = [&called] { ++called; };
  card.outroAnimation();
  ASSERT_TRUE(hasTween(*screen, "loadingTween1"));
  EXPECT_NE(screen->modchartTweens["loadingTween1"], script);
  EXPECT_TRUE(script->finished || !script->get_active()) << "the script's tween under the tag is cancelled";
  frames(100);
  EXPECT_EQ(called, 1);
  frames(60 * 5);  // the song's own call of the outro, 4 seconds into the countdown, does nothing more
  EXPECT_EQ(called, 1);
}

TEST_F(LoadingScreenTest, ASongWithoutAPictureGetsNoCard) {
  ChartData odd = chart("first-light");
  odd.song = "a song with no picture";
  PlayState::SONG = odd;
  PlayState::songCredits.reset();
  Ref<LoadingScreen> card = make<LoadingScreen>();
  EXPECT_FALSE(card->isLoaded);
  EXPECT_EQ(card->thumbnail, nullptr);
  bool called = false;
  card->finishCallback = [&called] { called = true; };
  card->outroAnimation();
  EXPECT_FALSE(card->isGoingOut);
  frames(120);
  EXPECT_FALSE(called);
  // The song screen plays the song without a card.
  Ref<PlayState> screen = open(odd);
  EXPECT_EQ(screen->loadingScreen, nullptr);
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

TEST_F(LoadingScreenTest, WithoutCreditsTheCardShowsTheChartsNameAndNoComposer) {
  ChartData named = chart("first-light");
  named.song = "First-Light";  // the picture's name is the chart's name in lower case
  PlayState::SONG = named;
  PlayState::songCredits.reset();
  Ref<LoadingScreen> card = make<LoadingScreen>();
  ASSERT_TRUE(card->isLoaded);
  EXPECT_EQ(card->songNameText->get_text(), "First Light");
  EXPECT_EQ(card->artistNameText->get_text(), "NONE");
}

// The gate to a song's screen: music stopped only when asked, and the
// switch through the screen fade.
TEST_F(LoadingScreenTest, TheGateStopsTheMusicOnlyWhenAskedAndSwitchesThroughTheFade) {
  Ref<MusicBeatState> first = make<MusicBeatState>();
  FlxTransitionableState::skipNextTransIn = true;
  FlxG::switchState(first);
  frame();
  FlxG::sound->playMusic(Paths::music("ombrivo"));
  ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->get_playing());
  Ref<FlxState> target = make<MusicBeatState>();
  LoadingState::getNextState(target);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  LoadingState::getNextState(target, true);
  EXPECT_FALSE(FlxG::sound->music->get_playing());

  TraceCapture traces;
  StageData::forceNextDirectory = std::string("");
  FlxTransitionableState::skipNextTransIn = false;
  FlxTransitionableState::skipNextTransOut = false;
  LoadingState::loadAndSwitchState(target);
  EXPECT_TRUE(traces.mentions("Setting asset folder to shared")) << "an empty directory means the shared one";
  frame();
  EXPECT_EQ(FlxG::get_state(), first.get()) << "the fade covers the old screen first";
  for (int i = 0; i < 400 && FlxG::get_state() != target.get(); ++i) frame();
  EXPECT_EQ(FlxG::get_state(), target.get());
}

}  // namespace loading_screen_test

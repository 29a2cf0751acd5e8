// The loading-state screen: what it makes sure of before it goes on, how
// long it stays, its bar and its picture's answer to the accept key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Assets.h"
#include "platform/Sound.h"
#include "source/core/MultiCallback.h"
#include "source/core/Paths.h"
#include "source/data/Song.h"
#include "source/play/LoadingState.h"
#include "source/play/PlayState.h"
#include "source/screens/MusicBeatState.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/TitleOnWindowEnv.h"

namespace {

using Names = std::vector<std::string>;

class LoadingStateScreenTest : public TitleOnWindowEnv {
 protected:
  void TearDown() override {
    PlayState::SONG.reset();
    TitleOnWindowEnv::TearDown();
  }
  static Names sorted(Names v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Everything is there already and no chart is set: only the intro wait is
// pending, the bar halves its width towards nothing every frame, and the
// target comes one and a half seconds later (then its fade out).
TEST_F(LoadingStateScreenTest, WithEverythingLoadedOnlyTheIntroWaitIsPending) {
  PlayState::SONG.reset();
  TraceCapture traces;
  Ref<MusicBeatState> target = make<MusicBeatState>();
  Ref<LoadingState> loading = open(make<LoadingState>(target, false, std::string("shared")));
  ASSERT_TRUE(loading->callbacks);
  EXPECT_EQ(loading->callbacks->getUnfired(), (Names{"0:introComplete"}));
  EXPECT_EQ(loading->callbacks->length, 1);
  EXPECT_EQ(traces.count("library shared known: true"), 1) << "the shared library is made sure of once";

  // The first frame ran already: the bar is at half, then a quarter, ...
  double expected = 0.5;
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(loading->loadBar->scale->get_x(), expected, 1e-9);
    frame();
    expected /= 2;
  }
  frames(80);
  EXPECT_EQ(FlxG::get_state(), loading.get()) << "before one and a half seconds the screen stays";
  for (int i = 0; i < 100 && FlxG::get_state() != target.get(); ++i) frame();
  EXPECT_EQ(FlxG::get_state(), target.get());
}

TEST_F(LoadingStateScreenTest, TheChartsTracksAndLibrariesAreRegisteredInOrderAndLoaded) {
  Loaded<ChartData> chart = Song::loadFromJson("first-light", "first-light");
  ASSERT_TRUE(chart);
  ASSERT_TRUE(chart->needsVoices);
  PlayState::SONG = *chart;
  const std::string inst = Paths::getLibraryPath("first-light/Inst.ogg", "songs");
  const std::string voices = Paths::getLibraryPath("first-light/Voices.ogg", "songs");
  platform::Assets::cache().removeSound(inst);
  platform::Assets::cache().removeSound(voices);
  TraceCapture traces;
  Ref<MusicBeatState> target = make<MusicBeatState>();
  Ref<LoadingState> loading = open(make<LoadingState>(target, false, std::string("no-such-level")));
  EXPECT_EQ(loading->callbacks->getFired(), (Names{"1:song:" + inst, "2:song:" + voices}));
  EXPECT_EQ(loading->callbacks->getUnfired(), (Names{"0:introComplete"}));
  EXPECT_TRUE(platform::Assets::cache().hasSound(inst));
  EXPECT_TRUE(platform::Assets::cache().hasSound(voices));
  EXPECT_TRUE(traces.mentions("Missing library: no-such-level"));
  // A missing level library is reported, and the screen goes on all the same.
  for (int i = 0; i < 200 && FlxG::get_state() != target.get(); ++i) frame();
  EXPECT_EQ(FlxG::get_state(), target.get());
}

TEST_F(LoadingStateScreenTest, StoppingTheMusicIsDoneJustBeforeTheSwitch) {
  FlxG::sound->playMusic(Paths::music("ombrivo"), 0.5);
  ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->get_playing());
  Ref<MusicBeatState> target = make<MusicBeatState>();
  Ref<LoadingState> loading = open(make<LoadingState>(target, true, std::nullopt));
  frames(60);
  EXPECT_TRUE(FlxG::sound->music->get_playing()) << "the music plays while the screen loads";
  for (int i = 0; i < 200 && FlxG::get_state() != target.get(); ++i) frame();
  EXPECT_EQ(FlxG::get_state(), target.get());
  EXPECT_FALSE(FlxG::sound->music->get_playing());
}

// The picture eases towards 88 % of the screen's width; the accept key makes
// it 60 pixels wider at once, and it shrinks back by a tenth of the gap each
// frame.
TEST_F(LoadingStateScreenTest, AcceptMakesThePictureJumpWiderThenEaseBack) {
  Ref<LoadingState> loading = open(make<LoadingState>(make<MusicBeatState>(), false, std::nullopt));
  const double rest = 0.88 * 1280;
  frames(40);
  const double before = loading->brossel->get_width();
  EXPECT_NEAR(before, rest, 10) << "settled near its width";
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
  frame();
  const double jumped = loading->brossel->get_width();
  EXPECT_NEAR(jumped - before, 60, 1.5);
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN)});
  frame();
  const double next = loading->brossel->get_width();
  EXPECT_NEAR(next - rest, 0.9 * (jumped - rest), 1.5);
  frame();
  EXPECT_NEAR(loading->brossel->get_width() - rest, 0.9 * (next - rest), 1.5);
}

}  // namespace

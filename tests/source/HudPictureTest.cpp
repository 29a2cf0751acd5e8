// Each HUD as a player sees it in the middle of a song: a game on a hidden
// 1280 x 720 window draws the HUD over a plain backdrop, with the song
// screen's fields set as a song part-way through would have them (the time
// elements faded in as the song start does), and the frame is compared with
// a reference picture (tests/fixtures/pictures/hud_*.png).

#include <gtest/gtest.h>

#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxState.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxBar.h"
#include "platform/BitmapData.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/ReferencePicture.h"
#include "tests/source/GamePictureEnv.h"

namespace {

class HudPictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFF3E5C76u)) GTEST_SKIP() << "no window available";
    ClientPrefs::downScroll = false;
    ClientPrefs::hideHud = false;
    ClientPrefs::healthBarAlpha = 1;
    ClientPrefs::timeBarType = "Time Left";
    ClientPrefs::noteOffset = 0;
    ClientPrefs::filtersEnabled = true;
    // The song's level, as set-up chooses it: images without a library are
    // looked up there and in "shared".
    Paths::setCurrentLevel("shared");
    song = make<PlayState>();
    PlayState::setCurrent(song.get());
    song->boyfriend = make<Boyfriend>(0, 0, "bf");
    song->dad = make<Character>(0, 0, "dad");
    // Part-way through a song of 2:30.
    song->songLength = 150000;
    Conductor::songPosition = 61500;
    song->songPercent = 0.41;
    song->health = 1.3;
    song->runScore.songScore = 48350;
    song->runScore.songMisses = 3;
    song->runScore.ratingName = "Great";
    song->runScore.ratingPercent = 0.8875;
    song->runScore.ratingFC = "SDCB";
  }
  void TearDown() override {
    if (PlayState::current() == song.get()) PlayState::setCurrent(nullptr);
    song = nullptr;
    PlayState::curStage = "";
    Paths::currentLevel.reset();
    GamePictureEnv::TearDown();
  }
  template <class H>
  Ref<H> show(Ref<H> hud) {
    FlxG::get_state()->add(hud);
    return hud;
  }
  Ref<platform::BitmapData> picture() {
    frame();
    app->drawFrame();
    return app->captureFrame();
  }
  Ref<PlayState> song;
};

TEST_F(HudPictureTest, OrdinaryHud) {
  PlayState::curStage = "stage";
  song->chooseStage();
  auto hud = show(make<BaseGameHud>(song->hudSong()));
  for (FlxSprite* faded : {static_cast<FlxSprite*>(hud->timeTxt.get()), static_cast<FlxSprite*>(hud->timeBar.get())})
    faded->set_alpha(1);
  for (int i = 0; i < 4; ++i) frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "hud_ordinary", 2, 60));
}

TEST_F(HudPictureTest, ModernPlatformHudScoreBox) {
  PlayState::curStage = "stage";
  song->chooseStage();
  auto hud = show(make<ModernPlazmoHud>(song->hudSong()));
  hud->timeBar->set_alpha(1);
  for (int i = 0; i < 4; ++i) frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "hud_modern_plazmo", 2, 60));
}

TEST_F(HudPictureTest, OldPlatformHudWithANotice) {
  PlayState::curStage = "tower";
  song->chooseStage();
  song->opponentScore = 51200;
  song->gfScore = 1200;
  auto hud = show(make<OldPlazmoHud>(false, song->hudSong()));
  hud->addPlayerPoints("", 900);
  for (int i = 0; i < 60; ++i) frame();
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(bt_test::matchesReference(*shot, "hud_old_plazmo", 2, 60));
}

}  // namespace

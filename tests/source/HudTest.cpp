// The song screen's HUDs on a running game: a song screen's fields (set by
// the test as the rating, the frame update and the hits would set them) are
// what each HUD shows after a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/graphics/frames/FlxImageFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxTween.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/Paths.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/OldPlazmoHealthBar.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/hud/OldPlazmoPlayerList.h"
#include "source/hud/PlazmoHealthBar.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/AttachedSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/HealthIcon.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"

namespace {

class HudTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    ClientPrefs::downScroll = false;
    ClientPrefs::hideHud = false;
    ClientPrefs::healthBarAlpha = 1;
    ClientPrefs::timeBarType = "Time Left";
    ClientPrefs::noteOffset = 0;
    PlayState::curStage = "stage";
    Paths::setCurrentLevel("shared");  // as the song's set-up chooses it
    song = make<PlayState>();
    song->chooseStage();
    PlayState::setCurrent(song.get());
    song->boyfriend = make<Boyfriend>(0, 0, "bf");
    song->dad = make<Character>(0, 0, "dad");
    Conductor::songPosition = 0;
  }
  void TearDown() override {
    if (PlayState::current() == song.get()) PlayState::setCurrent(nullptr);
    song = nullptr;
    Paths::currentLevel.reset();
    GameOnPlainScreen::TearDown();
  }
  // One frame of the HUD alone.
  template <class H>
  static void frameOf(H& hud, double elapsed = 1.0 / 60) {
    hud.update(elapsed);
  }
  static int32_t faceOf(HealthIcon& icon) {
    FlxAnimation* anim = icon.animation->get_curAnim();
    return anim ? anim->get_curFrame() : -1;
  }
  Ref<PlayState> song;
};

// ---- the ordinary HUD

TEST_F(HudTest, TheScoreLineShowsTheRatingFields) {
  auto hud = make<BaseGameHud>(song->hudSong());
  struct Case {
    int32_t score, misses;
    const char* name;
    double percent;
    const char* fc;
    const char* shown;
  } cases[] = {
      {0, 0, "?", 0, nullptr, "Score: 0 | Misses: 0 | Rating: ?"},
      {1250, 0, "Sick!", 0.975, "SFC", "Score: 1250 | Misses: 0 | Rating: Sick! (97.5%) - SFC"},
      {90210, 3, "Perfect!!", 1, "SDCB", "Score: 90210 | Misses: 3 | Rating: Perfect!! (100%) - SDCB"},
      // Floored to two decimals, never rounded up.
      {-40, 12, "Bad", 0.456789, "Clear", "Score: -40 | Misses: 12 | Rating: Bad (45.67%) - Clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    song->runScore.songScore = c.score;
    song->runScore.songMisses = c.misses;
    song->runScore.ratingName = c.name;
    song->runScore.ratingPercent = c.percent;
    song->runScore.ratingFC = c.fc ? std::optional<std::string>(c.fc) : std::nullopt;
    frameOf(*hud);
    EXPECT_EQ(hud->scoreTxt->get_text(), c.shown);
  }
}

TEST_F(HudTest, TheHealthBarAndIconsFollowHealth) {
  auto hud = make<BaseGameHud>(song->hudSong());
  FlxBar& bar = *hud->healthBar;
  struct Case {
    double health, percent;
    int32_t playerFace, opponentFace;
  } cases[] = {
      {1, 50, 0, 0},  {0.3, 15, 1, 0}, {1.7, 85, 0, 1}, {0, 0, 1, 0},
      {2, 100, 0, 1}, {2.4, 100, 0, 1},  // above 2 the bar stays full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    song->health = c.health;
    frameOf(*hud, 1.0);  // a long frame: the icons are back at scale 1
    EXPECT_DOUBLE_EQ(bar.get_percent(), c.percent);
    const double r = (100 - c.percent) / 100;
    EXPECT_DOUBLE_EQ(hud->iconP1->get_x(), bar.get_x() + bar.get_width() * r - 26);
    EXPECT_DOUBLE_EQ(hud->iconP2->get_x(), bar.get_x() + bar.get_width() * r - 75 - 52);
    EXPECT_EQ(faceOf(*hud->iconP1), c.playerFace);
    EXPECT_EQ(faceOf(*hud->iconP2), c.opponentFace);
  }
}

TEST_F(HudTest, ABeatSwellsTheIconsAndTheyEaseBack) {
  auto hud = make<BaseGameHud>(song->hudSong());
  hud->beatHit();
  EXPECT_DOUBLE_EQ(hud->iconP1->scale->get_x(), 1.2);
  EXPECT_DOUBLE_EQ(hud->iconP2->scale->get_y(), 1.2);
  EXPECT_DOUBLE_EQ(hud->iconP1->get_width(), 180);
  frameOf(*hud, 1.0 / 18);  // k = 0.5
  EXPECT_NEAR(hud->iconP1->scale->get_x(), 1.1, 1e-12);
  EXPECT_NEAR(hud->iconP2->get_width(), 165, 1e-9);
  frameOf(*hud, 1.0 / 9);  // k = 0: back at 1
  EXPECT_DOUBLE_EQ(hud->iconP1->scale->get_x(), 1);
  EXPECT_DOUBLE_EQ(hud->iconP1->offset->get_x(), hud->iconP1->iconOffsets[0]);
}

TEST_F(HudTest, TheBarColoursAreTheCharactersColours) {
  song->dad->healthColorArray = {300, -5, 128};  // clamped into 0..255
  song->boyfriend->healthColorArray = {10, 20, 30};
  auto hud = make<BaseGameHud>(song->hudSong());
  song->health = 1;
  frameOf(*hud);
  // The empty side is the opponent's colour, the filled side the player's.
  Ref<FlxImageFrame> empty = hud->healthBar->get_backFrames();
  Ref<FlxImageFrame> filled = hud->healthBar->get_frontFrames();
  ASSERT_TRUE(empty && filled && empty->parent && filled->parent);
  EXPECT_EQ(empty->parent->get_bitmap()->getPixel32(1, 1), 0xFFFF0080u);
  EXPECT_EQ(filled->parent->get_bitmap()->getPixel32(1, 1), 0xFF0A141Eu);
}

TEST_F(HudTest, TheTimeTextCountsDownOrUpAsTheSettingSays) {
  song->songLength = 125000;
  struct Case {
    const char* type;
    double position;
    int32_t offset;
    const char* shown;
  } cases[] = {
      {"Time Left", 0, 0, "2:05"},
      {"Time Left", 5500, 0, "1:59"},
      {"Time Left", 100, 300, "2:05"},  // an offset past the position counts as 0
      {"Time Elapsed", 65999, 0, "1:05"},
      {"Time Left", 200000, 0, "0:00"},  // past the end: never negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.position));
    ClientPrefs::timeBarType = c.type;
    ClientPrefs::noteOffset = c.offset;
    auto hud = make<BaseGameHud>(song->hudSong());
    EXPECT_TRUE(song->updateTime);
    Conductor::songPosition = c.position;
    frameOf(*hud);
    EXPECT_EQ(hud->timeTxt->get_text(), c.shown);
  }
}

TEST_F(HudTest, DisabledTimeHidesTheTimeAndStopsIt) {
  ClientPrefs::timeBarType = "Disabled";
  song->songLength = 60000;
  auto hud = make<BaseGameHud>(song->hudSong());
  EXPECT_FALSE(song->updateTime);
  EXPECT_FALSE(hud->timeTxt->get_visible());
  EXPECT_FALSE(hud->timeBar->get_visible());
  EXPECT_FALSE(hud->timeBarBG->get_visible());
  frameOf(*hud);
  EXPECT_EQ(hud->timeTxt->get_text(), "");

  ClientPrefs::timeBarType = "Song Name";
  PlayState::SONG = ChartData();
  PlayState::SONG->song = "Lantern Walk";
  auto named = make<BaseGameHud>(song->hudSong());
  frameOf(*named);
  EXPECT_EQ(named->timeTxt->get_text(), "Lantern Walk");
  EXPECT_EQ(named->timeTxt->get_size(), 24);
  EXPECT_DOUBLE_EQ(named->timeTxt->get_y(), 22);
  PlayState::SONG.reset();
}

TEST_F(HudTest, HiddenHudLeavesTimeAndBotplayToTheirOwnSettings) {
  ClientPrefs::hideHud = true;
  song->cpuControlled = true;
  auto hud = make<BaseGameHud>(song->hudSong());
  for (FlxSprite* part : {static_cast<FlxSprite*>(hud->healthBar.get()), static_cast<FlxSprite*>(hud->healthBarBG.get()),
                          static_cast<FlxSprite*>(hud->iconP1.get()), static_cast<FlxSprite*>(hud->iconP2.get()),
                          static_cast<FlxSprite*>(hud->scoreTxt.get())})
    EXPECT_FALSE(part->get_visible());
  EXPECT_TRUE(hud->timeTxt->get_visible());
  EXPECT_TRUE(hud->timeBar->get_visible());
  EXPECT_TRUE(hud->botplayTxt->get_visible());
  // The notice blinks: half a second in, the phase is 90 degrees.
  for (int i = 0; i < 30; ++i) frameOf(*hud);
  EXPECT_NEAR(hud->botplaySine, 90, 1e-9);
  EXPECT_NEAR(hud->botplayTxt->get_alpha(), 0, 1e-9);
  song->cpuControlled = false;
  hud->toggleBotplay();
  EXPECT_FALSE(hud->botplayTxt->get_visible());
  EXPECT_DOUBLE_EQ(hud->botplaySine, 0);
}

TEST_F(HudTest, DownScrollMovesTheBarsToTheOtherEdge) {
  ClientPrefs::downScroll = true;
  auto hud = make<BaseGameHud>(song->hudSong());
  EXPECT_DOUBLE_EQ(hud->healthBarBG->get_y(), 0.11 * 720);
  EXPECT_DOUBLE_EQ(hud->timeTxt->get_y(), 720 - 44);
  EXPECT_DOUBLE_EQ(hud->botplayTxt->get_y(), hud->timeBarBG->get_y() - 78);
}

// A pop swells the score text and eases it back over 0.2 s; a pop while
// one runs starts it over (the first one's end neither cuts the second
// short nor clears it), and once it has ended no tween of the text's scale
// is left running.
TEST_F(HudTest, AScorePopEasesBackAndARestartCancelsTheRunningOne) {
  auto hud = make<BaseGameHud>(song->hudSong());
  auto scale = [&] { return hud->scoreTxt->scale->get_x(); };
  hud->scoreTween();
  ASSERT_TRUE(hud->scoreTxtTween);
  EXPECT_DOUBLE_EQ(scale(), 1.075);
  steps(6);  // a tenth of a second: on its way back
  EXPECT_LT(scale(), 1.075);
  EXPECT_GT(scale(), 1);
  hud->scoreTween();
  EXPECT_DOUBLE_EQ(scale(), 1.075) << "the restart swells it again";
  steps(9);  // past the end of the first pop, not of the second
  EXPECT_GT(scale(), 1.001) << "the first pop does not finish over the second";
  EXPECT_TRUE(hud->scoreTxtTween) << "the second pop still runs";
  steps(10);
  EXPECT_DOUBLE_EQ(scale(), 1);
  EXPECT_DOUBLE_EQ(hud->scoreTxt->scale->get_y(), 1);
  EXPECT_FALSE(hud->scoreTxtTween);
  ASSERT_TRUE(FlxTween::globalManager);
  const Dynamic scaleObject(static_cast<Object*>(hud->scoreTxt->scale.get()));
  for (const Ref<FlxTween>& t : FlxTween::globalManager->_tweens)
    EXPECT_FALSE(t->get_active() && t->isTweenOf(scaleObject, nullptr)) << "a tween of the score is left running";
}

// A pop whose tween a script cancelled, or whose tweens were all cleared,
// still swells and eases back the next time.
TEST_F(HudTest, AScorePopRunsAfterItsTweenWasCancelledOrCleared) {
  auto hud = make<BaseGameHud>(song->hudSong());
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "the tweens cleared" : "the pop cancelled");
    hud->scoreTween();
    steps(2);
    if (cleared)
      FlxTween::globalManager->clear();
    else
      hud->scoreTxtTween->cancel();
    hud->scoreTween();
    ASSERT_TRUE(hud->scoreTxtTween);
    steps(3);
    EXPECT_LT(hud->scoreTxt->scale->get_x(), 1.075) << "it eases back";
    steps(12);
    EXPECT_DOUBLE_EQ(hud->scoreTxt->scale->get_x(), 1);
    EXPECT_FALSE(hud->scoreTxtTween);
  }
}

TEST_F(HudTest, HooksAreReachableByName) {
  auto hud = make<BaseGameHud>(song->hudSong());
  Dynamic target(static_cast<Object*>(hud.get()));
  Reflect::callMethod(target, "beatHit");
  EXPECT_DOUBLE_EQ(hud->iconP1->scale->get_x(), 1.2);
  for (const char* hook : {"reloadHealthBarColors", "toggleBotplay", "noteMiss", "onPause", "onUnPause"})
    EXPECT_NO_THROW(Reflect::callMethod(target, hook)) << hook;
  const Dynamic rating[] = {Dynamic("sick"), Dynamic(350)};
  EXPECT_NO_THROW(Reflect::callMethod(target, "noteHitRating", rating));
  EXPECT_TRUE(Reflect::field(target, "iconP2").object());
}

// A HUD lets go of every part it keeps when it is destroyed, the time
// bar's frame too (the modern HUD makes none, but a script may give it one).
TEST_F(HudTest, DestroyLetsGoOfTheScoreTimeAndBotPlayParts) {
  Ref<HudBase> huds[] = {make<BaseGameHud>(song->hudSong()), make<ModernPlazmoHud>(song->hudSong())};
  for (const Ref<HudBase>& hud : huds) {
    SCOPED_TRACE(hud->getClass()->shortName());
    const Dynamic target(static_cast<Object*>(hud.get()));
    Weak<AttachedSprite> frame;
    {
      auto given = make<AttachedSprite>();
      frame = Weak<AttachedSprite>(given.get());
      Reflect::setField(target, "timeBarBG", Dynamic(static_cast<Object*>(given.get())));
    }
    Weak<FlxText> score(dynamic_cast<FlxText*>(Reflect::field(target, "scoreTxt").object()));
    ASSERT_TRUE(frame.get());
    ASSERT_TRUE(score.get());
    hud->destroy();
    for (const char* part : {"scoreTxt", "scoreTxtTween", "botplayTxt", "timeTxt", "timeBarBG", "timeBar"})
      EXPECT_TRUE(Reflect::field(target, part).isNull()) << part;
    EXPECT_FALSE(frame.get()) << "the frame is released with the HUD";
  }
}

// ---- the modern platform-look HUD

TEST_F(HudTest, ModernScoreBoxShowsScoreMissesAccuracyAndRank) {
  song->songLength = 90000;
  auto hud = make<ModernPlazmoHud>(song->hudSong());
  ASSERT_TRUE(hud->scoreBox);
  EXPECT_FALSE(hud->botplayTxt);
  EXPECT_FALSE(hud->timeBarBG);
  frameOf(*hud);
  EXPECT_EQ(hud->scoreTxt->get_text(), "0");
  EXPECT_EQ(hud->missesText->get_text(), "0");
  EXPECT_EQ(hud->percentText->get_text(), "0%");
  EXPECT_EQ(hud->rankingText->get_text(), "?");
  EXPECT_EQ(hud->timeTxt->get_text(), "1:30");

  song->runScore.songScore = 4200;
  song->runScore.songMisses = 2;
  song->runScore.ratingPercent = 0.91239;
  song->runScore.ratingFC = "SDCB";
  frameOf(*hud);
  EXPECT_EQ(hud->scoreTxt->get_text(), "4200");
  EXPECT_EQ(hud->missesText->get_text(), "2");
  EXPECT_EQ(hud->percentText->get_text(), "91.23%");
  EXPECT_EQ(hud->rankingText->get_text(), "SDCB");
  // Laid out in the box: score on the left, time on the right, misses centred.
  const FlxSprite& box = *hud->scoreBox;
  EXPECT_DOUBLE_EQ(hud->scoreTxt->get_x(), box.get_x() + 10);
  EXPECT_DOUBLE_EQ(hud->timeTxt->get_x() + hud->timeTxt->get_width(), box.get_x() + box.get_width() - 10);
  EXPECT_DOUBLE_EQ(hud->timeBar->get_x() + hud->timeBar->get_width(), hud->timeTxt->get_x() + hud->timeTxt->get_width());
  EXPECT_DOUBLE_EQ(hud->timeBarOverlay->get_x(), hud->timeBar->get_x());
  EXPECT_NEAR(hud->missesText->get_x() + hud->missesText->get_width() / 2, box.get_x() + box.get_width() / 2, 1e-9);
}

TEST_F(HudTest, ModernBarFollowsHealth) {
  auto hud = make<ModernPlazmoHud>(song->hudSong());
  for (double health : {2.0, 1.0, 0.0}) {
    song->health = health;
    frameOf(*hud);
    EXPECT_DOUBLE_EQ(hud->newHPBar->percent, health / 2);
  }
}

TEST_F(HudTest, ThePlazmoStageShowsOnlyAScoreLineThatPops) {
  PlayState::curStage = "plazmo";
  song->chooseStage();
  song->cpuControlled = true;
  auto hud = make<ModernPlazmoHud>(song->hudSong());
  EXPECT_FALSE(hud->scoreBox);
  EXPECT_FALSE(hud->timeTxt);
  EXPECT_FALSE(hud->timeBar);
  ASSERT_TRUE(hud->botplayTxt);
  EXPECT_TRUE(hud->botplayTxt->get_visible());
  EXPECT_EQ(hud->playerList->curStage, "plazmo");
  song->runScore.songScore = 777;
  frameOf(*hud);
  EXPECT_EQ(hud->scoreTxt->get_text(), "Score: 777");
  hud->scoreTween();
  EXPECT_DOUBLE_EQ(hud->scoreTxt->scale->get_x(), 1.075);
}

TEST_F(HudTest, MissFlashesTheVignetteAndASecondMissRestartsIt) {
  Conductor::stepCrochet = 150;  // two steps: 0.3 s
  auto hud = make<ModernPlazmoHud>(song->hudSong());
  hud->noteMiss();
  EXPECT_DOUBLE_EQ(hud->dmgVignette->get_alpha(), 0.8);
  Ref<FlxTween> first = song->modchartTweens["vigTween"];
  ASSERT_TRUE(first);
  steps(6);
  EXPECT_LT(hud->dmgVignette->get_alpha(), 0.8);
  hud->noteMiss();
  EXPECT_DOUBLE_EQ(hud->dmgVignette->get_alpha(), 0.8);
  ASSERT_EQ(song->modchartTweens.count("vigTween"), 1u);
  EXPECT_NE(song->modchartTweens["vigTween"], first);
  steps(30);
  EXPECT_NEAR(hud->dmgVignette->get_alpha(), 0.000001, 1e-9);
  EXPECT_EQ(song->modchartTweens.count("vigTween"), 0u);
}

TEST_F(HudTest, AFlashEndsWithItsHudAndLeavesNoTagBehind) {
  Conductor::stepCrochet = 150;
  for (bool oldLook : {false, true}) {
    SCOPED_TRACE(oldLook ? "old look" : "modern look");
    Ref<HudBase> hud = oldLook ? Ref<HudBase>(shown(make<OldPlazmoHud>(false, song->hudSong())))
                               : Ref<HudBase>(shown(make<ModernPlazmoHud>(song->hudSong())));
    hud->noteMiss();
    Ref<FlxTween> flash = song->modchartTweens["vigTween"];
    ASSERT_TRUE(flash);
    Ref<FlxSprite> vignette(Reflect::field(Dynamic(static_cast<Object*>(hud.get())), "dmgVignette").objectAs<FlxSprite>());
    ASSERT_TRUE(vignette);
    screen->remove(hud.get(), true);
    hud->destroy();
    // The flash wrote into the HUD's vignette: it stops with the HUD, and
    // the song's tag no longer names a tween that will never finish.
    EXPECT_EQ(song->modchartTweens.count("vigTween"), 0u);
    steps(30);
    EXPECT_DOUBLE_EQ(vignette->get_alpha(), 0.8);
  }
}

// ---- the old platform-look HUD

TEST_F(HudTest, OldHudLaysOutTheChatBarInventoryAndHealth) {
  ClientPrefs::filtersEnabled = true;
  PlayState::curStage = "tower";
  song->chooseStage();
  auto hud = make<OldPlazmoHud>(false, song->hudSong());
  EXPECT_NE(hud->inventory->get_graphic()->key.find("inventory_wr"), std::string::npos);
  Ref<FlxPoint> at = hud->playerHealth->getPosition();
  EXPECT_DOUBLE_EQ(at->get_y(), 0.89 * 720);
  EXPECT_DOUBLE_EQ(hud->inventory->get_y(), at->get_y() - hud->inventory->get_height());
  at->put();
  EXPECT_DOUBLE_EQ(hud->chatIcon->get_x(), 10);
  EXPECT_DOUBLE_EQ(hud->textChat->get_x(), 5);
  EXPECT_DOUBLE_EQ(hud->textBox->get_y(), 690);
  // The tower's table: its display name at slot 0, the lead name at slot 2.
  EXPECT_EQ(hud->playerList->titleText->get_text(), OldPlazmoHud::kTowerDisplayName);

  PlayState::curStage = "computer";
  song->chooseStage();
  auto narrow = make<OldPlazmoHud>(true, song->hudSong());
  EXPECT_DOUBLE_EQ(narrow->barWidth, 960);
  EXPECT_DOUBLE_EQ(narrow->chatIcon->get_x(), 185);
  EXPECT_DOUBLE_EQ(narrow->textChat->get_x(), 185);
  EXPECT_NE(narrow->inventory->get_graphic()->key.find("inventory_mono"), std::string::npos);
  EXPECT_DOUBLE_EQ(narrow->dmgVignette->scale->get_x() * narrow->dmgVignette->frameWidth, 960);
}

TEST_F(HudTest, OldHudHealthShareAndPanelScores) {
  PlayState::curStage = "computer";
  song->chooseStage();
  auto hud = make<OldPlazmoHud>(false, song->hudSong());
  song->health = 1;
  song->runScore.songScore = 1500;
  song->opponentScore = 900;
  frameOf(*hud);
  EXPECT_DOUBLE_EQ(hud->playerHealth->percent, 0.5);
  OldPlazmoPlayerList& list = *hud->playerList;
  EXPECT_EQ(list.scoreText->get_text(), "1500");
  ASSERT_EQ(list.playerItems.size(), 2u);
  EXPECT_EQ(list.playerItems[0].first, OldPlazmoHud::kLeadName);
  EXPECT_EQ(dynamic_cast<FlxText&>(*list.playerItems[0].second[2]).get_text(), "1500");
  EXPECT_EQ(dynamic_cast<FlxText&>(*list.playerItems[1].second[2]).get_text(), "900");
  // Two rows and the tall header: the body is 2 x 20 + 75 times its image's height.
  EXPECT_DOUBLE_EQ(list.middleSection->scale->get_y(), 115);
  EXPECT_DOUBLE_EQ(list.playerItems[0].second[0]->get_y(), list.middleSection->get_y() + 70);
  EXPECT_DOUBLE_EQ(list.playerItems[1].second[0]->get_y(), list.middleSection->get_y() + 90);
  EXPECT_DOUBLE_EQ(list.playerItems[0].second[0]->get_alpha(), 0.1);
  EXPECT_DOUBLE_EQ(list.playerItems[1].second[0]->get_alpha(), 0);

  list.AddPlayer("visitor");  // slot 4: after the others, scores 0
  list.AddPlayer(OldPlazmoHud::kTowerDisplayName, -5);  // an event's player: first
  frameOf(*hud);
  ASSERT_EQ(list.playerItems.size(), 4u);
  EXPECT_EQ(list.playerItems[0].first, OldPlazmoHud::kTowerDisplayName);
  EXPECT_EQ(list.playerItems[3].first, "visitor");
  EXPECT_EQ(dynamic_cast<FlxText&>(*list.playerItems[3].second[2]).get_text(), "0");
  const int32_t members = list.length;
  for (int i = 0; i < 50; ++i) {
    list.LeavePlayer("visitor");
    list.AddPlayer("visitor");
  }
  EXPECT_EQ(list.length, members);  // rebuilt rows replace the old ones
}

TEST_F(HudTest, PointsGatherWhileHitsKeepComingAndShowTwoSecondsAfterTheLast) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  hud->noteHitRating("sick", 350);
  steps(60);
  hud->noteHitRating("good", 200);
  steps(60);
  hud->noteHitRating("sick", 350);
  EXPECT_TRUE(hud->objects.empty());
  steps(119);
  EXPECT_TRUE(hud->objects.empty());
  steps(2);
  ASSERT_EQ(hud->objects.size(), 1u);
  EXPECT_EQ(hud->accuScore, 0);
  auto* line1 = dynamic_cast<TrackerFlxText*>(hud->objects[0][1].get());
  ASSERT_NE(line1, nullptr);
  EXPECT_EQ(line1->get_text(), "You received 900 points!");
  // A miss leaves the gathered points alone: no amount arrives.
  hud->noteHitRating("bad", 100);
  hud->noteMiss();
  EXPECT_EQ(hud->accuScore, 100);
}

TEST_F(HudTest, NoticesSlideInRestAndLeave) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  const int32_t members = hud->length;
  hud->addPlayerPoints("", -50);
  ASSERT_EQ(hud->objects.size(), 1u);
  EXPECT_EQ(dynamic_cast<FlxText&>(*hud->objects[0][1]).get_text(), "You received -50 points!");
  EXPECT_TRUE(hud->objects[0][3]->get_graphic()) << "the points icon is found with no asset level set";
  FlxSprite* box = hud->objects[0][0].get();
  EXPECT_DOUBLE_EQ(box->get_x(), 1280);
  steps(40);
  EXPECT_DOUBLE_EQ(box->get_x(), 1280 - 300);
  steps(200);  // 2.5 s resting and 0.5 s out
  EXPECT_TRUE(hud->objects.empty());
  EXPECT_EQ(hud->length, members);
}

TEST_F(HudTest, AFourthNoticeSendsTheOldestAwayAndNoneStayBehind) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  const int32_t members = hud->length;
  for (int i = 0; i < 4; ++i) hud->addPlayerPoints("", 100 * (i + 1));
  ASSERT_EQ(hud->objects.size(), 4u);
  steps(25);  // the early exit takes 0.3 s
  ASSERT_EQ(hud->objects.size(), 3u);
  EXPECT_EQ(dynamic_cast<FlxText&>(*hud->objects[2][1]).get_text(), "You received 200 points!");
  // Stacked upwards from 0.7 x H, newest lowest.
  steps(120);
  EXPECT_NEAR(hud->objects[0][0]->get_y(), 504, 0.5);
  EXPECT_NEAR(hud->objects[1][0]->get_y(), 504 - 85, 0.5);
  for (int round = 0; round < 30; ++round) {
    hud->addPlayerPoints("", 10);
    steps(10);
  }
  steps(400);
  EXPECT_TRUE(hud->objects.empty());
  EXPECT_EQ(hud->length, members);  // a song full of notices leaves no dead parts behind
}

TEST_F(HudTest, ALeftNoticesPartsShowTheNextNoticeWhichLeavesOnlyOnItsOwnTime) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  const int32_t members = hud->length;
  for (int i = 0; i < 4; ++i) hud->addPlayerPoints("", 100 * (i + 1));
  FlxSprite* sentAway = hud->objects[3][0].get();
  steps(25);  // the oldest is sent away early and leaves
  ASSERT_EQ(hud->objects.size(), 3u);

  hud->addPlayerPoints("", 7);
  ASSERT_EQ(hud->objects.size(), 4u);
  EXPECT_EQ(hud->objects[0][0].get(), sentAway) << "the parts that left show the next notice";
  EXPECT_EQ(dynamic_cast<FlxText&>(*hud->objects[0][1]).get_text(), "You received 7 points!");
  EXPECT_DOUBLE_EQ(sentAway->get_x(), 1280) << "it starts again at the edge";
  EXPECT_TRUE(sentAway->get_exists() && sentAway->get_alive());
  steps(40);
  EXPECT_DOUBLE_EQ(sentAway->get_x(), 1280 - 300);
  // It rests its full time: nothing of its last showing sends it away.
  steps(150);
  ASSERT_FALSE(hud->objects.empty());
  EXPECT_EQ(hud->objects[0][0].get(), sentAway);
  steps(200);
  EXPECT_TRUE(hud->objects.empty());
  EXPECT_EQ(hud->length, members);
}

TEST_F(HudTest, PausingHoldsTheNoticesAndTheGatheringTimer) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  hud->addPlayerPoints("", 50);
  hud->noteHitRating("sick", 350);
  FlxSprite* box = hud->objects[0][0].get();
  steps(5);
  const double x = box->get_x();
  hud->onPause();
  steps(200);
  EXPECT_DOUBLE_EQ(box->get_x(), x);
  EXPECT_EQ(hud->objects.size(), 1u);
  EXPECT_EQ(hud->accuScore, 350);
  hud->onUnPause();
  steps(125);
  EXPECT_EQ(hud->accuScore, 0);
  EXPECT_EQ(hud->objects.size(), 2u);
}

TEST_F(HudTest, ANoticeTimerEndingAfterTheHudIsGoneDoesNothing) {
  auto hud = shown(make<OldPlazmoHud>(false, song->hudSong()));
  hud->noteHitRating("sick", 350);
  Ref<FlxTimer> timer = hud->timer;
  screen->remove(hud.get(), true);
  hud->destroy();
  hud = nullptr;
  steps(150);
  ASSERT_TRUE(timer);
  // Cancelled with the HUD: out of its manager, no loop ever completed.
  EXPECT_FALSE(timer->_inManager);
  EXPECT_EQ(timer->_loopsCounter, 0);
}

}  // namespace

namespace {

// A HUD outlives its song screen only as a HUD of no song: the screen lets
// its HUDs go when it is torn down and when it is deleted, so a HUD still
// held elsewhere reads nothing of it, and a miss's flash is no longer kept
// under the song's tag.
TEST_F(HudTest, AHudKeptAfterItsSongScreenIsGoneReadsNoSong) {
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "torn down");
    Ref<PlayState> owner = make<PlayState>();
    owner->boyfriend = make<Boyfriend>(0, 0, "bf");
    owner->dad = make<Character>(0, 0, "dad");
    auto normal = make<BaseGameHud>(owner->hudSong());
    auto modern = make<ModernPlazmoHud>(owner->hudSong());
    auto old = make<OldPlazmoHud>(false, owner->hudSong());
    owner->normalHud = normal;
    owner->plazmoHud = modern;
    owner->oldHud = old;
    owner->runScore.songScore = 700;
    owner->health = 0.5;
    frameOf(*normal);
    EXPECT_EQ(normal->scoreTxt->get_text().rfind("Score: 700", 0), 0u);
    modern->noteMiss();
    EXPECT_TRUE(owner->modchartTweens.count("vigTween"));

    if (!deleted) owner->destroy();
    owner = nullptr;
    // Without a song the HUDs go on drawing what they last showed.
    frameOf(*normal);
    frameOf(*modern);
    frameOf(*old);
    EXPECT_EQ(normal->scoreTxt->get_text().rfind("Score: 700", 0), 0u);
    modern->noteMiss();
    old->noteMiss();
    EXPECT_EQ(old->playerList->scoreForSlot(0), 0);
  }
}

}  // namespace

// The song screen's beat reactions with the built-in characters of the
// build's content (who dances on which beat, the zoom bump and what stops
// it, the section values and tempo changes handed to the scripts, the note
// order by height, each beat handled once) and its resumption when an
// overlay closes (timers and tweens running again, the scripts told once,
// the rich presence with or without the time left).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxTimer.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/hud/HudBase.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/presence/DiscordClient.h"

namespace {

// A HUD that counts what the song screen tells it.
class CountingHud : public HudBase {
 public:
  int beats = 0;
  int unpauses = 0;
  void beatHit() override { ++beats; }
  void onUnPause() override { ++unpauses; }
};

class PlayStateBeatTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    FlxTween::globalManager = make<FlxTweenManager>();
    FlxTimer::globalManager = make<FlxTimerManager>();
    screen = make<PlayState>();
    PlayState::setCurrent(screen.get());
    ClientPrefs::camZooms = true;
    ClientPrefs::downScroll = false;
  }
  void TearDown() override {
    screen->tearDownModel();
    screen = nullptr;
    GameScreenEnv::TearDown();
  }
  // A chart of `sections` sections; `bpmAt` gives the section a tempo change.
  static ChartData chart(int sections, int bpmAt = -1, double bpm = 0) {
    ChartData c;
    c.song = "Beat Test";
    c.bpm = 100;
    for (int i = 0; i < sections; ++i) {
      ChartSection s;
      s.mustHitSection = i % 2 == 0;
      if (i == bpmAt) {
        s.changeBPM = true;
        s.bpm = bpm;
      }
      c.notes.push_back(s);
    }
    return c;
  }
  void beat(int32_t n) {
    screen->curBeat = n;
    screen->curStep = n * 4;
    screen->beatHit();
  }
  // Whether the character danced since it was set to "hey".
  static bool danced(Character& who) { return who.currentAnimName() != "hey"; }
  static void pose(Character& who, const std::string& anim) { who.playAnim(anim, true); }

  Ref<PlayState> screen;
};

TEST_F(PlayStateBeatTest, CharactersDanceOnTheirBeatsButNotWhileSingingOrStunned) {
  screen->gf = make<Character>(0, 0, "gf");
  screen->boyfriend = make<Boyfriend>(0, 0, "bf");
  screen->gfSpeed = 2;
  screen->gf->danceEveryNumBeats = 1;
  screen->boyfriend->danceEveryNumBeats = 2;
  for (int32_t b = 1; b <= 8; ++b) {
    pose(*screen->gf, "hey");
    pose(*screen->boyfriend, "hey");
    beat(b);
    EXPECT_EQ(danced(*screen->gf), b % 2 == 0) << "spectator, beat " << b;
    EXPECT_EQ(danced(*screen->boyfriend), b % 2 == 0) << "player, beat " << b;
  }
  pose(*screen->boyfriend, "singLEFT");
  beat(10);
  EXPECT_EQ(screen->boyfriend->currentAnimName(), "singLEFT");
  pose(*screen->boyfriend, "hey");
  screen->boyfriend->stunned = true;
  beat(12);
  EXPECT_FALSE(danced(*screen->boyfriend));
  // A period of 0 from a script dances on every beat rather than failing.
  screen->boyfriend->stunned = false;
  screen->boyfriend->danceEveryNumBeats = 0;
  pose(*screen->boyfriend, "hey");
  beat(13);
  EXPECT_TRUE(danced(*screen->boyfriend));
  // No spectator on the stage: skipped.
  screen->gf = nullptr;
  beat(14);
}

TEST_F(PlayStateBeatTest, ABeatAtOrBelowTheLastHandledDoesNothing) {
  PlayState::SONG = chart(4);
  auto hud = make<CountingHud>();
  screen->cur_huds.push_back(hud);
  beat(3);
  EXPECT_EQ(screen->lastBeatHit, 3);
  EXPECT_EQ(hud->beats, 1);
  beat(3);
  beat(2);
  EXPECT_EQ(hud->beats, 1);
  EXPECT_EQ(screen->lastBeatHit, 3);
  beat(4);
  EXPECT_EQ(hud->beats, 2);
}

TEST_F(PlayStateBeatTest, TheZoomBumpsOnEveryFourthBeatUnlessTooCloseOrTweened) {
  screen->camGame = make<FlxCamera>();
  screen->camHUD = make<FlxCamera>();
  screen->camZooming = true;
  beat(3);
  EXPECT_EQ(screen->camGame->get_zoom(), 1);
  beat(4);
  EXPECT_DOUBLE_EQ(screen->camGame->get_zoom(), 1.015);
  EXPECT_DOUBLE_EQ(screen->camHUD->get_zoom(), 1.03);
  screen->camGame->set_zoom(1.35);
  beat(8);
  EXPECT_EQ(screen->camGame->get_zoom(), 1.35);
  screen->camGame->set_zoom(1);
  screen->modchartTweens["cameraZoomTween"] = nullptr;
  beat(12);
  EXPECT_EQ(screen->camGame->get_zoom(), 1);
  screen->modchartTweens.clear();
  screen->isCamZoom = false;
  beat(16);
  EXPECT_EQ(screen->camGame->get_zoom(), 1);
  screen->isCamZoom = true;
  ClientPrefs::camZooms = false;
  beat(20);
  EXPECT_EQ(screen->camGame->get_zoom(), 1);
}

TEST_F(PlayStateBeatTest, ASectionWithATempoChangeAppliesItOnEachOfItsBeats) {
  PlayState::SONG = chart(3, 1, 150);
  Conductor::changeBPM(100);
  beat(2);  // section 0
  EXPECT_EQ(Conductor::bpm, 100);
  beat(4);  // section 1
  EXPECT_EQ(Conductor::bpm, 150);
  Conductor::changeBPM(100);
  beat(5);  // still section 1: applied again
  EXPECT_EQ(Conductor::bpm, 150);
  Conductor::changeBPM(120);
  beat(8);  // section 2: no change
  EXPECT_EQ(Conductor::bpm, 120);
  // Past the last section nothing is read.
  beat(40);
  EXPECT_EQ(screen->lastBeatHit, 40);
}

TEST_F(PlayStateBeatTest, NotesAreSortedByHeightOnScreen) {
  screen->generatedMusic = true;
  screen->notes = make<FlxTypedGroup<Note>>();
  std::vector<Ref<Note>> made;
  for (double y : {300.0, 100.0, 500.0}) {
    Ref<Note> n = make<Note>(0.0, 0);
    n->set_y(y);
    screen->notes->add(n);
    made.push_back(n);
  }
  screen->notes->remove(made[1].get());  // an empty slot among them
  screen->notes->add(made[1]);
  beat(1);
  EXPECT_EQ(screen->notes->member(0)->get_y(), 500);  // upscroll: the lowest first
  ClientPrefs::downScroll = true;
  beat(2);
  EXPECT_EQ(screen->notes->member(0)->get_y(), 100);  // downscroll: the highest first
}

TEST_F(PlayStateBeatTest, ANewScrollSpeedRescalesTheHoldPiecesButNotTheirEnds) {
  Ref<Note> head = make<Note>(0.0, 1);
  Ref<Note> piece = make<Note>(100.0, 1, head, true);
  Ref<Note> end = make<Note>(200.0, 1, piece, true);
  end->animation->play("blueholdend", true);
  ASSERT_EQ(end->animation->get_name().value_or(""), "blueholdend");
  screen->notes = make<FlxTypedGroup<Note>>();
  screen->notes->add(piece);
  screen->unspawnNotes = {head, end};
  const double headScale = head->scale->get_y(), pieceScale = piece->scale->get_y(), endScale = end->scale->get_y();
  // Before the chart is turned into notes nothing is rescaled.
  screen->set_songSpeed(2);
  EXPECT_EQ(piece->scale->get_y(), pieceScale);
  screen->generatedMusic = true;
  screen->set_songSpeed(3);
  EXPECT_DOUBLE_EQ(piece->scale->get_y(), pieceScale * 1.5);
  EXPECT_EQ(head->scale->get_y(), headScale);
  EXPECT_EQ(end->scale->get_y(), endScale);
  EXPECT_NEAR(screen->noteKillOffset, 350.0 / 3, 1e-12);
}

TEST_F(PlayStateBeatTest, ResumingRestartsWhatThePauseStoppedAndTellsTheScriptsOnce) {
  PlayState::SONG = chart(1);
  screen->storyDifficultyText = "Hard";
  screen->detailsText = "Story Mode";
  auto hud = make<CountingHud>();
  screen->cur_huds.push_back(hud);
  Ref<FlxTimer> running = make<FlxTimer>();
  running->start(5, nullptr);
  running->active = false;
  Ref<FlxTimer> done = make<FlxTimer>();
  done->finished = true;
  screen->startTimer = done;
  screen->finishTimer = running;
  Ref<FlxSprite> sprite = make<FlxSprite>();
  Ref<FlxTween> tween = FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"alpha", Dynamic(0.0)}}), 1);
  tween->set_active(false);
  screen->modchartTweens["t"] = tween;
  Ref<FlxTimer> tagged = make<FlxTimer>();
  screen->modchartTimers["w"] = tagged;
  screen->boyfriend = make<Boyfriend>(0, 0, "bf");
  Ref<FlxTween> colour = FlxTween::tween(Dynamic(sprite.get()), Dynamic::record({{"angle", Dynamic(5.0)}}), 1);
  colour->set_active(false);
  screen->boyfriend->colorTween = colour;
  screen->songLength = 90000;
  Conductor::songPosition = 30000;
  ClientPrefs::noteOffset = 20;
  screen->startingSong = true;
  screen->paused = true;

  screen->closeSubState();
  EXPECT_FALSE(screen->paused);
  EXPECT_EQ(hud->unpauses, 1);
  EXPECT_TRUE(running->active);
  EXPECT_FALSE(done->active) << "a finished timer is left alone";
  EXPECT_TRUE(tween->get_active());
  EXPECT_TRUE(colour->get_active());
  EXPECT_TRUE(tagged->active);
  // The countdown is over: the presence shows the time left.
  const Dynamic p = DiscordClient::lastPresence;
  EXPECT_EQ(p.get("details").asString(), "Story Mode");
  EXPECT_EQ(p.get("state").asString(), "Beat Test (Hard)");
  EXPECT_EQ(p.get("smallImageKey").asString(), "bf");
  EXPECT_TRUE(p.get("hasStartTimestamp").asBool());
  EXPECT_EQ(p.get("endTimestamp").asNumber(), 90000 - 30000 - 20);

  // Closing an overlay while not paused changes nothing.
  DiscordClient::lastPresence = Dynamic();
  tween->set_active(false);
  screen->closeSubState();
  EXPECT_FALSE(tween->get_active());
  EXPECT_TRUE(DiscordClient::lastPresence.isNull());
  ClientPrefs::noteOffset = 0;
}

TEST_F(PlayStateBeatTest, ResumingDuringTheCountdownShowsNoTimeLeft) {
  PlayState::SONG = chart(1);
  Ref<FlxTimer> countdown = make<FlxTimer>();
  countdown->start(1, nullptr, 5);
  screen->startTimer = countdown;
  screen->startingSong = true;
  screen->paused = true;
  screen->closeSubState();
  EXPECT_TRUE(countdown->active);
  const Dynamic p = DiscordClient::lastPresence;
  EXPECT_FALSE(p.get("hasStartTimestamp").asBool());
  EXPECT_TRUE(p.get("endTimestamp").isNull());
}

}  // namespace

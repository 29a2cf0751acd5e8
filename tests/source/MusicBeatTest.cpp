// Step and beat calls of the game's screens and overlays, driven by the song
// clock through a running game on the hand-stepped clock: every step once
// and in order across a tempo change, each crossed step once after a hitch,
// a seek or a rewind only the new step, nothing during the count-down; and
// where a screen and an overlay place the same clock position.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxG.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/screens/MusicBeatState.h"
#include "source/screens/MusicBeatSubstate.h"

namespace {

// (curStep, curBeat) as each call saw them.
using Calls = std::vector<std::pair<int32_t, int32_t>>;

class BeatScreen : public MusicBeatState {
 public:
  Calls steps;
  Calls beats;
  void stepHit() override {
    steps.emplace_back(curStep, curBeat);
    MusicBeatState::stepHit();
  }
  void beatHit() override { beats.emplace_back(curStep, curBeat); }
};

class BeatOverlay : public MusicBeatSubstate {
 public:
  Calls beats;
  void beatHit() override { beats.emplace_back(curStep, curBeat); }
};

Calls range(int32_t first, int32_t last, int32_t every = 1) {
  Calls out;
  for (int32_t s = first; s <= last; ++s)
    if (s % every == 0) out.emplace_back(s, s / 4);
  return out;
}

class MusicBeatTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    Conductor::changeBPM(100);  // 150 ms a step
    Conductor::songPosition = 0;
    // The screen updates only while no fade is open over it.
    FlxTransitionableState::skipNextTransOut = true;
    screen = make<BeatScreen>();
    startWith(screen);
  }
  // One update step with the clock at `ms`.
  void at(double ms) {
    Conductor::songPosition = ms;
    step();
  }
  Ref<BeatScreen> screen;
};

TEST_F(MusicBeatTest, EveryStepOnceInOrderAcrossATempoChange) {
  // 100 BPM for two sections (32 steps of 150 ms: 4800 ms), then 200 BPM
  // (75 ms a step): 16 more steps by 6000 ms. The clock moves 1000/60 ms a
  // frame, as a song's music does, and the tempo is applied when the clock
  // passes the change, as the song screen does.
  Conductor::bpmChangeMap = {BpmChangeEvent{32, 4800, 200}};
  for (int frame = 0; frame * 1000.0 / 60 <= 6000; ++frame) {
    const double ms = frame * 1000.0 / 60;
    if (ms >= 4800 && Conductor::bpm != 200) Conductor::changeBPM(200);
    at(ms);
  }
  EXPECT_EQ(screen->steps, range(1, 48));
  EXPECT_EQ(screen->beats, range(4, 48, 4));
  EXPECT_EQ(screen->curStep, 48);
  EXPECT_EQ(screen->curBeat, 12);
}

TEST_F(MusicBeatTest, AHitchCallsEachCrossedStepASeekOrRewindOnlyTheNewOne) {
  at(1000);  // step 6 (1000 / 150)
  screen->steps.clear();
  screen->beats.clear();
  // A hitch of a second: steps 7..13, each seen with its own step and beat.
  at(2000);
  EXPECT_EQ(screen->steps, range(7, 13));
  EXPECT_EQ(screen->beats, (Calls{{8, 2}, {12, 3}}));
  EXPECT_EQ(screen->curStep, 13);

  // From step 3 to step 5 the beat at step 4 is not lost.
  at(450);
  screen->steps.clear();
  screen->beats.clear();
  at(750);
  EXPECT_EQ(screen->steps, (Calls{{4, 1}, {5, 1}}));
  EXPECT_EQ(screen->beats, (Calls{{4, 1}}));

  // Sixteen steps (one section) still count as a hitch; seventeen are a seek.
  screen->steps.clear();
  at(750 + 16 * 150);  // step 21
  EXPECT_EQ(screen->steps, range(6, 21));
  screen->steps.clear();
  screen->beats.clear();
  at(750 + 33 * 150);  // step 38
  EXPECT_EQ(screen->steps, (Calls{{38, 9}}));
  EXPECT_TRUE(screen->beats.empty());

  // A rewind (a restart of the song): only the new step.
  screen->steps.clear();
  at(1200);  // step 8
  EXPECT_EQ(screen->steps, (Calls{{8, 2}}));
  EXPECT_EQ(screen->beats, (Calls{{8, 2}}));
}

TEST_F(MusicBeatTest, NothingDuringTheCountDownAndTheFirstCallAtStepOne) {
  for (double ms : {-600.0, -450.0, -10.0, 0.0, 149.0}) at(ms);
  EXPECT_TRUE(screen->steps.empty());
  at(-600);
  EXPECT_EQ(screen->curStep, -4);
  EXPECT_EQ(screen->curBeat, -1);
  at(-10);
  EXPECT_EQ(screen->curBeat, -1);  // floor, not truncation
  // From the count-down straight past step 0: steps 1.. only.
  at(310);
  EXPECT_EQ(screen->steps, (Calls{{1, 0}, {2, 0}}));
  EXPECT_TRUE(screen->beats.empty());
}

TEST_F(MusicBeatTest, AnOverlayCallsBeatsOfTheCrossedStepsWithoutTheNoteOffset) {
  auto overlay = make<BeatOverlay>();
  screen->openSubState(overlay);
  ClientPrefs::noteOffset = 20;
  for (int frame = 0; frame <= 144; ++frame) at(frame * 1000.0 / 60);  // to 2400 ms
  EXPECT_EQ(overlay->beats, range(4, 16, 4));
  // A hitch over two beats calls both.
  overlay->beats.clear();
  at(2400 + 9 * 150);
  EXPECT_EQ(overlay->beats, (Calls{{20, 5}, {24, 6}}));
}

// Where a screen and an overlay place one clock position: the screen takes
// the note offset off and counts a tempo change from its exact time, the
// overlay ignores the offset and counts a change only once past it.
TEST(MusicBeatStepTest, ScreenAndOverlayPlaceTheClockByTheirOwnRules) {
  struct Case {
    double position;
    int32_t noteOffset;
    std::vector<BpmChangeEvent> changes;
    double stepCrochet;
    int32_t screenStep, overlayStep;
  };
  const std::vector<BpmChangeEvent> change = {BpmChangeEvent{32, 4800, 200}};
  for (const Case& c : {Case{170, 20, {}, 150, 1, 1}, Case{160, 20, {}, 150, 0, 1},
                        Case{0, 0, {}, 150, 0, 0}, Case{-1, 0, {}, 150, -1, -1},
                        // At the change's own time the screen uses it (step 32); the
                        // overlay still counts from 0 at the new step length (4800 / 75).
                        Case{4800, 0, change, 75, 32, 64}, Case{4875, 0, change, 75, 33, 33}}) {
    Conductor::songPosition = c.position;
    Conductor::stepCrochet = c.stepCrochet;
    Conductor::bpmChangeMap = c.changes;
    ClientPrefs::noteOffset = c.noteOffset;
    auto screen = make<MusicBeatState>();
    auto overlay = make<MusicBeatSubstate>();
    screen->updateCurStep();
    overlay->updateCurStep();
    EXPECT_EQ(screen->curStep, c.screenStep) << "position " << c.position;
    EXPECT_EQ(overlay->curStep, c.overlayStep) << "position " << c.position;
  }
  Conductor::bpmChangeMap.clear();
  ClientPrefs::noteOffset = 0;
}

TEST(MusicBeatStepTest, CrossedStepsOfAMoveOfTheClock) {
  struct Case {
    int32_t from, to, first, last;  // last < first: none
  };
  for (const Case& c : {Case{0, 1, 1, 1}, Case{3, 5, 4, 5}, Case{-3, 2, 1, 2}, Case{6, 6, 0, -1},
                        Case{5, 3, 3, 3}, Case{5, 0, 0, -1}, Case{-8, -4, 0, -1}, Case{0, 16, 1, 16},
                        Case{0, 17, 17, 17}, Case{-2147483647 - 1, 5, 5, 5}, Case{2147483647, 3, 3, 3}}) {
    const CrossedSteps run = CrossedSteps::between(c.from, c.to);
    if (c.last < c.first) {
      EXPECT_TRUE(run.empty()) << c.from << " -> " << c.to;
    } else {
      EXPECT_EQ(run.first, c.first) << c.from << " -> " << c.to;
      EXPECT_EQ(run.last, c.last) << c.from << " -> " << c.to;
    }
  }
}

}  // namespace

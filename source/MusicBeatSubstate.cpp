/*
 * Derives the current step and beat from the song position on each update and fires stepHit for
 * the steps crossed since the last one, with beatHit on every fourth.
 */
#include "source/MusicBeatSubstate.h"

#include <cmath>

#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "source/Conductor.h"
#include "source/MusicBeatState.h"

MusicBeatSubstate::MusicBeatSubstate() : FlxSubState(0) {}

MusicBeatSubstate::~MusicBeatSubstate() = default;

void MusicBeatSubstate::update(double elapsed) {
  // A hit handler may drop the last outside reference to this substate; the local one keeps it
  // alive until update returns.
  Ref<FlxState> hold(this);
  const int32_t oldStep = curStep;
  updateCurStep();
  curBeat = beatOfStep(curStep);
  const CrossedSteps run = CrossedSteps::between(oldStep, curStep);
  for (int32_t step = run.first; !run.empty() && step <= run.last; ++step) {
    // Handlers see the step being replayed, not the newest one, so a slow frame skips no beat.
    curStep = step;
    curBeat = beatOfStep(step);
    stepHit();
  }
  FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::updateCurStep() {
  int32_t changeStep = 0;
  double changeTime = 0;
  for (const BpmChangeEvent& change : Conductor::bpmChangeMap) {
    if (Conductor::songPosition > change.songTime) {
      changeStep = change.stepTime;
      changeTime = change.songTime;
    }
  }
  // Counts on from the last tempo change passed. With a change to step 64 at 8000, a stepCrochet
  // of 125 and position 8300, this gives 64 + floor(2.4) = 66.
  curStep = changeStep + toInt32(std::floor((Conductor::songPosition - changeTime) / Conductor::stepCrochet));
}

BT_REFLECT(MusicBeatSubstate, "MusicBeatSubstate") {
  c.ctor<>();
  c.field("lastBeat", &MusicBeatSubstate::lastBeat);
  c.field("lastStep", &MusicBeatSubstate::lastStep);
  c.field("curStep", &MusicBeatSubstate::curStep);
  c.field("curBeat", &MusicBeatSubstate::curBeat);
  c.method("beatHit", &MusicBeatSubstate::beatHit);
  c.method("stepHit", &MusicBeatSubstate::stepHit);
  c.method("updateCurStep", &MusicBeatSubstate::updateCurStep);
}

/*
 * Gives overlays the same step and beat calls as the game screens, sharing `CrossedSteps` and
 * `beatOfStep` with them. Each `update` takes the step from the song clock, replays the crossed
 * steps, then lets the base class update.
 */
#include "source/screens/MusicBeatSubstate.h"

#include "runtime/Reflect.h"
#include "source/core/Conductor.h"
#include "source/input/PlayerSettings.h"
#include "source/screens/MusicBeatState.h"

MusicBeatSubstate::MusicBeatSubstate() : FlxSubState(0) {}

MusicBeatSubstate::~MusicBeatSubstate() = default;

void MusicBeatSubstate::update(double elapsed) {
  // Keeps the overlay alive to the end of the call, even if a handler releases it.
  Ref<FlxState> hold(this);
  const int32_t oldStep = curStep;
  updateCurStep();
  curBeat = beatOfStep(curStep);
  const CrossedSteps run = CrossedSteps::between(oldStep, curStep);
  // An unmoved step, or one at or below 0, gives an empty run: `curStep` is still updated, but no
  // handler is called.
  for (int32_t step = run.first; !run.empty() && step <= run.last; ++step) {
    curStep = step;
    curBeat = beatOfStep(step);
    stepHit();
  }
  FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
  // Replaying steps 7 to 9 calls `beatHit` once, at step 8 with `curBeat` 2.
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::updateCurStep() { curStep = Conductor::stepAt(Conductor::songPosition, false); }

Controls& MusicBeatSubstate::get_controls() const { return PlayerSettings::player1Controls(); }

BT_REFLECT(MusicBeatSubstate, "MusicBeatSubstate") {
  c.scriptable();
  c.ctor<>();
  c.field("lastBeat", &MusicBeatSubstate::lastBeat);
  c.field("lastStep", &MusicBeatSubstate::lastStep);
  c.field("curStep", &MusicBeatSubstate::curStep);
  c.field("curBeat", &MusicBeatSubstate::curBeat);
  c.property("controls", [](MusicBeatSubstate& self) { return Ref<Controls>(&self.get_controls()); });
  c.method("beatHit", &MusicBeatSubstate::beatHit);
  c.method("stepHit", &MusicBeatSubstate::stepHit);
  c.method("updateCurStep", &MusicBeatSubstate::updateCurStep);
}

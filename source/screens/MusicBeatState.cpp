/*
 * Turns the song clock into step and beat calls and routes screen changes through a fade overlay.
 * Each `update` derives the step from `Conductor`, compares it with the step of the update before,
 * and replays the crossed ones through `stepHit` before the base class updates. `switchState` only
 * opens the fade-out and stores a callback; the real switch happens when the fade runs it, and the
 * next screen's `create` opens the fade-in. Two static skip flags bypass these fades for one
 * change.
 */
#include "source/screens/MusicBeatState.h"

#include <algorithm>
#include <climits>

#include "engine/FlxG.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/util/FlxSave.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/input/PlayerSettings.h"
#include "source/screens/CustomFadeTransition.h"

CrossedSteps CrossedSteps::between(int32_t from, int32_t to) {
  CrossedSteps run;
  if (to == from || to <= 0) return run;
  // Widened: steps come from a double and may sit near the int range.
  const int64_t forward = int64_t(to) - int64_t(from);
  run.last = to;
  // From 10 to 13 the run is 11 to 13; from -2 to 2 it is 1 to 2, as the lower bound drops the
  // count-down. From 10 to 40, or back from 13 to 10, it is the new step alone.
  run.first = forward > 0 && forward <= kMaxReplayedSteps ? std::max(from + 1, 1) : to;
  return run;
}

// Integer division rounds toward zero, so a negative step is negated and rounded up instead: -1
// and -4 give beat -1, -5 gives -2. Widening keeps the negation of the smallest int from
// overflowing.
int32_t beatOfStep(int32_t step) { return step >= 0 ? step / 4 : -((-(int64_t(step)) + 3) / 4); }

MusicBeatState::MusicBeatState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : FlxUIState(std::move(transIn), std::move(transOut)) {}

MusicBeatState::~MusicBeatState() = default;

void MusicBeatState::create() {
  // Read before the base `create`, so nothing that runs there can alter this choice.
  const bool skip = FlxTransitionableState::skipNextTransOut;
  Ref<FlxState> hold(this);
  FlxUIState::create();
  if (!destroyed && !skip) openSubState(make<CustomFadeTransition>(kFadeInSeconds, true));
  FlxTransitionableState::skipNextTransOut = false;
}

void MusicBeatState::update(double elapsed) {
  // A step handler may drop the last other reference to this screen; this one keeps the members
  // valid until the method returns.
  Ref<FlxState> hold(this);
  const int32_t oldStep = curStep;
  updateCurStep();
  updateBeat();
  const CrossedSteps run = CrossedSteps::between(oldStep, curStep);
  // `curStep` is rewound to each crossed step, and since the run ends at the newly computed step,
  // it finishes on the right value. A handler that destroys the screen stops the replay.
  for (int32_t step = run.first; !run.empty() && step <= run.last && !destroyed; ++step) {
    curStep = step;
    updateBeat();
    stepHit();
  }
  if (destroyed) return;
  if (FlxG::save && !FlxG::save->data.isNull()) FlxG::save->data.set("fullscreen", Dynamic(FlxG::get_fullscreen()));
  FlxUIState::update(elapsed);
}

void MusicBeatState::stepHit() {
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::updateCurStep() {
  // The change in force is found at the clock's own position; the steps
  // since it are counted with the note offset taken off.
  const BpmChangeEvent change = Conductor::lastChangeAt(Conductor::songPosition, true);
  // Steps before the change plus whole steps since it, summed in 64 bits so that an extreme clock
  // position is clamped rather than wrapped.
  const int64_t step = int64_t(change.stepTime) +
                       Conductor::wholeSteps(Conductor::songPosition - ClientPrefs::noteOffset - change.songTime,
                                             Conductor::stepCrochet);
  curStep = static_cast<int32_t>(std::clamp<int64_t>(step, INT32_MIN, INT32_MAX));
}

void MusicBeatState::switchState(Ref<FlxState> nextState) {
  FlxState* current = FlxG::get_state();
  if (FlxTransitionableState::skipNextTransIn || !current) {
    FlxTransitionableState::skipNextTransIn = false;
    // A restart without the fade makes a new instance too: switching to the
    // screen that runs would keep it as it is.
    if (current && nextState.get() == current)
      FlxG::resetState();
    else
      FlxG::switchState(std::move(nextState));
    return;
  }
  // Constructing the fade-out makes it the owner of `finishCallback`, so an older fade can no
  // longer run or clear the callback stored below.
  current->openSubState(make<CustomFadeTransition>(kFadeOutSeconds, false));
  // A restart makes a new instance of the screen's class; the callback then
  // does not hold the screen it restarts.
  if (nextState.get() == current)
    CustomFadeTransition::finishCallback = [] { FlxG::resetState(); };
  else
    CustomFadeTransition::finishCallback = [next = std::move(nextState)] { FlxG::switchState(next); };
}

// Passing the running screen itself selects the restart branch of `switchState`.
void MusicBeatState::resetState() { switchState(Ref<FlxState>(FlxG::get_state())); }

MusicBeatState* MusicBeatState::getState() { return dynamic_cast<MusicBeatState*>(FlxG::get_state()); }

Controls& MusicBeatState::get_controls() const { return PlayerSettings::player1Controls(); }

BT_REFLECT(MusicBeatState, "MusicBeatState") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> in, out;
    if (a.size() > 0) fromDynamic(a[0], in);
    if (a.size() > 1) fromDynamic(a[1], out);
    return make<MusicBeatState>(in, out);
  });
  c.field("lastBeat", &MusicBeatState::lastBeat);
  c.field("lastStep", &MusicBeatState::lastStep);
  c.field("curStep", &MusicBeatState::curStep);
  c.field("curBeat", &MusicBeatState::curBeat);
  c.property("controls", [](MusicBeatState& self) { return Ref<Controls>(&self.get_controls()); });
  c.method("stepHit", &MusicBeatState::stepHit);
  c.method("beatHit", &MusicBeatState::beatHit);
  c.method("updateCurStep", &MusicBeatState::updateCurStep);
  c.method("updateBeat", &MusicBeatState::updateBeat);
  c.staticMethod("switchState", &MusicBeatState::switchState);
  c.staticMethod("resetState", &MusicBeatState::resetState);
  c.staticMethod("getState", [](Args) -> Dynamic { return Dynamic(Ref<MusicBeatState>(MusicBeatState::getState())); });
}

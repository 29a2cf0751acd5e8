/*
 * Plays a transition when a state is entered and another before it is left, and delays the switch
 * until the second one is over. On entry, create leads to transitionIn, which opens a covered
 * sub-state and uncovers it. On leaving, switchTo answers false and starts transitionToState; when
 * the effect reports its end, finishTransOut sets transOutFinished and runs the stored _onExit,
 * which requests the switch again. The flags _exiting and transOutFinished tie these steps
 * together.
 */
#include "engine/addons/transition/FlxTransitionableState.h"

#include "engine/FlxG.h"
#include "engine/addons/transition/Transition.h"
#include "engine/addons/transition/TransitionData.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

Ref<TransitionData> FlxTransitionableState::defaultTransIn;
Ref<TransitionData> FlxTransitionableState::defaultTransOut;
bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

namespace {

// A record counts as a transition unless its type is the text "none".
bool isTransition(const Ref<TransitionData>& data) { return data && !data->isType("none"); }

}  // namespace

FlxTransitionableState::FlxTransitionableState(Ref<TransitionData> in, Ref<TransitionData> out)
    : FlxState(0), transIn(std::move(in)), transOut(std::move(out)) {
  // Only a null record takes the default, so a record of type "none" keeps a state free of
  // transitions even while a default is set.
  if (!transIn && defaultTransIn) transIn = defaultTransIn;
  if (!transOut && defaultTransOut) transOut = defaultTransOut;
}

FlxTransitionableState::~FlxTransitionableState() = default;

bool FlxTransitionableState::get_hasTransIn() const { return isTransition(transIn); }
bool FlxTransitionableState::get_hasTransOut() const { return isTransition(transOut); }

void FlxTransitionableState::create() {
  FlxState::create();
  transitionIn();
}

bool FlxTransitionableState::switchTo(FlxState* nextState) {
  if (!get_hasTransOut()) return true;
  if (!_exiting) transitionToState(nextState);
  // Read after the call above, because an out-transition that is skipped or has no effect finishes
  // inside it and the switch can then go ahead at once.
  return transOutFinished;
}

Ref<Transition> FlxTransitionableState::createTransition(const Ref<TransitionData>& data) {
  // Transition::createEffect tests the same two names; a new type has to be added in both places,
  // or no sub-state is opened for it.
  if (!data || !(data->isType("fade") || data->isType("tiles"))) return nullptr;
  return make<Transition>(data);
}

void FlxTransitionableState::transitionIn() {
  if (!get_hasTransIn()) return;
  // Tested after the check for a record, so a state without an in-transition leaves the flag set
  // for a later state.
  if (skipNextTransIn) {
    skipNextTransIn = false;
    finishTransIn();
    return;
  }
  Ref<Transition> trans = createTransition(transIn);
  if (!trans) {
    BT_TRACE("transition type \"" + transIn->type.value_or("") + "\" has no effect; none is played");
    return;
  }
  // The screen starts covered and OUT then uncovers it; transitionOut uses the opposite pair,
  // EMPTY and IN.
  trans->setStatus(TransitionStatus::FULL);
  openSubState(trans);
  // The weak reference keeps the callback from holding the state alive; once the state is gone,
  // the callback does nothing.
  Weak<FlxTransitionableState> self(this);
  trans->set_finishCallback([self] {
    if (Ref<FlxTransitionableState> state = self.get()) state->finishTransIn();
  });
  trans->start(TransitionStatus::OUT);
}

void FlxTransitionableState::transitionOut(std::function<void()> onExit) {
  _onExit = std::move(onExit);
  if (!get_hasTransOut()) {
    // With nothing to play, the exit call runs directly and transOutFinished stays as it was;
    // switchTo does not need it in this case.
    if (_onExit) _onExit();
    return;
  }
  Ref<Transition> trans = createTransition(transOut);
  if (!trans) {
    BT_TRACE("transition type \"" + transOut->type.value_or("") + "\" has no effect; none is played");
    finishTransOut();
    return;
  }
  trans->setStatus(TransitionStatus::EMPTY);
  openSubState(trans);
  Weak<FlxTransitionableState> self(this);
  trans->set_finishCallback([self] {
    if (Ref<FlxTransitionableState> state = self.get()) state->finishTransOut();
  });
  trans->start(TransitionStatus::IN);
}

void FlxTransitionableState::transitionToState(FlxState* nextState) {
  // Set before transitionOut, which may finish at once and request the switch from inside this
  // call; a nested switchTo must not start a second transition.
  _exiting = true;
  // The callback shares this reference, which keeps the target state alive while the transition
  // plays.
  Ref<FlxState> target(nextState);
  transitionOut([target] { FlxG::switchState(target); });
  // Tested after the transition has been opened, so the effect is started but not waited for. The
  // flag is static and is cleared before finishTransOut, since that call may already switch
  // states.
  if (skipNextTransOut) {
    skipNextTransOut = false;
    finishTransOut();
  }
}

void FlxTransitionableState::finishTransIn() { closeSubState(); }

void FlxTransitionableState::finishTransOut() {
  // Must come before the exit call: a switchTo reached from there would otherwise still refuse the
  // switch.
  transOutFinished = true;
  // When leaving, the sub-state stays open so that the old screen is not uncovered again before
  // the switch.
  if (!_exiting) closeSubState();
  // A copy: the call may switch states and so reach `destroy`.
  if (std::function<void()> onExit = _onExit) onExit();
}

void FlxTransitionableState::destroy() {
  FlxState::destroy();
  transIn = nullptr;
  transOut = nullptr;
  // Also releases the target state that the callback holds.
  _onExit = nullptr;
}

BT_REFLECT(FlxTransitionableState, "engine.addons.transition.FlxTransitionableState") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> in, out;
    if (a.size() > 0) fromDynamic(a[0], in);
    if (a.size() > 1) fromDynamic(a[1], out);
    return make<FlxTransitionableState>(in, out);
  });
  c.staticField("defaultTransIn", &FlxTransitionableState::defaultTransIn);
  c.staticField("defaultTransOut", &FlxTransitionableState::defaultTransOut);
  c.staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn);
  c.staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
  c.field("transIn", &FlxTransitionableState::transIn);
  c.field("transOut", &FlxTransitionableState::transOut);
  c.field("transOutFinished", &FlxTransitionableState::transOutFinished);
  c.field("_exiting", &FlxTransitionableState::_exiting);
  c.field("_onExit", &FlxTransitionableState::_onExit);
  c.property("hasTransIn", &FlxTransitionableState::get_hasTransIn);
  c.property("hasTransOut", &FlxTransitionableState::get_hasTransOut);
  c.method("transitionIn", &FlxTransitionableState::transitionIn);
  c.method("transitionOut", [](FlxTransitionableState& s, Args a) -> Dynamic {
    std::function<void()> fn;
    if (!a.empty()) fromDynamic(a[0], fn);
    s.transitionOut(fn);
    return Dynamic();
  });
  c.method("transitionToState", &FlxTransitionableState::transitionToState);
  c.method("createTransition", &FlxTransitionableState::createTransition);
  c.method("finishTransIn", &FlxTransitionableState::finishTransIn);
  c.method("finishTransOut", &FlxTransitionableState::finishTransOut);
}

/*
 * Runs a screen together with at most one sub-state directly open over it. Opening and closing
 * only record a request; tryUpdate updates this state, applies the request through resetSubState,
 * then updates whatever sub-state is now open. That sub-state goes through the same tryUpdate, so
 * a chain of them advances from the bottom up, and draw follows the same order. The background
 * colour lives in the cameras, not in the state.
 */
#include "engine/FlxState.h"

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSubState.h"
#include "engine/system/frontEnds/InputFrontEnd.h"
#include "runtime/Reflect.h"

FlxState::FlxState(int32_t maxSize) : FlxTypedGroup<FlxBasic>(maxSize) {}
FlxState::~FlxState() = default;

void FlxState::create() {}

void FlxState::openSubState(Ref<FlxSubState> sub) {
  _requestSubStateReset = true;
  _requestedSubState = std::move(sub);
}

// Leaves _requestedSubState alone: when it is null the reset ends with no sub-state, but one
// requested earlier in the same step still opens.
void FlxState::closeSubState() { _requestSubStateReset = true; }

bool FlxState::switchTo(FlxState*) { return true; }
void FlxState::onFocusLost() {}
void FlxState::onFocus() {}
void FlxState::onResize(int32_t, int32_t) {}

uint32_t FlxState::get_bgColor() const {
  return FlxG::camera ? FlxG::camera->bgColor : 0xff000000u;
}

uint32_t FlxState::set_bgColor(uint32_t color) {
  if (FlxCamera::_defaultCameras)
    for (const Ref<FlxCamera>& c : *FlxCamera::_defaultCameras)
      if (c) c->bgColor = color;
  // Set apart from the list, which may not hold this camera; get_bgColor reads from here.
  if (FlxG::camera) FlxG::camera->bgColor = color;
  return color;
}

FlxState::SubStateSignal* FlxState::get_subStateOpened() {
  if (!_subStateOpened) _subStateOpened = make<SubStateSignal>();
  return _subStateOpened.get();
}

FlxState::SubStateSignal* FlxState::get_subStateClosed() {
  if (!_subStateClosed) _subStateClosed = make<SubStateSignal>();
  return _subStateClosed.get();
}

void FlxState::tryUpdate(double elapsed) {
  if (persistentUpdate || !subState) update(elapsed);
  if (_requestSubStateReset) {
    // Cleared before the reset, so a request made in the new sub-state's create or openCallback
    // survives until the next tryUpdate.
    _requestSubStateReset = false;
    resetSubState();
  }
  // Held for the call: the sub-state may be closed while it updates.
  if (Ref<FlxSubState> open = subState) open->tryUpdate(elapsed);
}

void FlxState::resetSubState() {
  if (Ref<FlxSubState> old = subState) {
    // Must run before destroy, which clears closeCallback.
    if (old->closeCallback) old->closeCallback();
    if (_subStateClosed) _subStateClosed->dispatch(old.get());
    if (destroySubStates) old->destroy();
  }
  subState = _requestedSubState;
  _requestedSubState = nullptr;
  if (Ref<FlxSubState> opened = subState) {
    // A screen that stops updating under the new sub-state lets go of
    // every input it held.
    if (!persistentUpdate && FlxG::inputs) FlxG::inputs->onStateSwitch();
    opened->_parentState = this;
    // With destroySubStates false, a sub-state can be opened again; its second opening skips
    // create but still runs openCallback.
    if (!opened->_created) {
      opened->_created = true;
      opened->create();
    }
    if (opened->openCallback) opened->openCallback();
    if (_subStateOpened) _subStateOpened->dispatch(opened.get());
  }
}

void FlxState::draw() {
  if (persistentDraw || !subState) FlxTypedGroup<FlxBasic>::draw();
  if (Ref<FlxSubState> open = subState) open->draw();
}

void FlxState::destroy() {
  if (_subStateOpened) _subStateOpened->destroy();
  if (_subStateClosed) _subStateClosed->destroy();
  if (Ref<FlxSubState> open = subState) {
    // Detached first, so a close() call during its destruction finds it is no longer the parent's
    // sub-state and requests nothing.
    subState = nullptr;
    open->destroy();
  }
  _requestedSubState = nullptr;
  FlxTypedGroup<FlxBasic>::destroy();
}

BT_REFLECT(FlxState, "engine.FlxState") {
  c.scriptable();
  c.ctor<int32_t>();
  c.field("persistentUpdate", &FlxState::persistentUpdate);
  c.field("persistentDraw", &FlxState::persistentDraw);
  c.field("destroySubStates", &FlxState::destroySubStates);
  // Scripts see the colour as a signed number with the same bits: 0xff000000 reads as -16777216
  // and converts back unchanged.
  c.property("bgColor", [](FlxState& s) { return static_cast<int32_t>(s.get_bgColor()); },
             [](FlxState& s, int32_t v) { s.set_bgColor(static_cast<uint32_t>(v)); });
  c.field("subState", &FlxState::subState);
  c.field("_requestedSubState", &FlxState::_requestedSubState);
  c.field("_requestSubStateReset", &FlxState::_requestSubStateReset);
  c.method("create", &FlxState::create);
  c.method("openSubState", &FlxState::openSubState);
  c.method("closeSubState", &FlxState::closeSubState);
  c.method("resetSubState", &FlxState::resetSubState);
  c.method("tryUpdate", &FlxState::tryUpdate);
}

/*
 * Wraps one transition effect in a sub-state. The constructor picks the effect from the record's
 * type and adds it as a member, and the status commands and the finish callback are then passed
 * straight through to it. Without an effect, each of these calls does nothing or returns an empty
 * callback.
 */
#include "engine/addons/transition/Transition.h"

#include "engine/addons/transition/TransitionData.h"
#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

Transition::Transition(Ref<TransitionData> data) : FlxSubState(0) {
  _effect = createEffect(data);
  if (_effect) {
    // A scroll factor of zero keeps the effect in place on the screen when the camera scrolls.
    _effect->scrollFactor->set(0, 0);
    add(_effect);
  }
}

Transition::~Transition() = default;

Ref<TransitionEffect> Transition::createEffect(const Ref<TransitionData>& data) {
  if (!data) return nullptr;
  if (data->isType("fade")) return make<TransitionFade>(data);
  if (data->isType("tiles")) return make<TransitionTiles>(data);
  return nullptr;
}

void Transition::setStatus(int32_t status) {
  if (_effect) _effect->setStatus(status);
}

void Transition::start(int32_t status) {
  if (_effect) _effect->start(status);
}

std::function<void()> Transition::get_finishCallback() const {
  // Empty again once the effect has reported its end, because onFinish takes the callback out
  // before calling it.
  return _effect ? _effect->finishCallback : nullptr;
}

std::function<void()> Transition::set_finishCallback(std::function<void()> callback) {
  if (!_effect) return nullptr;
  _effect->finishCallback = std::move(callback);
  return _effect->finishCallback;
}

void Transition::update(double elapsed) {
  // The effect is a member: the sub-state's update advances it, once a frame.
  FlxSubState::update(elapsed);
}

void Transition::destroy() {
  FlxSubState::destroy();
  // The local reference holds the effect until both calls below are done. The callback is cleared
  // first, so tearing down the sub-state does not report a finished transition to the parent
  // state.
  if (Ref<TransitionEffect> effect = std::move(_effect)) {
    effect->finishCallback = nullptr;
    effect->destroy();
  }
}

BT_REFLECT(Transition, "engine.addons.transition.Transition") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> data;
    // Without an argument the record stays null, which builds a sub-state with no effect.
    if (!a.empty()) fromDynamic(a[0], data);
    return make<Transition>(data);
  });
  c.field("_effect", &Transition::_effect);
  c.property("finishCallback", &Transition::get_finishCallback, &Transition::set_finishCallback);
  c.method("createEffect", &Transition::createEffect);
  c.method("setStatus", &Transition::setStatus);
  c.method("start", &Transition::start);
}

#include "engine/addons/transition/TransitionEffect.h"

#include "engine/addons/transition/TransitionData.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Reflect.h"

TransitionEffect::TransitionEffect(Ref<TransitionData> data) : FlxSpriteGroup(0, 0, 0), _data(std::move(data)) {}

TransitionEffect::~TransitionEffect() {
  if (_finishTimer) _finishTimer->cancel();
}

void TransitionEffect::start(int32_t status) {
  _started = true;
  _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

void TransitionEffect::setStatus(int32_t) {}

void TransitionEffect::delayThenFinish() {
  // One timer per effect, taken out of its manager's list (which a state
  // switch may have cleared behind its back) and started again for a later
  // run; a new one when the global manager is no longer the timer's.
  if (_finishTimer && _finishTimer->manager.get() == FlxTimer::globalManager.get())
    _finishTimer->cancel();
  else
    _finishTimer = make<FlxTimer>();
  // The timer never outlives the effect's hold on it (destroy and the
  // destructor cancel it), so the callback may name the effect directly.
  _finishTimer->start(_finalDelayTime, [this](FlxTimer* t) { onFinish(t); }, 1);
}

void TransitionEffect::onFinish(FlxTimer*) {
  finished = true;
  if (finishCallback) {
    std::function<void()> callback = std::move(finishCallback);
    finishCallback = nullptr;
    callback();
  }
}

void TransitionEffect::destroy() {
  // A report still waiting on the timer manager would reach a dead effect.
  if (Ref<FlxTimer> timer = std::move(_finishTimer)) timer->cancel();
  FlxSpriteGroup::destroy();
  finishCallback = nullptr;
}

BT_REFLECT(TransitionStatus, "engine.addons.transition.TransitionStatus") {
  c.scriptable();
  c.staticProperty("IN", [] { return TransitionStatus::IN; });
  c.staticProperty("OUT", [] { return TransitionStatus::OUT; });
  c.staticProperty("EMPTY", [] { return TransitionStatus::EMPTY; });
  c.staticProperty("FULL", [] { return TransitionStatus::FULL; });
  c.staticProperty("UNSET", [] { return TransitionStatus::UNSET; });
}

BT_REFLECT(TransitionEffect, "engine.addons.transition.TransitionEffect") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<TransitionData> data;
    if (!a.empty()) fromDynamic(a[0], data);
    return make<TransitionEffect>(data);
  });
  c.field("finishCallback", &TransitionEffect::finishCallback);
  c.field("finished", &TransitionEffect::finished);
  c.field("_started", &TransitionEffect::_started);
  c.field("_endStatus", &TransitionEffect::_endStatus);
  c.field("_finalDelayTime", &TransitionEffect::_finalDelayTime);
  c.field("_data", &TransitionEffect::_data);
  c.method("start", &TransitionEffect::start);
  c.method("setStatus", &TransitionEffect::setStatus);
  c.method("delayThenFinish", &TransitionEffect::delayThenFinish);
  c.method("onFinish", [](TransitionEffect& e, Args) -> Dynamic {
    e.onFinish(nullptr);
    return Dynamic();
  });
  c.method("destroy", &TransitionEffect::destroy);
}

/*
 * Derives a number from the base class's `scale` on each update and passes it to an optional
 * callback, which destroy() drops together with whatever it captured.
 */
#include "engine/tweens/misc/NumTween.h"

#include "runtime/Reflect.h"

NumTween::NumTween(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

NumTween* NumTween::tween(double from, double to, double duration, std::function<void(double)> tweenFunction) {
  value = from;
  _start = from;
  _range = to - from;
  this->duration = duration;
  _tweenFunction = std::move(tweenFunction);
  start();
  return this;
}

void NumTween::update(double elapsed) {
  FlxTween::update(elapsed);
  value = _start + _range * scale;
  // Empty after destroy(), so a tween destroyed during the base update above does not call it.
  if (_tweenFunction) callHeld(_tweenFunction, value);
}

void NumTween::destroy() {
  FlxTween::destroy();
  _tweenFunction = nullptr;
}

BT_REFLECT(NumTween, "engine.tweens.misc.NumTween") {
  c.scriptable();
  c.field("value", &NumTween::value);
  c.field("_start", &NumTween::_start);
  c.field("_range", &NumTween::_range);
}

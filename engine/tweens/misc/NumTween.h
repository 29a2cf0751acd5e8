#pragma once
// A tween of a plain number: `value` runs from one number to another and is
// handed to a callback on every update (delays included, when it still
// holds the start value).
//
//   FlxTween::num(0, 1, 0.5, {}, [sprite](double v) { sprite->set_alpha(v); });

#include <functional>

#include "engine/tweens/FlxTween.h"

class NumTween : public FlxTween {
  BT_CLASS(NumTween, FlxTween)

 public:
  NumTween(const TweenOptions& options, FlxTweenManager* manager);

  double value = 0;
  std::function<void(double)> _tweenFunction;
  double _start = 0;
  double _range = 0;

  // Sets the run from `from` to `to` over `duration` seconds and starts it.
  NumTween* tween(double from, double to, double duration, std::function<void(double)> tweenFunction);
  void update(double elapsed) override;
  void destroy() override;
};

#pragma once
// A tween of an angle in degrees: `angle` runs from one angle to another
// (not wrapped, no shortest way round: 350 to 10 runs down through 340
// degrees) and, when the tween has a sprite, the sprite's `angle` is set on
// every update to `angle` modulo 360, the remainder keeping its sign.
//
//   FlxTween::angle(sprite, 0, 90, 0.5);

#include "engine/tweens/FlxTween.h"

class FlxSprite;

class AngleTween : public FlxTween {
  BT_CLASS(AngleTween, FlxTween)

 public:
  AngleTween(const TweenOptions& options, FlxTweenManager* manager);

  double angle = 0;
  Ref<FlxSprite> sprite;
  double _start = 0;
  double _range = 0;

  // Sets the run from `fromAngle` to `toAngle` over `duration` seconds, sets
  // the sprite (when given) to the start angle at once, and starts the run.
  AngleTween* tween(double fromAngle, double toAngle, double duration, FlxSprite* sprite = nullptr);
  void update(double elapsed) override;
  // Matches its sprite with no field or with "angle".
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  void destroy() override;
};

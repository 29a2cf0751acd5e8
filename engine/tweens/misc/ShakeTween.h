#pragma once
// Shakes a sprite for the length of a tween: every update (the start delay
// and the last update of a run included) moves the sprite's drawing offset
// to a random place within `intensity` × its width and height of the offset
// it had when the shake was set up, on the chosen axes. The position is
// never touched. Destroying the tween (which ending a one-shot shake,
// cancelling it or clearing its manager all do) puts the offset back.

#include "engine/tweens/FlxTween.h"
#include "engine/util/FlxAxes.h"

class FlxPoint;
class FlxSprite;

class ShakeTween : public FlxTween {
  BT_CLASS(ShakeTween, FlxTween)

 public:
  ShakeTween(const TweenOptions& options, FlxTweenManager* manager);
  ~ShakeTween() override;

  // The reach, as a fraction of the sprite's width and height.
  double intensity = 0;
  // X, Y or XY; any other value shakes neither offset.
  FlxAxes axes = FlxAxes::XY;
  Ref<FlxSprite> sprite;
  // The offset at set-up (a point of its own, not from the pool).
  Ref<FlxPoint> initialOffset;

  // Shakes `sprite` (raises an Error for null) and starts the run.
  ShakeTween* tween(FlxSprite* sprite, double intensity = 0.05, double duration = 1, FlxAxes axes = FlxAxes::XY);
  void update(double elapsed) override;
  // The sprite with no field or "shake".
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  // Puts the offset back when it moved by more than 1e-7 on either axis.
  void destroy() override;
};

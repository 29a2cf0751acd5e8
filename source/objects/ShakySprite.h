#pragma once
// A sprite that trembles around a rest position: each update places it at
// the rest position plus a uniform random displacement whose largest size
// eases towards the set shake amounts. Nothing else of the sprite update
// runs (no animation, no motion). Tweens and scripts reach the amounts by
// name.

#include "engine/FlxSprite.h"

class ShakySprite : public FlxSprite {
  BT_CLASS(ShakySprite, FlxSprite)

 public:
  explicit ShakySprite(double x = 0, double y = 0);
  ~ShakySprite() override;

  double targetX = 0;    // rest position
  double targetY = 0;
  double shakeX = 0;     // kept for scripts; the sprite itself does not read them
  double shakeY = 0;
  double shakeXAmt = 0;  // set largest displacement either way
  double shakeYAmt = 0;
  double lerpedX = 0;    // the amounts in effect, easing towards the set ones
  double lerpedY = 0;

  // Moves only the rest position; the sprite follows at its next update.
  void setPosition(double x = 0, double y = 0) override;
  void setShake(double x = 0, double y = 0);
  void setXShake(double x = 0);
  void setYShake(double y = 0);
  void update(double elapsed) override;
};

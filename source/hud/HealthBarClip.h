#pragma once
// The clip both platform-look health bars put on their fill image: the
// share of the image that shows. One rectangle, changed only when the shown
// share or the picture's size changes, so a warm frame allocates nothing.

#include "runtime/Object.h"

class FlxRect;
class FlxSprite;

class HealthBarClip {
 public:
  // The side of the image that stays while the share falls.
  enum class Keep { Left, Right };

  HealthBarClip();
  ~HealthBarClip();

  // Shows `share` of `fill`'s frame width from the kept side; the share is
  // read clamped to 0..1, a share that is not a number as 0.
  void show(FlxSprite& fill, double share, Keep side);
  // Lets the rectangle go (the bar's `destroy`).
  void release();

 private:
  Ref<FlxRect> rect_;
  // The share and the picture's frame size the rectangle was made for.
  double shown_ = -1;
  double shownWidth_ = -1, shownHeight_ = -1;
};

#pragma once
// The platform stage's second song-progress bar: two stacked images at the
// bottom centre, the upper one cut from the right so its visible width
// follows the share of the song still to play (`percent`, set by the song
// screen each frame), eased rather than jumping, with a caption centred on
// the bar. The song screen makes one only on the "plazmo" stage.

#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxRect.h"

class NewTimer : public FlxTypedGroup<FlxBasic> {
  BT_CLASS(NewTimer, FlxTypedGroupBase)

 public:
  static constexpr const char* kCaption = "pick the drawing made by the original creator";

  NewTimer();
  ~NewTimer() override;

  // The fill asked for, 0 (empty) to 1 (full); clamped when used.
  double percent = 1;
  Ref<FlxSprite> overlay;
  Ref<FlxSprite> underlay;
  // The fill shown, easing towards `percent`.
  double lerpVal = 1;

  void update(double elapsed) override;

 private:
  Ref<FlxRect> clip_;
};

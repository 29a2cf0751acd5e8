#pragma once
// A button whose label is any sprite (an icon, a picture), placed one pixel
// left of and four below the button's corner, one more down while pressed.

#include "engine/ui/FlxTypedButton.h"

class FlxSpriteButton : public FlxTypedButton {
  BT_CLASS(FlxSpriteButton, FlxTypedButton)

 public:
  // The label keeps its own alpha until the button's status or alpha next
  // changes; a null label leaves the button without one.
  explicit FlxSpriteButton(double x = 0, double y = 0, Ref<FlxSprite> label = nullptr, Callback onClick = nullptr);
};

#pragma once
// The skinned button whose label is any sprite (an icon, a picture, or a
// sprite group holding an icon and a text). A grouped label is centred
// member by member before the button centres the group.

#include "engine/addons/ui/FlxUITypedButton.h"

class FlxUISpriteButton : public FlxUITypedButton {
  BT_CLASS(FlxUISpriteButton, FlxUITypedButton)

 public:
  // Every label colour is opaque white; `label` (when given) is placed on
  // the button.
  explicit FlxUISpriteButton(double x = 0, double y = 0, Ref<FlxSprite> label = nullptr, Callback onClick = nullptr);

  void resize(double width, double height) override;
  void autoCenterLabel() override;
};

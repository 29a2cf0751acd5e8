#pragma once
// A button whose label is any sprite (an icon, a picture), placed one pixel
// left of and four below the button's corner, one more down while pressed.

#include <optional>
#include <string>

#include "engine/ui/FlxTypedButton.h"

class FlxSpriteButton : public FlxTypedButton {
  BT_CLASS(FlxSpriteButton, FlxTypedButton)

 public:
  // The label keeps its own alpha until the button's status or alpha next
  // changes; a null label leaves the button without one.
  explicit FlxSpriteButton(double x = 0, double y = 0, Ref<FlxSprite> label = nullptr, Callback onClick = nullptr);

  // Renders the caption once, as wide as the button's frame, into a plain
  // sprite that becomes (or replaces the picture of) the label; later
  // caption changes need another call. No text: nothing changes. A null
  // alignment means "center".
  FlxSpriteButton* createTextLabel(const std::optional<std::string>& text,
                                   const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                                   uint32_t color = 0x333333,
                                   const std::optional<std::string>& alignment = std::string("center"));
};

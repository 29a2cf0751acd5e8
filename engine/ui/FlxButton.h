#pragma once
// The button with a text caption: a typed button whose label is a text
// sprite, made from the caption (size 8, colour 0x333333, centred, 80
// pixels wide, then as wide as the button whenever its frames change),
// three pixels below the button's corner, four while pressed. Also the home
// of the status constants every button uses.

#include <optional>
#include <string>

#include "engine/ui/FlxTypedButton.h"

class FlxText;

class FlxButton : public FlxTypedButton {
  BT_CLASS(FlxButton, FlxTypedButton)

 public:
  static constexpr int32_t NORMAL = FlxTypedButton::NORMAL;
  static constexpr int32_t HIGHLIGHT = FlxTypedButton::HIGHLIGHT;
  static constexpr int32_t PRESSED = FlxTypedButton::PRESSED;

  // A button at (x, y); without a caption it has no label until `text` is
  // first set.
  explicit FlxButton(double x = 0, double y = 0, const std::optional<std::string>& text = std::nullopt,
                     Callback onClick = nullptr);

  // The label as the text sprite it is (null without one).
  FlxText* get_textLabel() const;
  // Makes the text label (nothing for no text).
  void initLabel(const std::optional<std::string>& text);
  std::optional<std::string> get_text() const;
  // Without a label, makes one; with one, changes only its caption.
  std::optional<std::string> set_text(const std::optional<std::string>& text);
  // The caption follows the button's new width.
  void resetHelpers() override;
};

#pragma once
// A label look for check boxes and radios: `checkColor` tints the whole check
// box first, then the label style parts restyle its label text, so a
// present `color` overrides the label's tint.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/ButtonLabelStyle.h"

class FlxUICheckBox;

class CheckStyle : public ButtonLabelStyle {
  BT_CLASS(CheckStyle, ButtonLabelStyle)

 public:
  explicit CheckStyle(std::optional<uint32_t> checkColor = std::nullopt, Ref<FontDef> font = nullptr,
                      std::optional<std::string> align = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                      Ref<BorderDef> border = nullptr)
      : ButtonLabelStyle(std::move(font), std::move(align), color, std::move(border)), checkColor(checkColor) {}

  std::optional<uint32_t> checkColor;

  void applyToCheck(FlxUICheckBox* check) const;
};

#pragma once
// A label look: each part that is present is put on a text, in the order
// font, border, colour, alignment; absent parts leave the text as it is.
// The record holds its font and border definitions by reference and never
// destroys them.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FontDef.h"

class FlxText;

class ButtonLabelStyle : public Object {
  BT_CLASS(ButtonLabelStyle, Object)

 public:
  // Note the order of the arguments, which differs from the fields'.
  explicit ButtonLabelStyle(Ref<FontDef> font = nullptr, std::optional<std::string> align = std::nullopt,
                            std::optional<uint32_t> color = std::nullopt, Ref<BorderDef> border = nullptr)
      : font(std::move(font)), border(std::move(border)), color(color), align(std::move(align)) {}

  Ref<FontDef> font;
  Ref<BorderDef> border;
  std::optional<uint32_t> color;
  std::optional<std::string> align;

  void apply(FlxText* text) const;
};

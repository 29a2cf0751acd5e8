#pragma once
// Formats for parts of a text sprite's text: a colour, bold, italic, leading
// and a border colour of their own (`FlxTextFormat`), a format attached to a
// range of characters (`FlxTextFormatRange`), and a format tied to the
// marker string that encloses its parts in markup
// (`FlxTextFormatMarkerPair`).
//
// Formats are shared, never copied: a text keeps the very objects it was
// given, so changing one shows at the text's next regeneration.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/FlxRange.h"
#include "platform/TextFormat.h"
#include "runtime/ReflectDecl.h"

class FlxTextFormat : public Object {
  BT_CLASS(FlxTextFormat, Object)

 public:
  // Every argument may be left out; what is left out stays unset in
  // `format` (the border colour becomes 0, transparent black).
  explicit FlxTextFormat(std::optional<uint32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                         std::optional<bool> italic = std::nullopt,
                         std::optional<uint32_t> borderColor = std::nullopt);

  // Line spacing; written through `set_leading`, which also puts it into
  // `format` (what the text field sees).
  int32_t get_leading() const { return leading_; }
  // Colour of this part of the text in the border passes (red, green and
  // blue only).
  uint32_t borderColor = 0;
  // Colour, bold, italic and leading of the part; font and size stay unset.
  Ref<platform::TextFormat> format;

  int32_t set_leading(int32_t value);

 private:
  // Written by set_leading, which also puts it into the platform format,
  // and by the plain by-name store.
  int32_t leading_ = 0;
};

// Characters from `range.start` up to, not including, `range.end`, counted
// in characters (a character outside the 16-bit plane counts once); −1 has
// the platform's meanings (see FlxText::applyFormats).
class FlxTextFormatRange : public Object {
  BT_CLASS(FlxTextFormatRange, Object)

 public:
  FlxTextFormatRange(Ref<FlxTextFormat> format, int32_t start, int32_t end);

  Ref<FlxRange<int32_t>> range;
  Ref<FlxTextFormat> format;
};

class FlxTextFormatMarkerPair : public Object {
  BT_CLASS(FlxTextFormatMarkerPair, Object)

 public:
  FlxTextFormatMarkerPair(Ref<FlxTextFormat> format, std::optional<std::string> marker)
      : format(std::move(format)), marker(std::move(marker)) {}

  Ref<FlxTextFormat> format;
  std::optional<std::string> marker;
};

/*
 * Translates paragraph alignment between text names and the platform enum, for C++ and for
 * scripts, falling back to left in both directions instead of failing, so a start alignment
 * becomes "left" and comes back as LEFT.
 */
#include "engine/text/FlxTextAlign.h"

#include "runtime/Reflect.h"

using platform::TextFormatAlign;

std::string FlxTextAlign::fromOpenFL(std::optional<TextFormatAlign> alignment) {
  if (alignment) {
    switch (*alignment) {
      case TextFormatAlign::CENTER: return CENTER;
      case TextFormatAlign::JUSTIFY: return JUSTIFY;
      case TextFormatAlign::RIGHT: return RIGHT;
      default: break;
    }
  }
  return LEFT;
}

TextFormatAlign FlxTextAlign::toOpenFL(const std::optional<std::string>& alignment) {
  if (!alignment) return TextFormatAlign::LEFT;
  // The match is exact and case-sensitive: "Center" falls through to LEFT.
  if (*alignment == CENTER) return TextFormatAlign::CENTER;
  if (*alignment == JUSTIFY) return TextFormatAlign::JUSTIFY;
  if (*alignment == RIGHT) return TextFormatAlign::RIGHT;
  return TextFormatAlign::LEFT;
}

BT_REFLECT(FlxTextAlign, "engine.text.FlxTextAlign") {
  c.scriptable();
  c.staticProperty("LEFT", [] { return std::string(FlxTextAlign::LEFT); });
  c.staticProperty("CENTER", [] { return std::string(FlxTextAlign::CENTER); });
  c.staticProperty("RIGHT", [] { return std::string(FlxTextAlign::RIGHT); });
  c.staticProperty("JUSTIFY", [] { return std::string(FlxTextAlign::JUSTIFY); });
  c.staticMethod("fromOpenFL", [](Args a) -> Dynamic {
    // A platform alignment is its number; anything else counts as none.
    std::optional<TextFormatAlign> align;
    if (!a.empty() && a[0].isNumber()) align = platform::textFormatAlignFromInt(a[0].asInt());
    return Dynamic(FlxTextAlign::fromOpenFL(align));
  });
  c.staticMethod("toOpenFL", [](Args a) -> Dynamic {
    std::optional<std::string> name;
    // A missing or non-string argument leaves the name unset, which yields the number of LEFT
    // rather than an error.
    if (!a.empty() && a[0].isString()) name = a[0].asString();
    // Scripts get the enum's number, the form the fromOpenFL entry accepts.
    return Dynamic(static_cast<int32_t>(FlxTextAlign::toOpenFL(name)));
  });
}

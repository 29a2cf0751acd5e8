#pragma once
// Paragraph alignment of a text as a text value ("left", "center", "right",
// "justify"), and its conversion to and from the platform's text-format
// alignment. Reachable by name as "engine.text.FlxTextAlign".

#include <optional>
#include <string>

#include "platform/TextFormatAlign.h"
#include "runtime/ReflectDecl.h"

class FlxTextAlign {
  BT_INTERFACE(FlxTextAlign)

 public:
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";

  FlxTextAlign() = delete;

  // Centre, justify and right give their names; every other alignment
  // (left, start, end, none) gives "left".
  static std::string fromOpenFL(std::optional<platform::TextFormatAlign> alignment);
  // The exact names "center", "justify", "left", "right"; any other text,
  // and none, gives left.
  static platform::TextFormatAlign toOpenFL(const std::optional<std::string>& alignment);
};

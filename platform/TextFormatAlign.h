#pragma once
// Paragraph alignment of a text format. The numbers are fixed: callers
// convert to and from them (0 center, 1 end, 2 justify, 3 left, 4 right,
// 5 start). "start" and "end" lay out as left and right.

#include <optional>
#include <string_view>

namespace platform {

enum class TextFormatAlign : int { CENTER = 0, END = 1, JUSTIFY = 2, LEFT = 3, RIGHT = 4, START = 5 };

// "center", "end", "justify", "left", "right", "start".
std::string_view textFormatAlignName(TextFormatAlign a);
// The alignment of one of those exact names; nothing for any other text.
std::optional<TextFormatAlign> textFormatAlignFromName(std::string_view name);
// The alignment of a number 0..5; nothing for any other.
std::optional<TextFormatAlign> textFormatAlignFromInt(int value);

}  // namespace platform

#pragma once
// How a text field sizes itself to its text: not at all, or keeping its
// left edge, centre or right edge in place.

#include <optional>
#include <string_view>

namespace platform {

enum class TextFieldAutoSize { CENTER, LEFT, NONE, RIGHT };

// "center", "left", "none", "right".
std::string_view textFieldAutoSizeName(TextFieldAutoSize a);
std::optional<TextFieldAutoSize> textFieldAutoSizeFromName(std::string_view name);

}  // namespace platform

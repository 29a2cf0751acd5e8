#pragma once
// Whether the user may edit a text field ("input") or only code ("dynamic").

#include <optional>
#include <string_view>

namespace platform {

enum class TextFieldType { DYNAMIC, INPUT };

std::string_view textFieldTypeName(TextFieldType t);
std::optional<TextFieldType> textFieldTypeFromName(std::string_view name);

}  // namespace platform

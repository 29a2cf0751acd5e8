#pragma once
// How a drawn source combines with what is under it. The text forms are
// lower case ("normal", "add", ...).

#include <optional>
#include <string_view>

namespace platform {

enum class BlendMode {
  NORMAL,
  ADD,
  ALPHA,
  DARKEN,
  DIFFERENCE,
  ERASE,
  HARDLIGHT,
  INVERT,
  LAYER,
  LIGHTEN,
  MULTIPLY,
  OVERLAY,
  SCREEN,
  SHADER,
  SUBTRACT,
};

// "normal", "add", ... for each mode.
std::string_view blendModeName(BlendMode mode);
// The mode of an exact lower-case name; nothing for any other text.
std::optional<BlendMode> blendModeFromName(std::string_view name);

}  // namespace platform

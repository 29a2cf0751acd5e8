#pragma once
// How a symbol instance follows time: a "graphic" shows its parent's frame
// (offset by its first frame), a "movieclip" advances on its own when the
// clip steps, a "button" does neither.

#include <optional>
#include <string>
#include <string_view>

class SymbolType {
 public:
  static constexpr std::string_view GRAPHIC = "graphic";
  static constexpr std::string_view MOVIE_CLIP = "movieclip";
  static constexpr std::string_view BUTTON = "button";

  // Exactly one of the three texts (case-sensitive); none is not valid.
  static bool isValid(const std::optional<std::string>& value);
};

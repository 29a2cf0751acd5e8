#pragma once
// How a symbol instance's frame numbers behave: "loop" wraps them around the
// timeline, "playonce" clamps them to its first and last frame,
// "singleframe" keeps the frame when stepping (a graphic instance shows its
// first frame).

#include <optional>
#include <string>
#include <string_view>

class LoopMode {
 public:
  static constexpr std::string_view LOOP = "loop";
  static constexpr std::string_view PLAY_ONCE = "playonce";
  static constexpr std::string_view SINGLE_FRAME = "singleframe";

  // Exactly one of the three texts (case-sensitive); none is not valid.
  static bool isValid(const std::optional<std::string>& value);
};

#pragma once
// The desktop's clipboard, as text. Reading and writing need the video
// subsystem (the window's); before it is up the clipboard reads as empty
// and a write is refused.

#include <string>

namespace platform {

class Clipboard {
 public:
  // Longest text read from the clipboard: a paste of more is cut here, so
  // another program's huge copy cannot take the game's memory.
  static constexpr size_t kMaxTextBytes = 1 << 20;

  // The clipboard's text; empty when it holds none (or no text).
  static std::string text();
  // Puts `s` on the clipboard; false when the desktop refused it.
  static bool setText(const std::string& s);
};

}  // namespace platform

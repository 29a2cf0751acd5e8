#pragma once
// Line and column of a byte offset, for parse error messages.

#include <cstddef>
#include <string>
#include <string_view>

struct TextPosition {
  size_t line = 1;    // 1-based
  size_t column = 1;  // 1-based, in bytes
};

inline TextPosition textPositionAt(std::string_view text, size_t offset) {
  TextPosition p;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// "line L, column C"
inline std::string describeTextPosition(std::string_view text, size_t offset) {
  TextPosition p = textPositionAt(text, offset);
  return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

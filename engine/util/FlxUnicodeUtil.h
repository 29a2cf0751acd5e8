#pragma once
// Text measured, compared, cut and indexed by code points instead of 16-bit
// code units. Text is UTF-8, so each character beyond U+FFFF counts once;
// an invalid byte counts as one U+FFFD.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include "runtime/ReflectDecl.h"

class FlxUnicodeUtil {
  BT_INTERFACE(FlxUnicodeUtil)

 public:
  FlxUnicodeUtil() = delete;

  static int32_t uLength(std::string_view s);
  // Both absent, or both present and equal unit for unit.
  static bool uEquals(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }
  // At most `len` code points from code point `pos` (negative values count
  // from the end).
  static std::string uSub(std::string_view s, int32_t pos, int32_t len);
  // The code point at `index`, or none.
  static std::optional<int32_t> uCharCodeAt(std::string_view s, int32_t index);
};

// Text built one code point at a time; each addition yields a new buffer.
class UnicodeBuffer {
 public:
  explicit UnicodeBuffer(const std::optional<std::string>& s = std::nullopt) : text_(s ? *s : std::string()) {}
  // Appends `c` (U+FFFD for surrogates and values beyond U+10FFFF).
  UnicodeBuffer addChar(int32_t c) const;
  const std::string& toString() const { return text_; }

 private:
  std::string text_;
};

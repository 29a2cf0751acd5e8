#pragma once
// UTF-8 <-> UTF-16 conversion for the text layer. Text fields index their
// text in 16-bit code units; everything outside them holds UTF-8. Malformed
// UTF-8 reads as U+FFFD, one per bad byte; lone surrogates write as U+FFFD.

#include <string>
#include <string_view>

namespace platform::text {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// The code point starting at `i` (a pair counts as one); sets `units` to 1
// or 2. A lone surrogate reads as itself.
char32_t codePointAt(std::u16string_view s, size_t i, int& units);

}  // namespace platform::text

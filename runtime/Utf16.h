#pragma once
// UTF-16 code-unit operations over UTF-8 text. Text is stored as UTF-8;
// lengths, indexes, substrings, searches and comparisons count 16-bit code
// units, a character beyond U+FFFF counting as two (a surrogate pair). Pure
// ASCII text takes a fast path where units and bytes coincide.
//
// Invalid UTF-8 never crashes: each invalid byte reads as U+FFFD (one unit).
// A unit range that cuts a surrogate pair yields U+FFFD for the cut half.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf16 {

bool isAscii(std::string_view s) noexcept;

// Number of UTF-16 code units.
int32_t length(std::string_view s) noexcept;

// The code unit at `index`, or -1 when out of range.
int32_t charCodeAt(std::string_view s, int32_t index) noexcept;

// The character whose code is `code` as UTF-8; U+FFFD for surrogates and
// values beyond U+10FFFF or below 0.
std::string fromCharCode(int32_t code);

// Units [start, end): negative bounds count as 0, bounds past the end as the
// length, and start > end swaps them.
std::string substring(std::string_view s, int32_t start, int32_t end);
std::string substring(std::string_view s, int32_t start);

// `len` units from `pos`: a negative `pos` counts from the end (clamped at
// 0); a negative `len` gives ""; past the end stops at the end.
std::string substr(std::string_view s, int32_t pos, int32_t len);
std::string substr(std::string_view s, int32_t pos);

// Unit index of the first occurrence at or after `start` (negative: 0), or -1.
// An empty needle is found at min(start, length).
int32_t indexOf(std::string_view s, std::string_view needle, int32_t start = 0) noexcept;
// Unit index of the last occurrence starting at or before `start` (default:
// the end), or -1.
int32_t lastIndexOf(std::string_view s, std::string_view needle, int32_t start = INT32_MAX) noexcept;

// Compares code unit by code unit: < 0, 0, > 0.
int compare(std::string_view a, std::string_view b) noexcept;

// UTF-8 <-> UTF-16.
std::u16string toUtf16(std::string_view s);
// The same into `out`, replacing what it held and keeping its capacity (a
// text converted again into the same buffer allocates only when it grew).
void assignUtf16(std::u16string& out, std::string_view s);
// Lone surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view s);

// ---- code points (the Unicode text helpers)

// Decodes one code point at byte offset `i` and advances `i`; invalid input
// gives U+FFFD and advances one byte. `i` must be < s.size().
char32_t decode(std::string_view s, size_t& i) noexcept;
// Appends a code point as UTF-8 (U+FFFD for surrogates and values > U+10FFFF).
void appendCodePoint(std::string& out, char32_t cp);
int32_t codePointLength(std::string_view s) noexcept;
// The code point at code-point index, or -1 when out of range.
int32_t codePointAt(std::string_view s, int32_t index) noexcept;
// `len` code points from code-point index `pos` (clamped to the text); a
// negative `len` means to the end.
std::string codePointSubstr(std::string_view s, int32_t pos, int32_t len = -1);

}  // namespace utf16

#pragma once
// Number and text conversions with the engine's fixed rules. Everything here
// is locale-independent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "-12": a 32-bit integer in decimal.
std::string intToText(int32_t v);
void appendInt(std::string& out, int32_t v);

// A double as C "%.15g" writes it: at most 15 significant digits, no
// trailing zeros, no point for whole values (3.0 -> "3", 1e21 -> "1e+21",
// -0.0 -> "-0"). NaN is "nan" and the infinities "inf" / "-inf".
std::string floatToText(double v);
void appendFloat(std::string& out, double v);

// The shortest text that reads back as the same double (JSON numbers, editor
// texts): integral values without ".0" ("1", "6.1", "1e+21"); NaN "nan",
// infinities "inf" / "-inf".
std::string floatToShortest(double v);

// Text to int: leading white space, an optional sign, then decimal digits;
// "0x"/"0X" starts hexadecimal digits read as an unsigned 32-bit pattern
// ("0xFFFFFFFF" -> -1, "0x" alone -> 0). The longest valid beginning counts
// ("12px" -> 12). No digit: no value. No octal. Decimal values beyond the
// 32-bit range saturate at -2147483648 / 2147483647; hexadecimal ones beyond
// 32 bits saturate at 0xFFFFFFFF before the sign is applied.
std::optional<int32_t> parseInt(std::string_view text);

// Text to float: leading white space, optional sign, digits with an optional
// fraction and exponent; the longest such beginning ("1.5e3x" -> 1500).
// Only decimal forms are read ("inf", "nan" and hexadecimal floats are not).
// Overflow gives +-infinity, underflow +-0. NaN when nothing can be read.
double parseFloat(std::string_view text);

// Float to 32-bit int: truncation toward zero from -2147483647 to
// 2147483647; beyond that the low 32 bits of the 64-bit truncation; NaN,
// +-infinity and values whose truncation does not fit 64 bits give
// -2147483648. The common case is in line: positions and sizes go through
// it on every sprite's draw.
int32_t toInt32Wrapped(double v) noexcept;
inline int32_t toInt32(double v) noexcept {
  if (v >= -2147483647.0 && v <= 2147483647.0) return static_cast<int32_t>(v);
  return toInt32Wrapped(v);
}

// Half-up rounding floor(x + 0.5): 2.5 -> 3, -2.5 -> -2.
double roundHalfUp(double v) noexcept;

// Integer remainder with the dividend's sign; a zero divisor raises
// "Mod by 0 Error.". (INT_MIN % -1 gives 0.)
int32_t intMod(int32_t a, int32_t b);

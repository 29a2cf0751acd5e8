/*
 * Formats and parses numbers independently of the locale, and holds integer conversion and modulo
 * with fixed results for their edge cases. The parsers skip leading white space and one sign, read
 * the longest numeric prefix and ignore what follows, so "12px" reads as 12. Without a number
 * parseInt() returns an empty optional and parseFloat() returns NaN. The append functions add to
 * the string they are given, and the ToText forms wrap them.
 */
#include "runtime/Convert.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Error.h"

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the non-finite forms; returns false for finite values.
bool appendNonFinite(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "nan";
    return true;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

// Skips leading white space and one sign; true when the sign is "-".
bool skipSpaceAndSign(std::string_view text, size_t& i) {
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
  return false;
}

}  // namespace

void appendInt(std::string& out, int32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string intToText(int32_t v) {
  std::string s;
  appendInt(s, v);
  return s;
}

void appendFloat(std::string& out, double v) {
  if (appendNonFinite(out, v)) return;
  char buf[40];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3, where floatToShortest() gives
  // 0.30000000000000004, which reads back exactly.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  out.append(buf, r.ptr);
}

std::string floatToText(double v) {
  std::string s;
  appendFloat(s, v);
  return s;
}

std::string floatToShortest(double v) {
  std::string s;
  if (appendNonFinite(s, v)) return s;
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.assign(buf, r.ptr);
  return s;
}

std::optional<int32_t> parseInt(std::string_view text) {
  size_t i = 0, n = text.size();
  bool negative = skipSpaceAndSign(text, i);
  if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    i += 2;
    uint64_t v = 0;
    while (i < n && hexValue(text[i]) >= 0) {
      v = v * 16 + static_cast<uint64_t>(hexValue(text[i]));
      if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull + 1;  // saturate, keep reading
      ++i;
    }
    // Hex reads as a bit pattern: 0xFFFFFFFF gives -1, and so does anything larger. A bare "0x"
    // gives 0.
    uint32_t bits = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (i >= n || !isDigit(text[i])) return std::nullopt;
  int64_t v = 0;
  while (i < n && isDigit(text[i])) {
    // Stops growing once past 2^31, so v stays far inside int64_t and the clamps below still see
    // the overflow: 3000000000 gives 2147483647.
    if (v <= 2147483648LL) v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483648LL) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(v);
}

double parseFloat(std::string_view text) {
  size_t i = 0, n = text.size();
  bool negative = skipSpaceAndSign(text, i);
  size_t start = i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < n && isDigit(text[i])) ++i, ++intDigits;
  if (i < n && text[i] == '.') {
    size_t j = i + 1;
    while (j < n && isDigit(text[j])) ++j, ++fracDigits;
    // Both "5." and ".5" count as numbers, but a lone "." does not.
    if (intDigits > 0 || fracDigits > 0) i = j;
  }
  if (intDigits == 0 && fracDigits == 0) return std::numeric_limits<double>::quiet_NaN();
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    // An e without digits after it is not part of the number: "2em" reads as 2.
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) {
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  double v = 0.0;
  // Only the checked range is passed, without its sign, as from_chars takes no leading '+' and
  // would accept words such as "inf".
  auto r = std::from_chars(text.data() + start, text.data() + i, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range: overflow or underflow, told apart by the decimal
    // position of the first significant digit (value = 0.d... x 10^mag).
    long mag = 0;
    bool found = false;
    // 123e400 has mag 3, and 3 + 400 is above 0, so it gives infinity; 0.001e-400 has mag -2 and
    // gives 0.
    for (size_t k = 0; k < intDigits && !found; ++k) {
      if (text[start + k] != '0') {
        mag = static_cast<long>(intDigits - k);
        found = true;
      }
    }
    for (size_t k = 0; k < fracDigits && !found; ++k) {
      if (text[start + intDigits + 1 + k] != '0') {
        mag = -static_cast<long>(k);
        found = true;
      }
    }
    v = found && mag + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // Applying the sign last gives -0.0 for "-0".
  return negative ? -v : v;
}

int32_t toInt32Wrapped(double v) noexcept {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= -2147483647.0 && v <= 2147483647.0) return static_cast<int32_t>(v);
  // 2^63: beyond it the 64-bit truncation does not exist.
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return std::numeric_limits<int32_t>::min();
  // Truncates, then keeps the low 32 bits: 4294967301.0, which is 2^32 + 5, gives 5.
  int64_t t = static_cast<int64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t)));
}

// Halves go toward positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round gives -3.
double roundHalfUp(double v) noexcept { return std::floor(v + 0.5); }

int32_t intMod(int32_t a, int32_t b) {
  if (b == 0) throw Error("Mod by 0 Error.");
  // The smallest int32_t divided by -1 overflows, which makes % undefined too; the remainder by -1
  // is 0 for any a.
  if (b == -1) return 0;
  return a % b;
}

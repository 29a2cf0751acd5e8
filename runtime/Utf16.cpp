/*
 * Nearly everything here rests on decode, which reads one code point and moves a byte offset past
 * it, so callers loop until the offset reaches the end of the text. A unit index into non-ASCII
 * text is found by walking from the start and counting one or two units for each code point.
 * Lengths, substrings and searches test isAscii first, because bytes can then serve as units
 * directly. No state is kept between calls.
 */
#include "runtime/Utf16.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Unit count of a code point.
int32_t units(char32_t cp) noexcept { return cp >= 0x10000 ? 2 : 1; }

// Walks the text unit by unit, calling `fn(unit)`; stops when it returns false.
template <class F>
void forEachUnit(std::string_view s, F&& fn) {
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp = decode(s, i);
    if (cp >= 0x10000) {
      // For U+1F600 this leaves 0xF600: the upper ten bits, 0x3D, give the unit 0xD83D and the
      // lower ten, 0x200, give 0xDE00. The callback may stop the walk between the two.
      cp -= 0x10000;
      if (!fn(static_cast<char16_t>(0xD800 + (cp >> 10)))) return;
      if (!fn(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)))) return;
    } else if (!fn(static_cast<char16_t>(cp))) {
      return;
    }
  }
}

int32_t clampIndex(int32_t v, int32_t len) noexcept { return v < 0 ? 0 : (v > len ? len : v); }

// Units [start, end) of non-ASCII text, re-encoded; a cut pair gives U+FFFD.
std::string unitRange(std::string_view s, int32_t start, int32_t end) {
  std::string out;
  int32_t pos = 0;
  size_t i = 0;
  while (i < s.size() && pos < end) {
    size_t before = i;
    char32_t cp = decode(s, i);
    int32_t n = units(cp);
    // With U+1F600 followed by "a", the range [1, 3) fails this test for the pair (pos 0 is before
    // start 1), so the pair gives U+FFFD and "a" is then copied whole.
    if (pos >= start && pos + n <= end) {
      // The code point may stand for an invalid source byte, so it is encoded anew; copying the
      // source would carry that byte into the result.
      if (cp == kReplacement) {
        appendCodePoint(out, cp);
      } else {
        out.append(s.substr(before, i - before));
      }
    } else if (pos + n > start && pos < end) {
      appendCodePoint(out, kReplacement);  // half of a pair
    }
    pos += n;
  }
  return out;
}

}  // namespace

bool isAscii(std::string_view s) noexcept {
  // Eight bytes at a time: any set top bit means a non-ASCII byte.
  const char* p = s.data();
  size_t n = s.size(), i = 0;
  uint64_t acc = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // memcpy allows a read at any alignment, and byte order does not matter since the mask tests
    // the top bit of all eight bytes.
    std::memcpy(&w, p + i, 8);
    acc |= w;
  }
  for (; i < n; ++i) acc |= static_cast<unsigned char>(p[i]);
  return (acc & 0x8080808080808080ull) == 0;
}

char32_t decode(std::string_view s, size_t& i) noexcept {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra;
  char32_t cp;
  // Smallest value that needs a sequence of this length; it exposes overlong forms. E0 80 AF, for
  // instance, decodes to 0x2F, which is below 0x800.
  char32_t min;
  // C0 and C1 could only begin overlong forms, and lead bytes above F4 only values beyond
  // U+10FFFF, so they fall to the last branch.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // The last continuation byte would lie past the end. Only the lead byte is consumed, so a text
  // ending in E2 82 gives two U+FFFD, one for each byte.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((d & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void appendCodePoint(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the lower six, 0x29, into
    // the continuation byte.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int32_t length(std::string_view s) noexcept {
  if (isAscii(s)) return static_cast<int32_t>(s.size());
  int32_t n = 0;
  size_t i = 0;
  while (i < s.size()) n += units(decode(s, i));
  return n;
}

int32_t charCodeAt(std::string_view s, int32_t index) noexcept {
  if (index < 0) return -1;
  if (isAscii(s)) return static_cast<size_t>(index) < s.size() ? static_cast<unsigned char>(s[static_cast<size_t>(index)]) : -1;
  int32_t pos = 0, result = -1;
  forEachUnit(s, [&](char16_t u) {
    // The count advances on every unit, so either half of a pair can be the one returned.
    if (pos++ == index) {
      result = u;
      return false;
    }
    return true;
  });
  return result;
}

std::string fromCharCode(int32_t code) {
  std::string out;
  appendCodePoint(out, code < 0 ? kReplacement : static_cast<char32_t>(code));
  return out;
}

std::string substring(std::string_view s, int32_t start, int32_t end) {
  int32_t len = length(s);
  start = clampIndex(start, len);
  end = clampIndex(end, len);
  // Swapping comes after clamping, so both bounds are already in range: (4, 1) on "hello" becomes
  // [1, 4) and gives "ell".
  if (start > end) std::swap(start, end);
  if (isAscii(s)) return std::string(s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  return unitRange(s, start, end);
}

std::string substring(std::string_view s, int32_t start) { return substring(s, start, INT32_MAX); }

std::string substr(std::string_view s, int32_t pos, int32_t len) {
  int32_t total = length(s);
  if (pos < 0) {
    // On "hello", pos -3 becomes 2, and with len 2 the result is "ll".
    pos = total + pos;
    if (pos < 0) pos = 0;
  }
  if (len < 0 || pos >= total) return std::string();
  // Summed in 64 bits because the overload without a length passes INT32_MAX, which would overflow
  // with any pos above 0.
  int64_t end = static_cast<int64_t>(pos) + len;
  return substring(s, pos, static_cast<int32_t>(std::min<int64_t>(end, total)));
}

std::string substr(std::string_view s, int32_t pos) { return substr(s, pos, INT32_MAX); }

std::u16string toUtf16(std::string_view s) {
  std::u16string out;
  assignUtf16(out, s);
  return out;
}

void assignUtf16(std::u16string& out, std::string_view s) {
  out.clear();
  // A UTF-8 text never has fewer bytes than UTF-16 units.
  if (out.capacity() < s.size()) out.reserve(s.size());
  forEachUnit(s, [&](char16_t u) {
    out.push_back(u);
    return true;
  });
}

std::string fromUtf16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra increment below then skips
      // the low unit, which would otherwise be read again as a lone surrogate.
      appendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else {
      appendCodePoint(out, u);  // lone surrogates become U+FFFD
    }
  }
  return out;
}

int32_t indexOf(std::string_view s, std::string_view needle, int32_t start) noexcept {
  if (isAscii(s) && isAscii(needle)) {
    if (start < 0) start = 0;
    // find reports npos for any start past the end, even with an empty needle, so that case is
    // answered here.
    if (static_cast<size_t>(start) > s.size()) return needle.empty() ? static_cast<int32_t>(s.size()) : -1;
    size_t r = s.find(needle, static_cast<size_t>(start));
    return r == std::string_view::npos ? -1 : static_cast<int32_t>(r);
  }
  // Converting both texts makes the position found a unit index already. Invalid bytes have become
  // U+FFFD by then, so they match each other and a real U+FFFD.
  std::u16string hay = toUtf16(s), nd = toUtf16(needle);
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) > hay.size()) return nd.empty() ? static_cast<int32_t>(hay.size()) : -1;
  size_t r = hay.find(nd, static_cast<size_t>(start));
  return r == std::u16string::npos ? -1 : static_cast<int32_t>(r);
}

int32_t lastIndexOf(std::string_view s, std::string_view needle, int32_t start) noexcept {
  // Needed before the cast, which would turn a negative start into a huge offset and search the
  // whole text. A start past the end needs no clamping, as rfind accepts it.
  if (start < 0) return -1;
  if (isAscii(s) && isAscii(needle)) {
    size_t r = s.rfind(needle, static_cast<size_t>(start));
    return r == std::string_view::npos ? -1 : static_cast<int32_t>(r);
  }
  std::u16string hay = toUtf16(s), nd = toUtf16(needle);
  size_t r = hay.rfind(nd, static_cast<size_t>(start));
  return r == std::u16string::npos ? -1 : static_cast<int32_t>(r);
}

int compare(std::string_view a, std::string_view b) noexcept {
  // UTF-8 byte order equals code-point order; code-unit order differs only
  // where a character beyond U+FFFF meets one from U+E000 to U+FFFF.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Skips equal ASCII without decoding. Longer characters must not be stepped over byte by byte,
    // or decode could start in the middle of one.
    if (a[i] == b[j] && static_cast<unsigned char>(a[i]) < 0x80) {
      ++i, ++j;
      continue;
    }
    char32_t ca = decode(a, i), cb = decode(b, j);
    if (ca == cb) continue;
    // U+1F600 sorts before U+FF5E, although its code point is larger, because its first unit is
    // 0xD83D.
    auto firstUnit = [](char32_t cp) -> char32_t { return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp; };
    char32_t ua = firstUnit(ca), ub = firstUnit(cb);
    if (ua != ub) return ua < ub ? -1 : 1;
    // Same high surrogate: the low ones decide.
    return ca < cb ? -1 : 1;
  }
  // One text is a prefix of the other here, and the longer one sorts after it.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int32_t codePointLength(std::string_view s) noexcept {
  if (isAscii(s)) return static_cast<int32_t>(s.size());
  int32_t n = 0;
  size_t i = 0;
  while (i < s.size()) {
    decode(s, i);
    ++n;
  }
  return n;
}

int32_t codePointAt(std::string_view s, int32_t index) noexcept {
  if (index < 0) return -1;
  size_t i = 0;
  int32_t n = 0;
  while (i < s.size()) {
    char32_t cp = decode(s, i);
    if (n++ == index) return static_cast<int32_t>(cp);
  }
  return -1;
}

std::string codePointSubstr(std::string_view s, int32_t pos, int32_t len) {
  // Unlike in substr, a negative position does not count from the end, and len is not shortened:
  // pos -2 with len 3 gives the first three code points.
  if (pos < 0) pos = 0;
  std::string out;
  size_t i = 0;
  int32_t n = 0;
  // The sum is 64-bit so that a large len cannot overflow; the loop ends as soon as the range is
  // complete.
  while (i < s.size() && (len < 0 || n < static_cast<int64_t>(pos) + len)) {
    size_t before = i;
    char32_t cp = decode(s, i);
    if (n >= pos) {
      if (cp == kReplacement) {
        appendCodePoint(out, cp);
      } else {
        out.append(s.substr(before, i - before));
      }
    }
    ++n;
  }
  return out;
}

}  // namespace utf16

#include "engine/util/FlxUnicodeUtil.h"

#include <vector>

#include "runtime/Utf16.h"

namespace {
// Code points of the text's UTF-16 units, each with the unit range it spans.
struct CodePoint {
  int32_t code;
  size_t begin, end;
};

std::vector<CodePoint> codePoints(const std::u16string& units) {
  std::vector<CodePoint> points;
  for (size_t i = 0; i < units.size();) {
    char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      int32_t next = i + 1 < units.size() ? units[i + 1] : 0;
      int32_t code = ((static_cast<int32_t>(u) - 0xD7C0) << 10) | (next & 0x3FF);
      size_t end = i + 1 < units.size() ? i + 2 : i + 1;
      points.push_back({code, i, end});
      i = end;
    } else {
      points.push_back({u, i, i + 1});
      ++i;
    }
  }
  return points;
}
}  // namespace

int32_t FlxUnicodeUtil::uLength(std::string_view s) {
  if (utf16::isAscii(s)) return static_cast<int32_t>(s.size());
  return static_cast<int32_t>(codePoints(utf16::toUtf16(s)).size());
}

std::string FlxUnicodeUtil::uSub(std::string_view s, int32_t pos, int32_t len) {
  std::u16string units = utf16::toUtf16(s);
  std::vector<CodePoint> points = codePoints(units);
  const int32_t n = static_cast<int32_t>(points.size());
  if (pos < 0) pos = n + pos < 0 ? 0 : n + pos;
  if (len < 0) len = n + len;
  if (len <= 0 || pos >= n) return std::string();
  int32_t last = pos + len > n ? n : pos + len;
  return utf16::fromUtf16(std::u16string_view(units).substr(points[pos].begin, points[last - 1].end - points[pos].begin));
}

std::optional<int32_t> FlxUnicodeUtil::uCharCodeAt(std::string_view s, int32_t index) {
  if (index < 0) return std::nullopt;
  std::vector<CodePoint> points = codePoints(utf16::toUtf16(s));
  if (index >= static_cast<int32_t>(points.size())) return std::nullopt;
  return points[index].code;
}

UnicodeBuffer UnicodeBuffer::addChar(int32_t c) const {
  UnicodeBuffer next = *this;
  utf16::appendCodePoint(next.text_, c < 0 ? 0xFFFD : static_cast<char32_t>(c));
  return next;
}

BT_REFLECT(FlxUnicodeUtil, "engine.util.FlxUnicodeUtil") {
  c.staticMethod("uLength", [](Args a) -> Dynamic { return FlxUnicodeUtil::uLength(argOr(a, 0, std::string())); });
  c.staticMethod("uEquals", [](Args a) -> Dynamic {
    auto text = [&](size_t i) {
      return i < a.size() && a[i].isString() ? std::optional<std::string>(a[i].asString()) : std::nullopt;
    };
    return FlxUnicodeUtil::uEquals(text(0), text(1));
  });
  c.staticMethod("uSub", [](Args a) -> Dynamic {
    return FlxUnicodeUtil::uSub(argOr(a, 0, std::string()), argOr(a, 1, 0), argOr(a, 2, 0));
  });
  c.staticMethod("uCharCodeAt", [](Args a) -> Dynamic {
    return toDynamic(FlxUnicodeUtil::uCharCodeAt(argOr(a, 0, std::string()), argOr(a, 1, 0)));
  });
}

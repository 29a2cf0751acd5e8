/*
 * Counts, cuts and indexes text by code points through the `utf16` helpers, adds the rules for
 * negative positions and lengths, and registers the static methods for scripts.
 */
#include "engine/util/FlxUnicodeUtil.h"

#include "runtime/Reflect.h"
#include "runtime/Utf16.h"

int32_t FlxUnicodeUtil::uLength(std::string_view s) { return utf16::codePointLength(s); }

std::string FlxUnicodeUtil::uSub(std::string_view s, int32_t pos, int32_t len) {
  const int32_t n = utf16::codePointLength(s);
  if (pos < 0) pos = n + pos < 0 ? 0 : n + pos;
  // A negative length becomes `n + len`, still counted from `pos` and not an end position: in 5
  // code points, -1 asks for 4.
  if (len < 0) len = n + len;
  if (len <= 0 || pos >= n) return std::string();
  return utf16::codePointSubstr(s, pos, len);
}

std::optional<int32_t> FlxUnicodeUtil::uCharCodeAt(std::string_view s, int32_t index) {
  int32_t code = utf16::codePointAt(s, index);
  if (code < 0) return std::nullopt;
  return code;
}

UnicodeBuffer UnicodeBuffer::addChar(int32_t c) const {
  UnicodeBuffer next = *this;
  // A negative value would turn into a huge unsigned one in the cast, so it is replaced first. The
  // append goes to the copy; this buffer keeps its text.
  utf16::appendCodePoint(next.text_, c < 0 ? 0xFFFD : static_cast<char32_t>(c));
  return next;
}

BT_REFLECT(FlxUnicodeUtil, "engine.util.FlxUnicodeUtil") {
  c.scriptable();
  c.staticMethod("uLength", &FlxUnicodeUtil::uLength);
  c.staticMethod("uEquals", [](Args a) -> Dynamic {
    auto text = [&](size_t i) {
      return i < a.size() && a[i].isString() ? std::optional<std::string>(a[i].asString()) : std::nullopt;
    };
    return FlxUnicodeUtil::uEquals(text(0), text(1));
  });
  c.staticMethod("uSub", &FlxUnicodeUtil::uSub);
  c.staticMethod("uCharCodeAt", &FlxUnicodeUtil::uCharCodeAt);
}

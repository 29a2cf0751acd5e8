/*
 * Turns JSON text into `Dynamic` trees and back. Reading hands the text to simdjson and `build`
 * converts the resulting document; when the parser reports an error, `raise` runs `Locator` over
 * the same text to find the offset and throws `Error`. Writing is a recursion in `Writer`, which
 * passes each value through the replacer and appends to one string, with `quote` and `writeNumber`
 * producing strings and floats. Depth is bounded both ways, by `maxDepth` when reading and by a
 * fixed limit when writing.
 */
#include "runtime/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/TextPosition.h"

namespace {

// ---------------------------------------------------------------- errors
//
// The fast parser only says what went wrong. When it fails, this small
// scanner walks the text again to find where, so the message can name a line
// and column. It accepts exactly the JSON grammar.
struct Fault {
  size_t offset = 0;
  std::string what;
};

// Recursive descent over the text with one cursor, `p_`. Each scanning method returns false once a
// fault is recorded, and callers pass that straight up, so the scan stops at the first fault.
class Locator {
 public:
  Locator(std::string_view t, size_t maxDepth) : t_(t), maxDepth_(maxDepth) {}

  // The first fault, or an empty `what` when the text is well formed.
  Fault find() {
    skipWs();
    if (!value()) return fault_;
    skipWs();
    if (p_ < t_.size()) fail("unexpected text after the value");
    return fault_;
  }

 private:
  bool fail(const char* what) { return failAt(p_, what); }
  bool failAt(size_t at, const char* what) {
    // The first fault wins; a later one would describe a consequence, not the cause.
    if (fault_.what.empty()) fault_ = {at, what};
    return false;
  }
  void skipWs() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
  }
  bool literal(std::string_view word) {
    // Compares the prefix alone: in "truex" the word matches and the caller then rejects the "x".
    if (t_.substr(p_, word.size()) != word) return fail("invalid literal");
    p_ += word.size();
    return true;
  }
  // Expects blanks to be skipped already; on success `p_` is just past the value, and blanks after
  // it are left to the caller.
  bool value() {
    if (p_ >= t_.size()) return fail("unexpected end of text");
    char c = t_[p_];
    switch (c) {
      case '{': return container('}');
      case '[': return container(']');
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        return fail("unexpected character");
    }
  }
  bool container(char close) {
    // Counts open containers, so with a limit of 2 the text "[[[" fails at offset 2. The count
    // drops on both successful exits; after a failure it no longer matters.
    if (++depth_ > maxDepth_) return fail("nesting too deep");
    ++p_;
    skipWs();
    // An empty container is accepted here, before the loop. Past a comma the loop demands another
    // entry, so "[1,]" fails at the "]" as an unexpected character.
    if (p_ < t_.size() && t_[p_] == close) {
      ++p_;
      --depth_;
      return true;
    }
    for (;;) {
      skipWs();
      if (close == '}') {
        if (p_ >= t_.size() || t_[p_] != '"') return fail("expected a member name in double quotes");
        if (!string()) return false;
        skipWs();
        if (p_ >= t_.size() || t_[p_] != ':') return fail("expected ':'");
        ++p_;
        skipWs();
      }
      if (!value()) return false;
      skipWs();
      if (p_ >= t_.size()) return fail("unexpected end of text");
      if (t_[p_] == ',') {
        ++p_;
        continue;
      }
      if (t_[p_] == close) {
        ++p_;
        --depth_;
        return true;
      }
      return fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
    }
  }
  // Starts with `p_` on the opening quote and ends just past the closing one. Used for member
  // names as well as values.
  bool string() {
    ++p_;
    while (p_ < t_.size()) {
      unsigned char c = static_cast<unsigned char>(t_[p_]);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return fail("control character in string");
      if (c == '\\') {
        // A backslash as the last byte leaves nothing to escape, so it is reported as an
        // unterminated string.
        if (p_ + 1 >= t_.size()) break;
        char e = t_[p_ + 1];
        if (e == 'u') {
          if (!unicodeEscape()) return false;
          continue;
        }
        // Steps onto the escaped letter first, so an invalid escape is reported at that letter
        // rather than at the backslash.
        ++p_;
        if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return fail("invalid escape");
        ++p_;
        continue;
      }
      if (c >= 0x80) {
        size_t n = utf8Length(t_.substr(p_));
        if (n == 0) return fail("invalid UTF-8");
        p_ += n;
        continue;
      }
      ++p_;
    }
    return fail("unterminated string");
  }
  // The code unit of a "\uXXXX" at p_, or -1 when it is not one.
  long escapeAt(size_t at) const {
    if (at + 6 > t_.size() || t_[at] != '\\' || t_[at + 1] != 'u') return -1;
    long u = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
      int d = std::isdigit(static_cast<unsigned char>(t_[i])) ? t_[i] - '0'
              : std::isxdigit(static_cast<unsigned char>(t_[i])) ? (std::tolower(static_cast<unsigned char>(t_[i])) - 'a' + 10)
                                                                 : -1;
      if (d < 0) return -1;
      u = u * 16 + d;
    }
    return u;
  }
  // A "\u" escape, or a pair of them making one character above U+FFFF.
  bool unicodeEscape() {
    long u = escapeAt(p_);
    if (u < 0) return fail("invalid \\u escape");
    if (u >= 0xDC00 && u <= 0xDFFF) return fail("unpaired surrogate in \\u escape");
    if (u >= 0xD800 && u <= 0xDBFF) {
      long low = escapeAt(p_ + 6);
      if (low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate in \\u escape");
      p_ += 6;
    }
    p_ += 6;
    return true;
  }
  // The length of the well-formed UTF-8 sequence `s` starts with (no
  // overlong forms, no surrogates, nothing above U+10FFFF), or 0.
  static size_t utf8Length(std::string_view s) {
    // Reads 0 beyond the end, which is no continuation byte, so a sequence cut off by the end of
    // the text fails the range tests below.
    auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
    unsigned char c = byte(0);
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0) return 0;
    // The second byte carries the special limits: after E0 or F0 a low one would be an overlong
    // form, after ED a high one would be a surrogate, and after F4 a high one would pass U+10FFFF.
    unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
      if ((byte(i) & 0xC0) != 0x80) return 0;
    return n;
  }
  bool digits() {
    size_t s = p_;
    while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') ++p_;
    return p_ > s;
  }
  bool number() {
    // Kept because `p_` is past the number by the time its range is checked, and the fault should
    // point at its first character.
    const size_t start = p_;
    if (!numberSyntax()) return false;
    // The reader takes integers that fit 64 bits and doubles that stay finite.
    std::string lexeme(t_.substr(start, p_ - start));
    bool integral = lexeme.find_first_of(".eE") == std::string::npos;
    if (integral) {
      // The strto functions set `errno` on overflow but do not clear it on success, so an old
      // ERANGE would be mistaken for a new one. Negative numbers are checked as signed and the
      // rest as unsigned: -9223372036854775808 and 18446744073709551615 are the last ones
      // accepted.
      errno = 0;
      if (lexeme[0] == '-') (void)std::strtoll(lexeme.c_str(), nullptr, 10);
      else (void)std::strtoull(lexeme.c_str(), nullptr, 10);
      if (errno == ERANGE) return failAt(start, "integer out of range");
    } else if (std::isinf(std::strtod(lexeme.c_str(), nullptr))) {
      return failAt(start, "number out of range");
    }
    return true;
  }
  bool numberSyntax() {
    if (t_[p_] == '-') ++p_;
    // A leading zero stands alone. In "[01]" the number ends after "0", and `container` then
    // reports that it expected ',' or ']' at the "1".
    if (p_ < t_.size() && t_[p_] == '0') {
      ++p_;
    } else if (!digits()) {
      return fail("invalid number");
    }
    if (p_ < t_.size() && t_[p_] == '.') {
      ++p_;
      if (!digits()) return fail("invalid number");
    }
    if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
      ++p_;
      if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
      if (!digits()) return fail("invalid number");
    }
    return true;
  }

  std::string_view t_;
  size_t maxDepth_;
  size_t p_ = 0;
  size_t depth_ = 0;
  Fault fault_;
};

[[noreturn]] void raise(std::string_view text, simdjson::error_code code, size_t maxDepth) {
  // `text` must be the view the parser was given, after the byte-order mark is removed, or the
  // offsets would not match.
  Fault f = Locator(text, maxDepth).find();
  if (code == simdjson::DEPTH_ERROR && f.what.empty()) f.what = "nesting too deep";
  // The scanner accepts what the parser does; should they ever differ, the
  // message still names a place: the end of the text.
  if (f.what.empty()) f = {text.size(), simdjson::error_message(code)};
  std::string msg = "JSON parse error: " + f.what;
  if (f.what == "nesting too deep") msg += " (more than " + std::to_string(maxDepth) + " levels)";
  throw Error(msg + " at " + describeTextPosition(text, f.offset));
}

// ---------------------------------------------------------------- reading

Dynamic build(simdjson::dom::element e) {
  using T = simdjson::dom::element_type;
  switch (e.type()) {
    case T::OBJECT: {
      simdjson::dom::object obj;
      if (e.get(obj)) return Dynamic();
      Ref<DynRecord> rec = make<DynRecord>();
      rec->fields.reserve(obj.size());
      // The key is a view into the parser's own buffer, which the next parse on this thread
      // reuses, so it is copied into a string.
      for (auto field : obj) rec->fields.set(std::string(field.key), build(field.value));
      return Dynamic(rec);
    }
    case T::ARRAY: {
      simdjson::dom::array arr;
      if (e.get(arr)) return Dynamic();
      Ref<DynArray> list = make<DynArray>();
      list->items.reserve(arr.size());
      for (simdjson::dom::element item : arr) list->items.push_back(build(item));
      return Dynamic(list);
    }
    case T::INT64: {
      int64_t v = 0;
      if (e.get(v)) return Dynamic();
      // 150 becomes Int, while 3000000000 exceeds INT32_MAX and becomes Float. Beyond 2^53 a
      // double cannot hold every integer, so 9007199254740993 reads as 9007199254740992.
      if (v >= INT32_MIN && v <= INT32_MAX) return Dynamic(static_cast<int32_t>(v));
      return Dynamic(static_cast<double>(v));
    }
    case T::UINT64: {
      // simdjson uses this type for integers above the signed 64-bit range, so none of them could
      // fit an Int.
      uint64_t v = 0;
      if (e.get(v)) return Dynamic();
      return Dynamic(static_cast<double>(v));
    }
    case T::DOUBLE: {
      double v = 0;
      if (e.get(v)) return Dynamic();
      return Dynamic(v);
    }
    case T::STRING: {
      std::string_view v;
      if (e.get(v)) return Dynamic();
      return Dynamic(v);
    }
    case T::BOOL: {
      bool v = false;
      if (e.get(v)) return Dynamic();
      return Dynamic(v);
    }
    case T::NULL_VALUE: return Dynamic();
  }
  return Dynamic();
}

// ---------------------------------------------------------------- writing

class Writer {
 public:
  Writer(std::string_view indent, const Json::Replacer& replacer) : indent_(indent), replacer_(replacer) {}

  void write(const Dynamic& key, const Dynamic& raw, size_t level) {
    // Turns a cyclic value into an error instead of endless recursion. The outermost value is
    // level 0, so level 512 is still written and 513 throws.
    if (level > kMaxWriteDepth) throw Error("JSON: value nested too deeply (or cyclic) to write");
    // Replacement comes before the kind is examined, so the result decides how the value is
    // written, and its children go through the replacer in their turn. An empty replacer tests
    // false.
    Dynamic v = replacer_ ? replacer_(key, raw) : raw;
    switch (v.kind()) {
      case DynKind::Null: out.append("null"); return;
      case DynKind::Bool: out.append(v.boolValue() ? "true" : "false"); return;
      case DynKind::Int: appendInt(out, v.intValue()); return;
      case DynKind::Float: Json::writeNumber(out, v.floatValue()); return;
      case DynKind::String: Json::quote(out, v.asString()); return;
      case DynKind::Array: {
        const std::vector<Dynamic>& items = v.arrayBox()->items;
        writeList(items.size(), level, '[', ']', [&](size_t i) { write(Dynamic(static_cast<int32_t>(i)), items[i], level + 1); });
        return;
      }
      case DynKind::Record: writeMembers(v.recordBox()->fields.entries(), level); return;
      case DynKind::StringMap: writeMembers(v.stringMapBox()->entries.entries(), level); return;
      case DynKind::IntMap: {
        const auto& entries = v.intMapBox()->entries.entries();
        // JSON names must be strings, so the key 7 is written as "7", and the replacer also
        // receives it as text.
        writeList(entries.size(), level, '{', '}', [&](size_t i) { member(intToText(entries[i].first), entries[i].second, level); });
        return;
      }
      case DynKind::Object:
        if (const Class* cls = v.object()->getClass()) {
          writeObject(v, *cls, level);
          return;
        }
        Json::quote(out, v.toString());
        return;
      case DynKind::Enum:
      case DynKind::Class:
      case DynKind::ObjectMap:
        Json::quote(out, v.toString());
        return;
      case DynKind::Function: out.append("null"); return;
    }
  }

  std::string out;

 private:
  static constexpr size_t kMaxWriteDepth = 512;

  // A reflected object: its readable data members, own first, then the bases'.
  void writeObject(const Dynamic& v, const Class& cls, size_t level) {
    // Gathered into pairs so that `writeMembers` can take them like map entries. All getters have
    // run before the opening brace is written.
    std::vector<std::pair<std::string, Dynamic>> fields;
    for (const std::string& name : cls.memberNames()) {
      const Member* m = cls.findMember(name);
      if (!m || m->kind == MemberKind::Method || !m->get) continue;
      fields.emplace_back(name, m->get(*m, v.object()));
    }
    writeMembers(fields, level);
  }

  template <class Entries>
  void writeMembers(const Entries& entries, size_t level) {
    writeList(entries.size(), level, '{', '}', [&](size_t i) { member(entries[i].first, entries[i].second, level); });
  }
  void member(const std::string& name, const Dynamic& value, size_t level) {
    Json::quote(out, name);
    out.push_back(':');
    if (!indent_.empty()) out.push_back(' ');
    write(Dynamic(name), value, level + 1);
  }
  // Shared by lists and objects: `each` writes entry `i`, and this adds brackets, commas and line
  // breaks. With a tab as indent, [1,2] at level 0 gives "[", a line with one tab and "1,", a line
  // with one tab and "2", then "]" unindented. An empty one stays "[]" or "{}" on one line.
  template <class F>
  void writeList(size_t n, size_t level, char open, char close, F&& each) {
    out.push_back(open);
    if (n == 0) {
      out.push_back(close);
      return;
    }
    for (size_t i = 0; i < n; ++i) {
      if (i) out.push_back(',');
      newline(level + 1);
      each(i);
    }
    newline(level);
    out.push_back(close);
  }
  void newline(size_t level) {
    if (indent_.empty()) return;
    out.push_back('\n');
    for (size_t i = 0; i < level; ++i) out.append(indent_);
  }

  std::string_view indent_;
  // Held by reference, like the view above, so both must outlive the writer; `stringify` ensures
  // this by keeping the writer local.
  const Json::Replacer& replacer_;
};

}  // namespace

Dynamic Json::parse(std::string_view text) { return parse(text, ReadOptions{}); }

Dynamic Json::parse(std::string_view text, const ReadOptions& options) {
  // Editors may begin a UTF-8 file with a byte-order mark; positions count
  // from after it, as the editor shows them.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.size() > options.maxBytes) {
    throw Error("JSON text too large (" + std::to_string(text.size()) + " bytes, limit " +
                std::to_string(options.maxBytes) + ") at " + describeTextPosition(text, options.maxBytes));
  }
  // One parser per thread, reused so its buffers are allocated once.
  thread_local simdjson::dom::parser parser;
  // The parser counts the document itself as one level.
  const size_t depth = options.maxDepth + 1;
  // Reallocates when the depth limit changes or the text outgrows the buffers. Taking the larger
  // of the two sizes keeps a short text with a new depth from shrinking them.
  if (parser.max_depth() != depth || parser.capacity() < text.size()) {
    if (parser.allocate(std::max(text.size(), parser.capacity()), depth) != simdjson::SUCCESS)
      throw Error("JSON text too large to parse at " + describeTextPosition(text, 0));
  }
  simdjson::dom::element root;
  // The `true` lets simdjson copy the text into a padded buffer of its own, since it reads past
  // the end and a view promises no bytes there. `root` refers to the parser's memory, so `build`
  // has to finish before this thread parses again.
  simdjson::error_code err = parser.parse(text.data(), text.size(), true).get(root);
  if (err) raise(text, err, options.maxDepth);
  return build(root);
}

std::string Json::stringify(const Dynamic& value, std::string_view indent, const Replacer& replacer) {
  Writer w(indent, replacer);
  w.write(Dynamic(""), value, 0);
  // `out` is a member, not a local, so without the move it would be copied.
  return std::move(w.out);
}

void Json::quote(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  // Start of the stretch not yet copied. Plain bytes only advance `i`; an escape first flushes the
  // stretch before it. For a"b the quote at 1 flushes "a", sets `run` to 2 and adds the escape,
  // and the final append brings "b".
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    const char* esc = nullptr;
    switch (c) {
      case '"': esc = "\\\""; break;
      case '\\': esc = "\\\\"; break;
      case '\n': esc = "\\n"; break;
      case '\r': esc = "\\r"; break;
      case '\t': esc = "\\t"; break;
      case '\b': esc = "\\b"; break;
      case '\f': esc = "\\f"; break;
      default:
        // Continues the loop, not just the switch. Bytes from 0x80 up take this way too, so UTF-8
        // passes through unchanged.
        if (c >= 0x20) continue;
    }
    out.append(s.substr(run, i - run));
    run = i + 1;
    if (esc) {
      out.append(esc);
    } else {
      char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      out.append(u, 6);
    }
  }
  out.append(s.substr(run));
  out.push_back('"');
}

void Json::writeNumber(std::string& out, double v) {
  // Must precede the conversion, because `to_chars` would write "inf" or "nan", which JSON does
  // not have.
  if (!std::isfinite(v)) {
    out.append("null");
    return;
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form; 1.0 -> "1"
  // Integral values from 2^63 up come out as long digit strings, which the
  // reader (like most) takes only within 64-bit integers: those get an exponent.
  if (std::fabs(v) >= 9223372036854775808.0 && std::find(buf, r.ptr, 'e') == r.ptr)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  out.append(buf, r.ptr);
}

// Text, number and colour helpers of `U`: case, flags, typed comparisons,
// number tests, hexadecimal and colour values, integer lists with ranges,
// digit grids and short key codes.
//
// Lists and paddings sized by their input are bounded (kMaxListItems,
// kMaxPadDigits) so that a layout or script cannot ask for gigabytes.

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

using u_detail::lower;
using u_detail::upper;

namespace {

// Plain comparisons instead of std::isdigit, whose behaviour is undefined for negative char
// values, which UTF-8 bytes can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading run of digits from `i`.
size_t digitsFrom(std::string_view s, size_t i) {
  // A start at or past the end gives 0, so callers may pass an index equal to the size.
  size_t n = 0;
  while (i + n < s.size() && isDigit(s[i + n])) ++n;
  return n;
}

// Whether the whole text is unsigned digits, an optional point and digits
// (each part optional; the empty text passes).
bool unsignedNumberText(std::string_view s) {
  // "1.5" moves the index to 1, 2 and then 3, its full size; "1.5.2" stops at 3 of 5 and fails. A
  // lone "." passes, so a caller that needs a digit must look for one itself.
  size_t i = digitsFrom(s, 0);
  if (i < s.size() && s[i] == '.') ++i;
  i += digitsFrom(s, i);
  return i == s.size();
}

// An unknown operator gives false, also for a "not equal" spelled another way. For doubles, a NaN
// on either side makes every operator false except the two "not equal" ones.
template <class T>
bool ordered(T a, std::string_view op, T b) {
  if (op == "==" || op == "=") return a == b;
  if (op == "!=" || op == "!==") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  return false;
}

// The first character upper-cased (ASCII).
std::string firstUpper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Items of an integer list: plain items by integer reading (none when
// unreadable), ranges "a-b" expanded when 0 <= a <= b.
std::vector<std::optional<int32_t>> intListItems(std::string_view text) {
  // "1,3-5" gives 1, 3, 4, 5. An unreadable plain item keeps its place as an empty optional, which
  // lets the two callers fill it differently, while a malformed range adds nothing.
  std::vector<std::optional<int32_t>> out;
  for (const std::string& item : u_detail::split(text, ",")) {
    if (item.find('-') == std::string::npos) {
      out.push_back(u_detail::readInt(item));
      continue;
    }
    std::vector<std::string> ends = u_detail::split(item, "-");
    // An item such as "1-2-3" splits into three ends and is dropped.
    if (ends.size() != 2) continue;
    // Held in 64 bits because the range 0 to 2147483647 has one value more than int32_t can count.
    const int64_t from = u_detail::readInt(ends[0]).value_or(0), to = u_detail::readInt(ends[1]).value_or(0);
    if (from < 0 || from > to) continue;
    // Checked before anything is added, so a range that does not fit is left out whole, not cut
    // short, and the items after it are still read.
    if (static_cast<int64_t>(out.size()) + (to - from + 1) > U::kMaxListItems) {
      BT_TRACE("U.intStr_to_arr: skipped the range \"" + item + "\" (lists hold at most " +
               intToText(U::kMaxListItems) + " values)");
      continue;
    }
    // A 32-bit counter would overflow after a range that ends at the largest int32_t.
    for (int64_t v = from; v <= to; ++v) out.push_back(static_cast<int32_t>(v));
  }
  return out;
}

// Built on the first call and then shared. Its keys must be upper case, because lookUp upper-cases
// the text before searching.
const std::unordered_map<std::string, std::string>& shortToKey() {
  static const std::unordered_map<std::string, std::string> table = [] {
    // Not an exact inverse of keyToShort: "*" and "N*" both give NUMMULT here, but NUMMULT turns
    // back into "N*" only.
    std::unordered_map<std::string, std::string> t = {
        {"", " "},           {"\"", "QUOTE"},       {"*", "NUMMULT"},     {"+", "PLUS"},
        {",", "COMMA"},      {"-", "MINUS"},        {".", "PERIOD"},      {"/", "SLASH"},
        {"0", "ZERO"},       {"1", "ONE"},          {"10", "TEN"},        {"2", "TWO"},
        {"3", "THREE"},      {"4", "FOUR"},         {"5", "FIVE"},        {"6", "SIX"},
        {"7", "SEVEN"},      {"8", "EIGHT"},        {"9", "NINE"},        {";", "SEMICOLON"},
        {"=", "EQUALS"},     {"AT", "ALT"},         {"BK", "BACKSPACE"},  {"CP", "CAPSLOCK"},
        {"CT", "CONTROL"},   {"DE", "DELETE"},      {"DN", "DOWN"},       {"EC", "ESCAPE"},
        {"ED", "END"},       {"EN", "ENTER"},       {"HM", "HOME"},       {"IN", "INSERT"},
        {"LT", "LEFT"},      {"N+", "NUMPLUS"},     {"N-", "NUMMINUS"},   {"N.", "NUMDEC"},
        {"N*", "NUMMULT"},
        {"N/", "NUMDIV"},    {"NM", "NUMLOCK"},     {"PB", "PAUSEBREAK"}, {"PD", "PAGEDOWN"},
        {"PU", "PAGEUP"},    {"RT", "RIGHT"},       {"SC", "SCROLLLOCK"}, {"SH", "SHIFT"},
        {"SP", "SPACE"},     {"TB", "TAB"},         {"UP", "UP"},         {"[", "LBRACKET"},
        {"\\", "BACKSLASH"}, {"]", "RBRACKET"},     {"`", "ACCENT"},
    };
    // Adds N0 to N9 for NUM0 to NUM9, apart from the plain digits: "N7" gives NUM7 and "7" gives
    // SEVEN.
    for (int d = 0; d <= 9; ++d) t["N" + std::to_string(d)] = "NUM" + std::to_string(d);
    return t;
  }();
  return table;
}

// Several names may share a code: ESC and ESCAPE both become "EC", which shortToKey turns back
// into ESCAPE. A new key usually needs an entry in both tables.
const std::unordered_map<std::string, std::string>& keyToShort() {
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> t = {
        {"ACCENT", "`"},      {"ALT", "AT"},        {"BACKSLASH", "\\"},  {"BACKSPACE", "BK"},
        {"CAPSLOCK", "CP"},   {"COMMA", ","},       {"CONTROL", "CT"},    {"DELETE", "DE"},
        {"DOWN", "DN"},       {"EIGHT", "8"},       {"END", "ED"},        {"ENTER", "EN"},
        {"EQUALS", "="},      {"ESC", "EC"},        {"ESCAPE", "EC"},     {"FIVE", "5"},
        {"FOUR", "4"},        {"HOME", "HM"},       {"INSERT", "IN"},     {"LBRACKET", "["},
        {"LEFT", "LT"},       {"MINUS", "-"},       {"NINE", "9"},        {"NULL", " "},
        {"NUMDEC", "N."},     {"NUMDIV", "N/"},     {"NUMLOCK", "NM"},    {"NUMMINUS", "N-"},
        {"NUMMULT", "N*"},    {"NUMPLUS", "N+"},    {"ONE", "1"},         {"PAGEDOWN", "PD"},
        {"PAGEUP", "PU"},     {"PAUSEBREAK", "PB"}, {"PERIOD", "."},      {"PLUS", "+"},
        {"QUOTE", "\""},      {"RBRACKET", "]"},    {"RIGHT", "RT"},      {"SCROLLLOCK", "SC"},
        {"SEMICOLON", ";"},   {"SEVEN", "7"},       {"SHIFT", "SH"},      {"SIX", "6"},
        {"SLASH", "/"},       {"SPACE", "SP"},      {"TAB", "TB"},        {"TEN", "10"},
        {"THREE", "3"},       {"TWO", "2"},         {"UP", "UP"},         {"ZERO", "0"},
    };
    for (int d = 0; d <= 9; ++d) t["NUM" + std::to_string(d)] = "N" + std::to_string(d);
    return t;
  }();
  return table;
}

// A text without an entry comes back upper-cased, so keys that are their own code need no entry:
// "a" gives "A" and "f1" gives "F1" in both directions.
std::string lookUp(const std::unordered_map<std::string, std::string>& table, std::string_view text) {
  const std::string key = upper(text);
  auto found = table.find(key);
  return found == table.end() ? key : found->second;
}

}  // namespace

// Leaves the rest as it is: "hELLO" becomes "HELLO", where FUL gives "Hello".
std::string U::FU(std::string_view text) { return firstUpper(std::string(text)); }

std::string U::FUL(std::string_view text) { return firstUpper(lower(text)); }

std::string U::FU_(std::string_view text) {
  std::string out;
  // A flag rather than a test for empty output: a leading space gives an empty first word, and its
  // space would be lost. As empty pieces are kept, double spaces survive too.
  bool first = true;
  for (const std::string& word : u_detail::split(text, " ")) {
    if (!first) out += ' ';
    out += FU(word);
    first = false;
  }
  return out;
}

// Modes are matched exactly, in lower case; another mode returns the text unchanged.
std::string U::strCase(std::string_view text, std::string_view mode) {
  if (mode == "fu") return FU(text);
  if (mode == "fu_") return FU_(text);
  if (mode == "l") return lower(text);
  if (mode == "u") return upper(text);
  return std::string(text);
}

// Only "true" in any case and "1" count as true, so "yes" and " true" are false.
bool U::boolify(std::string_view text) {
  const std::string t = lower(text);
  return t == "true" || t == "1";
}

bool U::compareStringVars(const std::optional<std::string>& value1, const std::optional<std::string>& value2,
                          std::string_view type, std::string_view op) {
  // For bool, float and int an absent value is read as empty text; the string branch goes back to
  // the optionals.
  const std::string a = value1.value_or(""), b = value2.value_or("");
  if (type == "bool") {
    const bool x = boolify(a), y = boolify(b);
    if (op == "==" || op == "=") return x == y;
    if (op == "!=" || op == "!==") return x != y;
    return false;
  }
  if (type == "float") return ordered(parseFloat(a), op, parseFloat(b));
  // An unreadable integer counts as 0, so it equals "0" here.
  if (type == "int") return ordered(u_detail::readInt(a).value_or(0), op, u_detail::readInt(b).value_or(0));
  if (type == "string") {
    // Compares the optionals themselves: two absent values are equal, but an absent one differs
    // from a present empty text.
    const bool same = value1 == value2;
    if (op == "==" || op == "=") return same;
    if (op == "!=" || op == "!==") return !same;
    return false;
  }
  return false;
}

bool U::test_int(int32_t a, std::string_view op, int32_t b) {
  if (op == "=" || op == "!==") return false;  // only the six operators of this test
  return ordered(a, op, b);
}

// There is no tolerance: 0.1 + 0.2 against 0.3 is false for "==", so computed values are better
// tested with a range.
bool U::test_float(double a, std::string_view op, double b) {
  if (op == "=" || op == "!==") return false;
  return ordered(a, op, b);
}

// "-5", ".5" and "5." pass; "+5", "--5" and "1e3" do not.
bool U::isStrNum(std::optional<std::string_view> text) {
  if (!text || text->empty()) return false;
  std::string_view s = *text;
  if (s[0] == '-') s.remove_prefix(1);
  // A sign or a point alone is no number.
  return s.find_first_of("0123456789") != std::string_view::npos && unsignedNumberText(s);
}

// Digits only, so "-5" fails here although isStrNum accepts it.
bool U::isStrInt(std::optional<std::string_view> text) {
  return text && !text->empty() && digitsFrom(*text, 0) == text->size();
}

bool U::isStrFloat(std::optional<std::string_view> text) {
  if (!text) return false;
  std::string_view s = *text;
  const size_t whole = digitsFrom(s, 0);
  // The size test must precede the index, as a text of digits alone has no character at that
  // place. Digits are needed on both sides of the point: "1.5" passes, ".5" and "1." fail, and so
  // does a signed number.
  if (whole == 0 || whole >= s.size() || s[whole] != '.') return false;
  const size_t fraction = digitsFrom(s, whole + 1);
  return fraction > 0 && whole + 1 + fraction == s.size();
}

// "12.5%" gives 0.125. A text without the closing "%" or with a sign gives NaN, which callers must
// test with std::isnan, since NaN does not equal itself.
double U::perc_to_float(std::string_view text) {
  if (text.empty() || text.back() != '%') return std::nan("");
  std::string_view number = text.substr(0, text.size() - 1);
  if (!unsignedNumberText(number)) return std::nan("");
  return parseFloat(number) / 100;
}

std::string U::padDigits(int32_t number, int32_t digits, std::string_view pad) {
  if (digits > kMaxPadDigits) {
    BT_TRACE("U.padDigits: " + intToText(digits) + " digits asked, padded to " + intToText(kMaxPadDigits));
    digits = kMaxPadDigits;
  }
  // The sign goes in front of the padding: -5 to three digits is "-005".
  const std::string digitsText = intToText(number);
  const bool negative = number < 0;
  // Counts digits without the sign. Working on the text avoids negating the number, which would
  // overflow for the lowest int32_t.
  const int32_t count = static_cast<int32_t>(digitsText.size()) - (negative ? 1 : 0);
  std::string out = negative ? "-" : "";
  // Adds one whole pad text for each missing digit: 5 to three digits with "0" is "005", and a pad
  // of two characters adds four. A number already long enough is not shortened.
  for (int32_t have = count; have < digits; ++have) {
    // The digit limit bounds only the number of repeats, so a long pad text needs this limit on
    // size too. The number itself is still appended after a stop.
    if (out.size() + pad.size() > kMaxPadBytes) {
      BT_TRACE("U.padDigits: padding stopped at " + intToText(static_cast<int32_t>(out.size())) + " characters");
      break;
    }
    out += pad;
  }
  return out + digitsText.substr(negative ? 1 : 0);
}

// FlxColor::fromString decides what is readable; safe only chooses between returning def and
// throwing.
int32_t U::parseHex(std::string_view text, bool /*cast32Bit*/, bool safe, int32_t def) {
  if (std::optional<FlxColor> c = FlxColor::fromString(text)) return c->toInt();
  if (safe) return def;
  throw Error("U.parseHex() unable to parse hex String " + std::string(text));
}

// Traces a bad text and goes on with def, where parseHex would throw by default. The caller's
// `where` goes in front of the message, as xml_colorOr does with the element and attribute.
FlxColor U::colorOr(std::string_view text, FlxColor def, std::string_view where) {
  if (std::optional<FlxColor> c = FlxColor::fromString(text)) return *c;
  BT_TRACE(std::string(where) + ": \"" + std::string(text) + "\" is no colour; " + def.toHexString() + " used");
  return def;
}

int32_t U::hexChar2dec(std::string_view text) {
  // Accepted as a whole word; hex2dec passes single characters and does not come through here.
  if (text == "10") return 10;
  if (text.size() == 1) {
    const char c = text[0];
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  }
  throw Error("U.hexChar2dec() illegal char(" + std::string(text) + ")");
}

int32_t U::hex2dec(std::string_view text) {
  // One pass over the 16-bit units (indexing the UTF-8 text unit by unit
  // would rescan it for every digit).
  const std::u16string units = utf16::toUtf16(text);
  // Unsigned, so large values wrap instead of overflowing: "FFFFFFFF" gives -1. From the ninth
  // digit on the place is 0, so further digits add nothing but are still checked.
  uint32_t sum = 0, place = 1;
  // Runs from the last digit: "1F" adds 15 × 1 and 1 × 16 to give 31. Testing before the decrement
  // lets the unsigned index stop at 0, and empty text gives 0.
  for (size_t i = units.size(); i-- > 0;) {
    const std::string digit = utf16::fromUtf16(std::u16string_view(units).substr(i, 1));
    sum += static_cast<uint32_t>(hexChar2dec(digit)) * place;
    place *= 16;
  }
  return static_cast<int32_t>(sum);
}

// Gives red, green and blue and drops the top byte: 0xFF336699 becomes 51, 102, 153.
std::vector<int32_t> U::hex2rgb(int32_t color) {
  const uint32_t c = static_cast<uint32_t>(color);
  return {static_cast<int32_t>((c >> 16) & 0xFF), static_cast<int32_t>((c >> 8) & 0xFF),
          static_cast<int32_t>(c & 0xFF)};
}

// Channels must lie in 0 to 255, as they are joined without masking: a green of 256 would set the
// lowest bit of red.
int32_t U::rgb2hex(int32_t red, int32_t green, int32_t blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
                              static_cast<uint32_t>(blue));
}

int32_t U::interpolate(int32_t color1, int32_t color2, double t) {
  // Written as a negation so that NaN becomes 0 too; "t < 0" would let it through to the integer
  // conversion.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  const std::vector<int32_t> a = hex2rgb(color1), b = hex2rgb(color2);
  int32_t mixed[3];
  // Fractions are cut off: halfway from 0 to 255 is 127.5 and gives 127. The top byte of both
  // colours is lost in hex2rgb, so the result has 0 there.
  for (int i = 0; i < 3; ++i) mixed[i] = static_cast<int32_t>(a[i] * (1 - t) + b[i] * t);
  return rgb2hex(mixed[0], mixed[1], mixed[2]);
}

std::vector<int32_t> U::intStr_to_arr(std::string_view text) {
  std::vector<int32_t> out;
  // An unreadable item becomes 0 and so keeps its position; intStr_to_arrStr writes "null" there,
  // which can still be told from a real 0.
  for (const std::optional<int32_t>& v : intListItems(text)) out.push_back(v.value_or(0));
  return out;
}

std::vector<std::string> U::intStr_to_arrStr(std::string_view text) {
  std::vector<std::string> out;
  for (const std::optional<int32_t>& v : intListItems(text)) out.push_back(v ? intToText(*v) : "null");
  return out;
}

std::vector<int32_t> U::splitBitString(std::string_view text) {
  std::vector<int32_t> out;
  for (const std::string& line : u_detail::split(text, "\n")) {
    // Rows are joined without a mark: "01\n10" gives 0, 1, 1, 0. With rows of equal length, cell
    // (x, y) is at y × width + x, the width coming from bitStringDimensions. A character that is
    // no digit becomes a 0 cell, so the later cells stay in place.
    for (const char16_t code : utf16::toUtf16(line)) out.push_back(code >= u'0' && code <= u'9' ? code - u'0' : 0);
  }
  return out;
}

platform::Point U::bitStringDimensions(std::string_view text) {
  platform::Point p(0, 0);
  std::vector<std::string> lines = u_detail::split(text, "\n");
  // "010\n111" gives (3, 2). A single line gives (0, 0), and the width is taken from the first
  // line alone, staying 0 when that has fewer than two units.
  if (lines.size() >= 2) {
    p.y = static_cast<double>(lines.size());
    if (utf16::length(lines[0]) >= 2) p.x = utf16::length(lines[0]);
  }
  return p;
}

// Case does not matter: "ct" gives "CONTROL".
std::string U::getFlxKeyTextFromShortText(std::string_view text) { return lookUp(shortToKey(), text); }

std::string U::getShortTextFromFlxKeyText(std::string_view text) { return lookUp(keyToShort(), text); }

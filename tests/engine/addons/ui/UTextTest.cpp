// Text, number and colour helpers of `U` as tables of cases.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/fixtures/ErrorText.h"
#include "engine/addons/ui/U.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

// FU changes just the first character, while FUL also lowers the rest, so "hELLO" gives "HELLO"
// from one and "Hello" from the other. FU_ capitalises after each space and keeps runs of spaces,
// hence "Big  Dog". The mode word of strCase is case-sensitive: "u" raises the text, "U" returns
// it unchanged.
TEST(UText, CaseChanges) {
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {U::FU("hello world"), "Hello world"}, {U::FU(""), ""},
      {U::FU("hELLO"), "HELLO"},             {U::FUL("hELLO"), "Hello"},
      {U::FU_("big red dog"), "Big Red Dog"}, {U::FU_("big  dog"), "Big  Dog"},
      {U::FU_(" a"), " A"},                  {U::strCase("MiX", "u"), "MIX"},
      {U::strCase("MiX", "U"), "MiX"},       {U::strCase("MiX", "l"), "mix"},
      {U::strCase("mix it", "fu"), "Mix it"}, {U::strCase("mix it", "fu_"), "Mix It"},
      {U::strCase("mix", ""), "mix"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The type word decides how both texts are read. "5" < "10" holds as int but not as string, where
// '5' sorts after '1'. Unreadable text counts as 0 for int, so "abc" equals "0", but for float it
// equals nothing, not even itself, so != is true. As bool, "yes" reads as false, and "<" yields
// false. An absent string equals another absent one but differs from an empty one.
TEST(UText, TypedComparisonsByOperatorWord) {
  struct Case {
    std::optional<std::string> a, b;
    const char* type;
    const char* op;
    bool expected;
  };
  const Case cases[] = {
      {"5", "10", "int", "<", true},          {"5", "10", "string", "<", false},
      {"1.0", "1", "float", "=", true},       {"1.0", "1", "string", "==", false},
      {"5", "10", "Int", "<", false},         {"0x10", "16", "int", "==", true},
      {"abc", "0", "int", "==", true},        {"abc", "abc", "float", "==", false},
      {"abc", "abc", "float", "!=", true},    {"abc", "1", "float", "!==", true},
      {"2.5", "2.5", "float", ">=", true},    {"3", "2", "int", "<=", false},
      {"TRUE", "1", "bool", "==", true},      {"yes", "0", "bool", "!=", false},
      {"true", "true", "bool", "<", false},   {"a", "a", "string", "=", true},
      {"a", "b", "string", "!==", true},      {std::nullopt, std::nullopt, "string", "==", true},
      {std::nullopt, "", "string", "==", false}, {"1", "1", "int", "<>", false},
      {"-0x10", "0", "int", "==", true},      {" 0x10", "16", "int", "==", false},
  };
  // value_or only serves the failure message; the comparison itself receives the optionals, so
  // absent and empty stay distinct.
  for (const Case& c : cases)
    EXPECT_EQ(U::compareStringVars(c.a, c.b, c.type, c.op), c.expected)
        << c.a.value_or("(none)") << " " << c.op << " " << c.b.value_or("(none)") << " as " << c.type;

  EXPECT_TRUE(U::test_int(2, "<=", 2));
  EXPECT_TRUE(U::test_int(2, "!=", 3));
  EXPECT_FALSE(U::test_int(2, "=", 2));  // not one of its operators
  // Fractions on both sides count.
  struct FloatCase {
    double a;
    const char* op;
    double b;
    bool expected;
  };
  // Several pairs share a whole part, so cutting to integers would change the answer: 1.5 < 1.7
  // would become 1 < 1, which is false.
  const FloatCase floats[] = {
      {1.5, "<", 1.7, true},   {1.5, ">", 1.7, false},  {1.7, "==", 1.7, true}, {1.7, "==", 1.0, false},
      {-0.5, ">", -1.9, true}, {-1.5, "<", -1.2, true}, {2.25, ">=", 2.25, true}, {0.1, "<=", 0.0, false},
      {0.5, "!=", 0.0, true},
  };
  for (const FloatCase& c : floats) EXPECT_EQ(U::test_float(c.a, c.op, c.b), c.expected) << c.a << c.op << c.b;
  // NaN is unordered: each comparison with it is false except "!=".
  const double nan = std::nan("");
  for (const char* op : {"==", "<", "<=", ">", ">="}) EXPECT_FALSE(U::test_float(nan, op, 1)) << op;
  EXPECT_TRUE(U::test_float(nan, "!=", 1));
}

TEST(UText, NumberTestsAndPercentages) {
  // A number here is an optional minus, digits and at most one point, with at least one digit
  // somewhere. "7." and "-.5" pass, while a plus sign, an exponent or a leading space fails.
  for (const char* yes : {"12.5", "-3", ".5", "-.5", "7", "7.", "-7."}) EXPECT_TRUE(U::isStrNum(yes)) << yes;
  for (const char* no : {"", "1.2.3", "abc", " 1", "1e5", "+1", "--1", "1-", "-", ".", "-."})
    EXPECT_FALSE(U::isStrNum(no)) << no;
  EXPECT_FALSE(U::isStrNum(std::nullopt));
  // Stricter than isStrNum: digits alone, so even "-1" is refused.
  for (const char* yes : {"0", "123"}) EXPECT_TRUE(U::isStrInt(yes)) << yes;
  for (const char* no : {"", "-1", "1.0", "1a"}) EXPECT_FALSE(U::isStrInt(no)) << no;
  // Needs digits on both sides of a single point and takes no sign, so "1" and ".5" are numbers to
  // isStrNum but not floats here.
  for (const char* yes : {"1.0", "12.25"}) EXPECT_TRUE(U::isStrFloat(yes)) << yes;
  for (const char* no : {"1.", ".5", "1", "-1.5", "1.2.3", ""}) EXPECT_FALSE(U::isStrFloat(no)) << no;

  EXPECT_DOUBLE_EQ(U::perc_to_float("50%"), 0.5);
  EXPECT_DOUBLE_EQ(U::perc_to_float("12.5%"), 0.125);
  EXPECT_DOUBLE_EQ(U::perc_to_float("100%"), 1);
  // The loop variable holds the input text, not a NaN. Bad input is reported as NaN, which has to
  // be tested with isnan because it compares unequal to itself.
  for (const char* nan : {"-50%", "50", "", "%", "5 %", "a%", "50%%"})
    EXPECT_TRUE(std::isnan(U::perc_to_float(nan))) << nan;
}

TEST(UText, PaddedDigits) {
  struct Case {
    int32_t number, digits;
    const char* pad;
    const char* expected;
  };
  // The minus sign does not count as a digit: -5 to 3 digits is "-005". One whole pad is added per
  // missing digit, so 5 with "ab" lacks two and becomes "abab5". The smallest int32 is written as
  // a subtraction because its magnitude does not fit the type, and it must still print all ten of
  // its digits.
  const Case cases[] = {
      {7, 3, "0", "007"},   {1234, 3, "0", "1234"}, {0, 2, "0", "00"},   {-5, 3, "0", "-005"},
      {10, 3, "0", "010"},  {99, 3, " ", " 99"},    {5, 3, "ab", "abab5"}, {5, 0, "0", "5"},
      {-42, 2, "0", "-42"}, {-1234, 6, "0", "-001234"}, {-2147483647 - 1, 12, "0", "-002147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(U::padDigits(c.number, c.digits, c.pad), c.expected);
  // The capture has to exist before the oversized request, since the trace is emitted during that
  // call.
  TraceCapture traces;
  EXPECT_EQ(U::padDigits(1, 2000000000).size(), static_cast<size_t>(U::kMaxPadDigits));
  EXPECT_TRUE(traces.mentions("U.padDigits"));
  // A long pad times many digits: the padding is bounded, whole copies only.
  const std::string longPad(64 * 1024, '0');
  const std::string padded = U::padDigits(1, U::kMaxPadDigits, longPad);
  EXPECT_LE(padded.size(), U::kMaxPadBytes + 1);
  // The total is some number of complete pads plus the single digit "1", so the remainder is 1; a
  // pad cut short would change it.
  EXPECT_EQ(padded.size() % longPad.size(), 1u);
}

TEST(UText, HexadecimalAndColourValues) {
  // Six digits get an opaque alpha of FF, whereas eight digits keep the alpha they carry.
  EXPECT_EQ(U::parseHex("0x00FF00"), static_cast<int32_t>(0xFF00FF00u));
  EXPECT_EQ(U::parseHex("#12345678"), 0x12345678);
  EXPECT_EQ(U::parseHex("blue"), static_cast<int32_t>(0xFF0000FFu));
  // With these arguments unreadable text returns the last one, 7, instead of throwing as the next
  // call does.
  EXPECT_EQ(U::parseHex("nope", true, true, 7), 7);
  EXPECT_EQ(errorText([] { U::parseHex("nope"); }), "U.parseHex() unable to parse hex String nope");

  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case hex[] = {{"ff", 255}, {"FF", 255}, {"", 0}, {"10", 16}, {"7fffffff", 0x7FFFFFFF},
                      {"ffffffff", -1}, {"100000000", 0}};  // 32-bit arithmetic
  for (const Case& c : hex) EXPECT_EQ(U::hex2dec(c.text), c.expected) << c.text;
  EXPECT_EQ(errorText([] { U::hex2dec("1g"); }), "U.hexChar2dec() illegal char(g)");
  // No prefix is stripped: the 0 is a valid digit and the x is what gets rejected.
  EXPECT_EQ(errorText([] { U::hex2dec("0x1"); }), "U.hexChar2dec() illegal char(x)");
  EXPECT_EQ(U::hexChar2dec("10"), 10);
  EXPECT_EQ(U::hexChar2dec("c"), 12);
  EXPECT_EQ(errorText([] { U::hexChar2dec("11"); }), "U.hexChar2dec() illegal char(11)");

  // The alpha byte 0x80 is dropped, leaving red, green and blue in that order.
  EXPECT_EQ(U::hex2rgb(static_cast<int32_t>(0x80FF8001u)), (std::vector<int32_t>{255, 128, 1}));
  EXPECT_EQ(U::rgb2hex(255, 128, 0), 0xFF8000);
  EXPECT_EQ(U::rgb2hex(0, 256, 0), 0x010000);  // no masking: spills into red
  // Halfway, red falls from 255 to 127.5 and blue rises to the same, both cut to 0x7F. The result
  // carries no alpha. Amounts outside 0 to 1 are held to the nearer end, and NaN yields the first
  // colour.
  EXPECT_EQ(U::interpolate(static_cast<int32_t>(0xFFFF0000u), static_cast<int32_t>(0xFF0000FFu), 0.5), 0x7F007F);
  EXPECT_EQ(U::interpolate(static_cast<int32_t>(0xFFFF0000u), static_cast<int32_t>(0xFF0000FFu), 2), 0x0000FF);
  EXPECT_EQ(U::interpolate(static_cast<int32_t>(0xFFFF0000u), static_cast<int32_t>(0xFF0000FFu), -1), 0xFF0000);
  EXPECT_EQ(U::interpolate(static_cast<int32_t>(0xFFFF0000u), 0, std::nan("")), 0xFF0000);
}

TEST(UText, IntegerListsWithRanges) {
  using Ints = std::vector<int32_t>;
  struct Case {
    const char* text;
    Ints expected;
  };
  // Ranges include both ends, and a reversed one gives nothing. An empty side counts as 0, so "-2"
  // runs from 0 to 2. More than one dash, as in "1-2-3" or "-1-2", also gives nothing. Duplicates
  // are kept.
  const Case cases[] = {
      {"1,3-5,8", {1, 3, 4, 5, 8}}, {"5-3", {}},       {"-2", {0, 1, 2}}, {"a", {0}},
      {"2,2", {2, 2}},              {"1-2-3", {}},     {"0x2-3", {2, 3}}, {"", {0}},
      {"4-4", {4}},                 {"-1-2", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(U::intStr_to_arr(c.text), c.expected) << c.text;
  // The text form marks an unreadable entry as "null", where the integer form gives 0.
  EXPECT_EQ(U::intStr_to_arrStr("1,x,2-3"), (std::vector<std::string>{"1", "null", "2", "3"}));

  // A range up to the largest integer neither loops forever nor fills memory.
  TraceCapture traces;
  EXPECT_EQ(U::intStr_to_arr("7,2147483640-2147483647"), (Ints{7, 2147483640, 2147483641, 2147483642, 2147483643,
                                                               2147483644, 2147483645, 2147483646, 2147483647}));
  // The oversized range is dropped as a whole and traced, while its neighbours 1 and 2 survive.
  EXPECT_EQ(U::intStr_to_arr("1,0-2147483647,2"), (Ints{1, 2}));
  EXPECT_TRUE(traces.mentions("0-2147483647"));
}

TEST(UText, DigitGrids) {
  EXPECT_EQ(U::splitBitString("10\n01"), (std::vector<int32_t>{1, 0, 0, 1}));
  // A character that is no digit still takes a cell, as 0, and digits above 1 keep their value;
  // line breaks take none.
  EXPECT_EQ(U::splitBitString("2x\n9"), (std::vector<int32_t>{2, 0, 9}));
  // One value per 16-bit unit: one for é, two for a character above U+FFFF.
  EXPECT_EQ(U::splitBitString("\xC3\xA9" "1\n" "\xF0\x9D\x94\xB8" "1"), (std::vector<int32_t>{0, 1, 0, 0, 1}));
  struct Case {
    const char* text;
    double x, y;
  };
  // Text without a line break measures 0 by 0, and a single column reports width 0 but still
  // counts its 3 rows.
  const Case dims[] = {{"101\n010", 3, 2}, {"101", 0, 0}, {"1\n0\n1", 0, 3}, {"", 0, 0}};
  for (const Case& c : dims) {
    platform::Point p = U::bitStringDimensions(c.text);
    EXPECT_EQ(p.x, c.x) << c.text;
    EXPECT_EQ(p.y, c.y) << c.text;
  }
}

TEST(UText, ShortKeyCodesBothWays) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Short codes ignore case, as "N*" and "n*" show, and an empty code gives a space rather than an
  // empty name.
  const Case toKey[] = {{"sp", "SPACE"}, {"f1", "F1"}, {"", " "},        {"N+", "NUMPLUS"}, {"n5", "NUM5"},
                        {"*", "NUMMULT"}, {"`", "ACCENT"}, {"\\", "BACKSLASH"}, {"10", "TEN"}, {"ec", "ESCAPE"},
                        {"N*", "NUMMULT"}, {"n*", "NUMMULT"}};
  for (const Case& c : toKey) EXPECT_EQ(U::getFlxKeyTextFromShortText(c.in), c.out) << c.in;
  const Case toShort[] = {{"escape", "EC"}, {"ESC", "EC"},  {"NUMMULT", "N*"}, {"NULL", " "}, {"num0", "N0"},
                          {"quote", "\""}, {"ACCENT", "`"}, {"A", "A"},        {"space", "SP"}};
  for (const Case& c : toShort) EXPECT_EQ(U::getShortTextFromFlxKeyText(c.in), c.out) << c.in;
  // Every short code a key name writes reads back as that key.
  for (const char* key : {"NUMMULT", "NUMPLUS", "NUMDEC", "ESCAPE", "NUM7", "QUOTE", "SPACE", "TEN"})
    EXPECT_EQ(U::getFlxKeyTextFromShortText(U::getShortTextFromFlxKeyText(key)), key) << key;
  // "*" reads as the multiply key as well; NULL writes a space, which reads back as itself.
  EXPECT_EQ(U::getShortTextFromFlxKeyText(U::getFlxKeyTextFromShortText("*")), "N*");
  EXPECT_EQ(U::getFlxKeyTextFromShortText(U::getShortTextFromFlxKeyText("NULL")), " ");
}

// These calls find the methods by string, so renaming one in U still compiles and fails only at
// run time.
TEST(UText, ReachableByName) {
  Dynamic u(Class::byName("engine.addons.ui.U"));
  using List = std::vector<Dynamic>;
  // The pad is left out, so the default "0" must apply through reflection too.
  EXPECT_EQ(Reflect::callMethod(u, "padDigits", List{7, 3}).asString(), "007");
  EXPECT_TRUE(Reflect::callMethod(u, "compareStringVars", List{"5", "10", "int", "<"}).asBool());
  EXPECT_EQ(Reflect::callMethod(u, "intStr_to_arr", List{"1,3-4"}).length(), 3);
  // Both colours exceed the int32 range as unsigned values, so the call must wrap them to the same
  // bits the direct call passes.
  EXPECT_EQ(Reflect::callMethod(u, "interpolate", List{0xFFFF0000u, 0xFF0000FFu, 0.5}).asNumber(), 0x7F007F);
  EXPECT_EQ(Reflect::callMethod(u, "bitStringDimensions", List{"11\n00"}).get("y").asNumber(), 2);
  EXPECT_THROW(Reflect::callMethod(u, "hex2dec", List{"zz"}), Error);
  // A text where a number belongs raises Error instead of being read as 0.
  EXPECT_THROW(Reflect::callMethod(u, "padDigits", List{"seven", 3}), Error);
}

}  // namespace

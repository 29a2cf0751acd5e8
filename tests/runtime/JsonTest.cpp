/*
 * Checks the runtime's JSON reader and writer with small literal texts, comparing the Dynamic
 * values, output strings and error messages that come back. Texts that should be refused go
 * through errorOf, where the line and column in the message matter as much as the wording. Writer
 * tests call Json::stringify, and some parse its output again, so the two halves must agree on how
 * numbers and strings are spelled. JsonProbe is a reflected class whose table drives how an object
 * is written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

namespace {
// Returns the message of the Error that parsing raises, or an empty string when the text is
// accepted. An expected fragment is not found in an empty message, so a text accepted by mistake
// fails the test too.
std::string errorOf(std::string_view text, Json::ReadOptions opts = {}) {
  try {
    Json::parse(text, opts);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(JsonRead, IntAndFloatStayDistinct) {
  // A fraction or an exponent makes a number a Float even when its value is whole, as with 2.0 and
  // 1e2. Plain digits give an Int while they fit 32 bits: -2147483648 is the lowest value that
  // does, and 4294967296 (2^32) is past the upper end.
  Dynamic v = Json::parse(R"({"bpm": 150, "speed": 2.0, "big": 4294967296, "neg": -2147483648, "exp": 1e2})");
  EXPECT_TRUE(v.get("bpm").isInt());
  EXPECT_EQ(v.get("bpm").intValue(), 150);
  EXPECT_TRUE(v.get("speed").isFloat());
  EXPECT_EQ(v.get("speed").floatValue(), 2.0);
  EXPECT_TRUE(v.get("big").isFloat());  // beyond 32 bits
  EXPECT_EQ(v.get("big").floatValue(), 4294967296.0);
  EXPECT_TRUE(v.get("neg").isInt());
  EXPECT_EQ(v.get("neg").intValue(), INT32_MIN);
  EXPECT_TRUE(v.get("exp").isFloat());
}

TEST(JsonRead, NullDiffersFromAbsentAndKeyOrderIsKept) {
  Dynamic v = Json::parse(R"({"z": null, "a": [1, "x", true, null, [2.5]], "m": {}})");
  EXPECT_TRUE(v.has("z"));
  // get() answers null both for a member holding null and for an absent name, so has() is what
  // tells the two apart.
  EXPECT_TRUE(v.get("z").isNull());
  EXPECT_FALSE(v.has("missing"));
  EXPECT_TRUE(v.get("missing").isNull());
  EXPECT_EQ(v.keys(), (std::vector<std::string>{"z", "a", "m"}));
  Dynamic a = v.get("a");
  ASSERT_EQ(a.length(), 5);
  EXPECT_EQ(a.at(1).asString(), "x");
  EXPECT_TRUE(a.at(2).boolValue());
  EXPECT_TRUE(a.at(3).isNull());
  EXPECT_EQ(a.at(4).at(0).floatValue(), 2.5);
}

TEST(JsonRead, StringsAreUnescaped) {
  Dynamic v = Json::parse(R"(["a\"b\\c\/d\n", "\u00e9\ud83c\udfb5", "caf\u00e9"])");
  EXPECT_EQ(v.at(0).asString(), "a\"b\\c/d\n");
  EXPECT_EQ(v.at(1).asString(), "\xC3\xA9\xF0\x9F\x8E\xB5");
}

TEST(JsonRead, MalformedTextGivesLineAndColumn) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "expected ':' at line 3, column 7"},
      {"[1, 2,]", "unexpected character at line 1, column 7"},
      {"{\"a\": tru}", "invalid literal at line 1, column 7"},
      {"[\"open", "unterminated string at line 1, column 7"},
      {"{\"a\": 01}", "at line 1, column 8"},
      {"[1] x", "unexpected text after the value at line 1, column 5"},
      {"", "JSON parse error"},
  };
  for (const Case& c : cases) {
    std::string e = errorOf(c.text);
    EXPECT_NE(e.find(c.expect), std::string::npos) << c.text << " -> " << e;
  }
}

// Refusals the fast parser makes beyond the grammar (number range, escapes
// naming half a character, malformed UTF-8) name their place like the others.
TEST(JsonRead, EveryRefusalNamesItsLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    const char* expect;
  };
  // A number is reported at its first character, sign included, and a bad surrogate or byte
  // sequence at its start, so a high surrogate followed by a letter names the first escape. Both
  // overlong forms spell a slash in more bytes than needed; ED A0 80 would decode to the surrogate
  // U+D800 and F4 90 80 80 to U+110000.
  const Case cases[] = {
      {"double overflow", "[1,\n 1e400]", "number out of range at line 2, column 2"},
      {"negative double overflow", "{\"a\": -2.5e999}", "number out of range at line 1, column 7"},
      {"integer past 64 bits", "[18446744073709551616]", "integer out of range at line 1, column 2"},
      {"negative integer past 64 bits", "[0, -9223372036854775809]", "integer out of range at line 1, column 5"},
      {"lone high surrogate", "[\"ab\\ud800\"]", "unpaired surrogate in \\u escape at line 1, column 5"},
      {"high surrogate then a letter", "[\"\\uD83D\\u0041\"]", "unpaired surrogate in \\u escape at line 1, column 3"},
      {"lone low surrogate", "\n\n  \"\\uDC00\"", "unpaired surrogate in \\u escape at line 3, column 4"},
      {"stray continuation byte", "[\"a\x80\"]", "invalid UTF-8 at line 1, column 4"},
      {"overlong slash", "[\"\xC0\xAF\"]", "invalid UTF-8 at line 1, column 3"},
      {"overlong three bytes", "[\"\xE0\x80\xAF\"]", "invalid UTF-8 at line 1, column 3"},
      {"encoded surrogate", "[\"\xED\xA0\x80\"]", "invalid UTF-8 at line 1, column 3"},
      {"above U+10FFFF", "[\"\xF4\x90\x80\x80\"]", "invalid UTF-8 at line 1, column 3"},
      {"cut sequence", "[\"\xE2\x82\"]", "invalid UTF-8 at line 1, column 3"},
      {"byte not in UTF-8", "{\"k\xFF\": 1}", "invalid UTF-8 at line 1, column 4"},
      {"empty text", "", "unexpected end of text at line 1, column 1"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "unexpected end of text at line 1, column 1"},
  };
  for (const Case& c : cases) {
    std::string e = errorOf(c.text);
    EXPECT_NE(e.find(c.expect), std::string::npos) << c.name << " -> " << e;
  }
  Json::ReadOptions small;
  small.maxBytes = 8;
  // The text is 11 bytes; with a limit of 8 the place named is column 9, the first byte over the
  // limit.
  EXPECT_NE(errorOf("[1,2,3,4,5]", small).find("at line 1, column 9"), std::string::npos) << errorOf("[1,2,3,4,5]", small);

  // Well-formed neighbours of those cases are read.
  EXPECT_EQ(Json::parse("\"\\ud83d\\ude00\"").asString(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Json::parse("\"\xF4\x8F\xBF\xBF\xE2\x82\xAC\"").asString(), "\xF4\x8F\xBF\xBF\xE2\x82\xAC");
  // Underflow is not treated like overflow: a value too small for a double reads as zero.
  EXPECT_EQ(Json::parse("[1e-400]").at(0).floatValue(), 0.0);
  EXPECT_EQ(Json::parse("[18446744073709551615]").at(0).floatValue(), 18446744073709551615.0);
  EXPECT_EQ(Json::parse("[-9223372036854775808]").at(0).floatValue(), -9223372036854775808.0);
}

// Editors write a byte-order mark at the start of UTF-8 files.
TEST(JsonRead, AByteOrderMarkAtTheStartIsSkipped) {
  Dynamic v = Json::parse("\xEF\xBB\xBF{\"a\": [1, \"\xC3\xA9\"]}");
  EXPECT_EQ(v.get("a").at(0).intValue(), 1);
  EXPECT_EQ(v.get("a").at(1).asString(), "\xC3\xA9");
  // Positions count from after the mark, as the editor shows them.
  EXPECT_NE(errorOf("\xEF\xBB\xBF[1, x]").find("at line 1, column 5"), std::string::npos) << errorOf("\xEF\xBB\xBF[1, x]");
  // A mark anywhere else is not whitespace.
  EXPECT_NE(errorOf("[1, \xEF\xBB\xBF 2]").find("at line 1, column 5"), std::string::npos);
}

TEST(JsonRead, DeepNestingAndOversizeAreRefused) {
  // The brackets are never closed, so with default options the depth error has to come before the
  // end of the text is reached.
  std::string deep(100000, '[');
  std::string e = errorOf(deep);
  EXPECT_NE(e.find("nesting too deep"), std::string::npos) << e;
  Json::ReadOptions small;
  small.maxDepth = 4;
  // Depth counts containers, and the number inside takes no level: four brackets fit a limit of 4
  // and five do not.
  EXPECT_NO_THROW(Json::parse("[[[[1]]]]", small));
  EXPECT_NE(errorOf("[[[[[1]]]]]", small).find("nesting too deep"), std::string::npos);
  small.maxBytes = 8;
  EXPECT_NE(errorOf("[1,2,3,4,5]", small).find("too large"), std::string::npos);
}

TEST(JsonWrite, CompactAndTabIndentedForms) {
  Dynamic v = Json::parse(R"({"song": "Test", "notes": [[0, 1, 0.5], []], "meta": {}, "bpm": 150.0, "v": true})");
  // 150.0 is written as 150, so a Float with a whole value loses that mark in the text and would
  // be read back as an Int.
  EXPECT_EQ(Json::stringify(v), R"({"song":"Test","notes":[[0,1,0.5],[]],"meta":{},"bpm":150,"v":true})");
  EXPECT_EQ(Json::stringify(v, "\t"),
            "{\n"
            "\t\"song\": \"Test\",\n"
            "\t\"notes\": [\n"
            "\t\t[\n"
            "\t\t\t0,\n"
            "\t\t\t1,\n"
            "\t\t\t0.5\n"
            "\t\t],\n"
            "\t\t[]\n"
            "\t],\n"
            "\t\"meta\": {},\n"
            "\t\"bpm\": 150,\n"
            "\t\"v\": true\n"
            "}");
}

TEST(JsonWrite, NumbersAndStringsRoundTrip) {
  Dynamic v = Dynamic::array({0.1, 6.1, -0.0, 1e21, 123456789.125, std::nan(""), INFINITY, INT32_MIN,
                              "q\"\\\n\x01\xC3\xA9"});
  std::string text = Json::stringify(v);
  EXPECT_EQ(text, "[0.1,6.1,-0,1e+21,123456789.125,null,null,-2147483648,\"q\\\"\\\\\\n\\u0001\xC3\xA9\"]");
  Dynamic back = Json::parse(text);
  EXPECT_EQ(back.at(0).floatValue(), 0.1);
  EXPECT_EQ(back.at(8).asString(), v.at(8).asString());
}

// What the writer writes, the reader reads back to the same double.
TEST(JsonWrite, ExtremeDoublesReadBackExactly) {
  // The reader refuses integers past 64 bits, so the writer cannot put 2^64 or
  // 123456789012345677877 down as a bare integer; they need a fraction or an exponent. The values
  // around 2^53, 2^63 and the 32-bit limits sit where a change of number type could lose a digit.
  const double cases[] = {
      9007199254740992.0,          // 2^53
      9007199254740994.0,          // 2^53 + 2
      9223372036854775808.0,       // 2^63
      -9223372036854775808.0,      // -2^63
      -9223372036854777856.0,      // next double below -2^63
      18446744073709551616.0,      // 2^64
      -18446744073709551616.0,     // -2^64
      123456789012345677877.0,     // 20 significant digits written in full
      1e21,
      1e22,
      3.4028234663852886e38,       // largest float
      1.7976931348623157e308,      // largest double
      -1.7976931348623157e308,
      2.2250738585072014e-308,     // smallest normal
      4.9406564584124654e-324,     // smallest subnormal
      0.1,
      -1e-7,
      2147483648.0,                // just past a 32-bit int
      -2147483649.0,
  };
  for (double v : cases) {
    std::string text = Json::stringify(Dynamic(v));
    Dynamic back;
    try {
      back = Json::parse(text);
    } catch (const Error& e) {
      ADD_FAILURE() << v << " written as " << text << " is refused: " << e.what();
      continue;
    }
    ASSERT_TRUE(back.isNumber()) << text;
    EXPECT_EQ(back.asNumber(), v) << text;
    EXPECT_EQ(std::signbit(back.asNumber()), std::signbit(v)) << text;
  }
}

TEST(JsonWrite, ReplacerSeesEveryValueWithItsKey) {
  Dynamic v = Json::parse(R"({"a": 1, "b": [2, 3], "c": "x"})");
  std::vector<std::string> seen;
  // The replacer runs on a container before its contents, and what it returns is what gets
  // written. The root comes first with an empty key, list elements use their index as key, and 1,
  // 2 and 3 come out as 10, 20 and 30.
  std::string text = Json::stringify(v, "", [&](const Dynamic& key, const Dynamic& value) {
    seen.push_back(key.toString());
    if (value.isInt()) return Dynamic(value.intValue() * 10);
    return value;
  });
  EXPECT_EQ(text, R"({"a":10,"b":[20,30],"c":"x"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "b", "0", "1", "c"}));
}

namespace {
class JsonProbe : public Object {
  BT_CLASS(JsonProbe, Object)
 public:
  std::string name = "bf";
  double scale = 1.0;
  int32_t fps = 24;
  std::vector<int32_t> indices{1, 2};
  void poke() {}
};
}  // namespace

BT_REFLECT(JsonProbe, "tests.JsonProbe") {
  // The order of these calls is the order in which the fields are written. The method bound last
  // must not show up in the JSON.
  c.field("name", &JsonProbe::name);
  c.field("scale", &JsonProbe::scale);
  c.field("fps", &JsonProbe::fps);
  c.field("indices", &JsonProbe::indices);
  c.method("poke", &JsonProbe::poke);
}

TEST(JsonWrite, ReflectedObjectsWriteTheirFieldsInDeclarationOrder) {
  Dynamic rec = Dynamic::record({{"character", Dynamic(make<JsonProbe>())}});
  EXPECT_EQ(Json::stringify(rec), R"({"character":{"name":"bf","scale":1,"fps":24,"indices":[1,2]}})");
}

TEST(JsonWrite, CyclicStructuresAreRefusedInsteadOfOverflowing) {
  Dynamic a = Dynamic::array();
  // The array now contains itself, so a writer that followed it without a check would not end.
  a.push(a);
  EXPECT_THROW(Json::stringify(a), Error);
  a.arrayBox()->items.clear();  // break the cycle
}

TEST(JsonWrite, IntMapsWriteTheirKeysAsDecimalMemberNames) {
  Dynamic m = Dynamic::intMap();
  m.intMapBox()->entries.set(-2147483647 - 1, Dynamic(-5));
  m.intMapBox()->entries.set(42, Dynamic("x"));
  EXPECT_EQ(Json::stringify(m), R"({"-2147483648":-5,"42":"x"})");
}

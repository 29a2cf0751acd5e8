#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"

namespace {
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

TEST(JsonRead, DeepNestingAndOversizeAreRefused) {
  std::string deep(100000, '[');
  std::string e = errorOf(deep);
  EXPECT_NE(e.find("nesting too deep"), std::string::npos) << e;
  Json::ReadOptions small;
  small.maxDepth = 4;
  EXPECT_NO_THROW(Json::parse("[[[[1]]]]", small));
  EXPECT_NE(errorOf("[[[[[1]]]]]", small).find("nesting too deep"), std::string::npos);
  small.maxBytes = 8;
  EXPECT_NE(errorOf("[1,2,3,4,5]", small).find("too large"), std::string::npos);
}

TEST(JsonWrite, CompactAndTabIndentedForms) {
  Dynamic v = Json::parse(R"({"song": "Test", "notes": [[0, 1, 0.5], []], "meta": {}, "bpm": 150.0, "v": true})");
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

TEST(JsonWrite, ReplacerSeesEveryValueWithItsKey) {
  Dynamic v = Json::parse(R"({"a": 1, "b": [2, 3], "c": "x"})");
  std::vector<std::string> seen;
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

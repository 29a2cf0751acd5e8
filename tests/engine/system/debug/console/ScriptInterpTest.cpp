// The console's expression language: what it accepts and what each command
// gives, what it refuses, and the bounds that keep a command's size, nesting
// and results small. Expected values are the arithmetic of 32-bit integers
// and doubles.

#include "engine/system/debug/console/ScriptInterp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../../EngineObjectsEnv.h"
#include "engine/system/debug/console/ScriptParser.h"

namespace {

struct Accepted {
  const char* command;
  Dynamic value;
};

// Each command with the value it gives (Int and Float told apart).
const std::vector<Accepted>& accepted() {
  static const std::vector<Accepted> rows = {
      {"1 + 2 * 3", Dynamic(7)},
      {"(1 + 2) * 3", Dynamic(9)},
      {"7 / 2", Dynamic(3.5)},
      {"6 / 3", Dynamic(2.0)},
      {"7 % 3", Dynamic(1)},
      {"-7 % 3", Dynamic(-1)},
      {"7.5 % 2", Dynamic(1.5)},
      {"2147483647 + 1", Dynamic(int32_t(-2147483647 - 1))},
      {"-(-2147483647 - 1)", Dynamic(int32_t(-2147483647 - 1))},
      {"65536 * 65536", Dynamic(0)},
      {"3000000000", Dynamic(3000000000.0)},
      {"0xFF", Dynamic(255)},
      {"0xFFFFFFFF", Dynamic(-1)},
      {"1.5e2", Dynamic(150.0)},
      {".25 + 1", Dynamic(1.25)},
      {"1 + 2.5", Dynamic(3.5)},
      {"'a' + 1", Dynamic("a1")},
      {"1.5 + \"b\"", Dynamic("1.5b")},
      {"'x\\n\\t\\'\\\\' ", Dynamic("x\n\t'\\")},
      {"\"\\x41\"", Dynamic("A")},
      {"1 < 2 && 2 < 3", Dynamic(true)},
      {"1 > 2 || 'b' > 'a'", Dynamic(true)},
      {"2 <= 2", Dynamic(true)},
      {"1 == 1.0", Dynamic(true)},
      {"'1' == 1", Dynamic(false)},
      {"null == null", Dynamic(true)},
      {"1 != 2", Dynamic(true)},
      {"!0", Dynamic(true)},
      {"!'text'", Dynamic(false)},
      {"~5", Dynamic(-6)},
      {"6 & 3", Dynamic(2)},
      {"6 | 3", Dynamic(7)},
      {"6 ^ 3", Dynamic(5)},
      {"1 << 4", Dynamic(16)},
      {"1 << 31", Dynamic(int32_t(-2147483647 - 1))},
      {"-16 >> 2", Dynamic(-4)},
      {"-1 >>> 28", Dynamic(15)},
      {"true ? 1 : 2", Dynamic(1)},
      {"0 ? 1 : 1 > 0 ? 2 : 3", Dynamic(2)},
      {"[1, 2, 3][1]", Dynamic(2)},
      {"[1, 2][5]", Dynamic()},
      {"[[1, 2], [3]][0][1]", Dynamic(2)},
      {"[1, 2, 3].length", Dynamic(3)},
      {"{a: 1, \"b c\": 2}.a", Dynamic(1)},
      {"{a: 1, \"b c\": 2}['b c']", Dynamic(2)},
      {"{}.missing", Dynamic()},
      {"'abc'.length", Dynamic(3)},
      {"'abc'[1]", Dynamic("b")},
      {"var x:Int = 5; x * 2", Dynamic(10)},
      {"var list:Array<Int> = [4]; list[0]", Dynamic(4)},
      {"var y; y", Dynamic()},
      {"a = 3; a += 4; a", Dynamic(7)},
      {"b = 10; b -= 2; b *= 3; b /= 4", Dynamic(6.0)},
      {"c = 7; c %= 4", Dynamic(3)},
      {"d = e = 2; d + e", Dynamic(4)},
      {"l = [1]; l[1] = 2; l.length", Dynamic(2)},
      {"r = {n: 1}; r.n += 1; r.n", Dynamic(2)},
      {"s = 'a'; s += 'b'; s", Dynamic("ab")},
      {"1; 2; 3", Dynamic(3)},
      {"", Dynamic()},
  };
  return rows;
}

// Commands the language refuses, with the kind of error.
struct Refused {
  const char* command;
  ScriptError::Kind kind;
};
const Refused kRefused[] = {
    {"1 +", ScriptError::Kind::UnexpectedToken},
    {"(1", ScriptError::Kind::UnexpectedToken},
    {"[1, 2", ScriptError::Kind::UnexpectedToken},
    {"var 3 = 1", ScriptError::Kind::UnexpectedToken},
    {"var true", ScriptError::Kind::UnexpectedToken},
    {"1 = 2", ScriptError::Kind::UnexpectedToken},
    {"f() = 2", ScriptError::Kind::UnexpectedToken},
    {"1 2", ScriptError::Kind::UnexpectedToken},
    {"while (true) {}", ScriptError::Kind::UnexpectedToken},
    {"function() {}", ScriptError::Kind::UnexpectedToken},
    {"@", ScriptError::Kind::InvalidChar},
    {"#x", ScriptError::Kind::InvalidChar},
    {"0x", ScriptError::Kind::InvalidChar},
    {"0x123456789", ScriptError::Kind::InvalidChar},
    {"'\\q'", ScriptError::Kind::InvalidChar},
    {"'open", ScriptError::Kind::UnterminatedText},
    {"\"open\\", ScriptError::Kind::UnterminatedText},
    {"nobody", ScriptError::Kind::UnknownVariable},
    {"nobody = nobody + 1", ScriptError::Kind::UnknownVariable},
    {"null.x", ScriptError::Kind::InvalidAccess},
    {"null[0]", ScriptError::Kind::InvalidAccess},
    {"[1][3] = 1", ScriptError::Kind::InvalidAccess},
    {"[1][-1] = 1", ScriptError::Kind::InvalidAccess},
    {"1()", ScriptError::Kind::NotCallable},
    {"{}.missing()", ScriptError::Kind::NotCallable},
    {"null - 1", ScriptError::Kind::InvalidOp},
    {"'a' * 2", ScriptError::Kind::InvalidOp},
    {"1.5 & 1", ScriptError::Kind::InvalidOp},
    {"-'a'", ScriptError::Kind::InvalidOp},
    {"[] < []", ScriptError::Kind::InvalidOp},
};

class ScriptInterpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initEngineObjects();
    parser.allowJSON = true;
    parser.allowTypes = true;
  }
  Dynamic run(const std::string& command) { return interp.expr(*parser.parseString(command)); }
  ScriptError::Kind refusal(const std::string& command) {
    try {
      run(command);
    } catch (const ScriptError& e) {
      return e.kind;
    }
    ADD_FAILURE() << command << " ran";
    return ScriptError::Kind::InvalidOp;
  }

  ScriptParser parser;
  ScriptInterp interp;
};

}  // namespace

TEST_F(ScriptInterpTest, WhatTheLanguageAccepts) {
  for (const Accepted& row : accepted()) {
    SCOPED_TRACE(row.command);
    Dynamic v = run(row.command);
    EXPECT_EQ(v.kind(), row.value.kind()) << v.toString();
    EXPECT_TRUE(v == row.value) << v.toString();
  }
}

TEST_F(ScriptInterpTest, WhatTheLanguageRefuses) {
  interp.variables.set("f", Dynamic::function([](Args) { return Dynamic(); }));
  for (const Refused& row : kRefused) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(refusal(row.command), row.kind);
  }
}

TEST_F(ScriptInterpTest, NumbersThatAreNotNumbers) {
  EXPECT_TRUE(std::isnan(run("5 % 0").asNumber()));
  EXPECT_TRUE(std::isinf(run("1 / 0").asNumber()));
  interp.variables.set("nan", Dynamic(std::nan("")));
  EXPECT_FALSE(run("nan < 1").asBool());
  EXPECT_FALSE(run("nan >= 1").asBool());
  EXPECT_FALSE(run("nan == nan").asBool());
}

TEST_F(ScriptInterpTest, AndAndOrLookOnlyAsFarAsTheyNeed) {
  int calls = 0;
  interp.variables.set("count", Dynamic::function([&](Args) {
    ++calls;
    return Dynamic(true);
  }));
  EXPECT_FALSE(run("false && count()").asBool());
  EXPECT_TRUE(run("true || count()").asBool());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(run("true && count()").asBool());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(run("false ? count() : 5").asInt(), 5);
  EXPECT_EQ(calls, 1);
}

TEST_F(ScriptInterpTest, LocalsOutliveTheirCommandAndShadowGlobals) {
  interp.variables.set("level", Dynamic(1));
  run("var level = 2");
  EXPECT_EQ(run("level").asInt(), 2);
  run("level = 3");
  EXPECT_EQ(interp.locals.get("level").asInt(), 3);
  EXPECT_EQ(interp.variables.get("level").asInt(), 1) << "the global is shadowed, not written";
}

TEST_F(ScriptInterpTest, RecordKeysInQuotesAndTypesOnlyWhenAllowed) {
  parser.allowJSON = false;
  EXPECT_EQ(refusal("{\"k\": 1}"), ScriptError::Kind::UnexpectedToken);
  EXPECT_EQ(run("{k: 1}.k").asInt(), 1);
  parser.allowTypes = false;
  EXPECT_EQ(refusal("var x:Int = 1"), ScriptError::Kind::UnexpectedToken);
  EXPECT_EQ(run("var x = 1; x").asInt(), 1);
}

TEST_F(ScriptInterpTest, ACommandIsBoundedInLength) {
  std::string longest = "1" + std::string(ScriptParser::MAX_LENGTH - 1, ' ');
  EXPECT_EQ(run(longest).asInt(), 1);
  EXPECT_EQ(refusal(longest + " "), ScriptError::Kind::TooLong);
}

TEST_F(ScriptInterpTest, NestingIsBounded) {
  const int n = ScriptParser::MAX_NESTING;
  EXPECT_EQ(run(std::string(n - 1, '(') + "1" + std::string(n - 1, ')')).asInt(), 1);
  EXPECT_EQ(refusal(std::string(n + 1, '(') + "1" + std::string(n + 1, ')')), ScriptError::Kind::TooDeep);
  EXPECT_EQ(refusal(std::string(n + 1, '[') + std::string(n + 1, ']')), ScriptError::Kind::TooDeep);
  EXPECT_EQ(refusal(std::string(n + 1, '-') + "1"), ScriptError::Kind::TooDeep);
  // A long chain of operators makes a deep tree.
  std::string chain = "1";
  for (int i = 0; i < ScriptParser::MAX_DEPTH + 1; ++i) chain += "+1";
  EXPECT_EQ(refusal(chain), ScriptError::Kind::TooDeep);
  std::string fine = "1";
  for (int i = 0; i < ScriptParser::MAX_DEPTH - 2; ++i) fine += "+1";
  EXPECT_EQ(run(fine).asInt(), ScriptParser::MAX_DEPTH - 1);
}

TEST_F(ScriptInterpTest, TextsAreBounded) {
  run("t = '" + std::string(1000, 'x') + "'");
  for (int i = 0; i < 10; ++i) run("t = t + t");  // 1 024 000 bytes
  EXPECT_EQ(run("t.length").asInt(), 1024000);
  EXPECT_EQ(refusal("t = t + t"), ScriptError::Kind::TooLong);
  EXPECT_EQ(run("t.length").asInt(), 1024000) << "nothing changed";
}

TEST_F(ScriptInterpTest, AListGrowsOnlyAtItsEnd) {
  run("l = []");
  for (int i = 0; i < 3; ++i) run("l[l.length] = " + std::to_string(i));
  EXPECT_EQ(run("l.length").asInt(), 3);
  EXPECT_EQ(refusal("l[100000000] = 1"), ScriptError::Kind::InvalidAccess);
  EXPECT_EQ(refusal("l.x99999999 = 1"), ScriptError::Kind::InvalidAccess);
  EXPECT_EQ(run("l.length").asInt(), 3);
}

TEST_F(ScriptInterpTest, ATreeIsEvaluatedAsOftenAsAsked) {
  Ref<ScriptExpr> tree = parser.parseString("n = n + 1");
  interp.variables.set("n", Dynamic(0));
  for (int i = 0; i < 5; ++i) interp.expr(*tree);
  EXPECT_EQ(interp.variables.get("n").asInt(), 5);
}

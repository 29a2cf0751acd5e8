/*
 * Checks the key table against a copy of the saved codes written out by hand, so a changed,
 * dropped or doubled entry fails here instead of silently altering stored bindings. The expected
 * table is first compared with the real one as a whole, then drives the conversions from name to
 * code and back. The last test repeats some of these lookups through reflection, starting from the
 * class name.
 */
#include "engine/input/keyboard/FlxKey.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "runtime/Reflect.h"

namespace {
// The codes saved key bindings hold for the keys outside the lettered,
// numbered and function ranges (the legacy virtual-key numbering).
const std::map<std::string, int32_t> kOneByOne = {
    {"PAGEUP", 33},      {"PAGEDOWN", 34},   {"HOME", 36},       {"END", 35},      {"INSERT", 45},
    {"ESCAPE", 27},      {"MINUS", 189},     {"PLUS", 187},      {"DELETE", 46},   {"BACKSPACE", 8},
    {"LBRACKET", 219},   {"RBRACKET", 221},  {"BACKSLASH", 220}, {"CAPSLOCK", 20}, {"SCROLL_LOCK", 145},
    {"NUMLOCK", 144},    {"SEMICOLON", 186}, {"QUOTE", 222},     {"ENTER", 13},    {"SHIFT", 16},
    {"COMMA", 188},      {"PERIOD", 190},    {"SLASH", 191},     {"GRAVEACCENT", 192}, {"CONTROL", 17},
    {"ALT", 18},         {"SPACE", 32},      {"UP", 38},         {"DOWN", 40},     {"LEFT", 37},
    {"RIGHT", 39},       {"TAB", 9},         {"WINDOWS", 15},    {"MENU", 302},    {"PRINTSCREEN", 301},
    {"BREAK", 19},       {"NUMPADMINUS", 109}, {"NUMPADPLUS", 107}, {"NUMPADPERIOD", 110},
    {"NUMPADMULTIPLY", 106}, {"NUMPADSLASH", 111}, {"ANY", -2}};

// Adds the regular ranges to the 42 listed keys: 26 letters, 10 digits, 10 numpad digits and 12
// function keys, which makes the 100 entries the tests count on.
std::map<std::string, int32_t> expectedTable() {
  std::map<std::string, int32_t> t = kOneByOne;
  for (char ch = 'A'; ch <= 'Z'; ++ch) t[std::string(1, ch)] = ch;
  const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
  for (int i = 0; i < 10; ++i) {
    t[digits[i]] = 48 + i;
    t[std::string("NUMPAD") + digits[i]] = 96 + i;
  }
  // F1 is 112 and F12 is 123, so the range starts right after NUMPADSLASH at 111 and leaves 124
  // without a name.
  for (int i = 1; i <= 12; ++i) t["F" + std::to_string(i)] = 111 + i;
  return t;
}
}  // namespace

TEST(FlxKeyTest, TheTableHoldsEveryKeyWithItsSavedCode) {
  const auto expected = expectedTable();
  ASSERT_EQ(expected.size(), 100u);
  std::map<std::string, int32_t> actual;
  std::set<int32_t> codes;
  for (const FlxKey::Entry& e : FlxKey::table()) {
    // emplace reports false for a name already present. Without this check a repeated row would
    // vanish in the map and the comparison below could still pass.
    EXPECT_TRUE(actual.emplace(std::string(e.name), e.code).second) << "name twice: " << e.name;
    EXPECT_TRUE(codes.insert(e.code).second) << "code twice: " << e.code;
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(FlxKey::table().front().name, "ANY");
  // The constants are the same numbers.
  EXPECT_EQ(FlxKey::SCROLL_LOCK, 145);
  EXPECT_EQ(FlxKey::NUMPADSLASH, 111);
  EXPECT_EQ(FlxKey::NONE, -1);
}

TEST(FlxKeyTest, NamesAndCodesConvertBothWays) {
  for (const auto& [name, code] : expectedTable()) {
    EXPECT_EQ(FlxKey::fromString(name), code) << name;
    ASSERT_TRUE(FlxKey::toString(code).has_value()) << code;
    EXPECT_EQ(*FlxKey::toString(code), name);
  }
  struct Case {
    std::string name;
    int32_t code;
  };
  // Case is ignored but nothing else is forgiven: a space around the name, a missing underscore or
  // a number past F12 gives -1, the same answer as NONE.
  const Case cases[] = {{"SPACE", 32}, {"space", 32}, {"SpAcE", 32}, {"any", -2}, {"NONE", -1},
                        {"", -1},      {"SCROLL_LOCK", 145}, {"SCROLLLOCK", -1}, {"numpadzero", 96},
                        {" A", -1},    {"A ", -1}, {"F13", -1}, {std::string(200, 'A'), -1}};
  for (const Case& c : cases) EXPECT_EQ(FlxKey::fromString(c.name), c.code) << c.name;
  // NONE has the code -1 but no entry in the table, so it converts back to nothing, just like
  // unassigned numbers.
  for (int32_t code : {-1, 300, 124, 0, 65536})
    EXPECT_FALSE(FlxKey::toString(code).has_value()) << code;
}

TEST(FlxKeyTest, ReachableByName) {
  Dynamic key(Reflect::resolveClass("engine.input.keyboard.FlxKey"));
  ASSERT_FALSE(key.isNull());
  EXPECT_EQ(Reflect::field(key, "SPACE").asInt(), 32);
  EXPECT_EQ(Reflect::field(key, "NONE").asInt(), -1);
  EXPECT_EQ(Reflect::callMethod(key, "fromString", std::vector<Dynamic>{Dynamic("escape")}).asInt(), 27);
  // A null argument is answered like an unknown name, with -1 and no exception.
  EXPECT_EQ(Reflect::callMethod(key, "fromString", std::vector<Dynamic>{Dynamic()}).asInt(), -1);
  EXPECT_EQ(Reflect::callMethod(key, "toString", std::vector<Dynamic>{Dynamic(302)}).asString(), "MENU");
  EXPECT_TRUE(Reflect::callMethod(key, "toString", std::vector<Dynamic>{Dynamic(-1)}).isNull());
  Dynamic names = Reflect::field(key, "toStringMap");
  ASSERT_TRUE(names.isMap());
  EXPECT_EQ(names.intMapBox()->entries.size(), 100u);
  EXPECT_EQ(names.intMapBox()->entries.get(187).asString(), "PLUS");
  Dynamic codes = Reflect::field(key, "fromStringMap");
  EXPECT_EQ(codes.stringMapBox()->entries.get("MINUS").asInt(), 189);
  // A script's change to its copy does not reach the conversions.
  codes.stringMapBox()->entries.set("MINUS", 1);
  EXPECT_EQ(FlxKey::fromString("MINUS"), 189);
}

/*
 * Compares the text helpers' results with literal strings, first for times, money and sizes, then
 * for lists, letter case, class names, web addresses and comma-separated values. Where a helper
 * can have no answer, it returns an absent value, which the tests keep apart from empty text. The
 * debug string test uses a shared pool of label pairs, and its steps depend on each other: a pair
 * goes back to the pool once it has been printed.
 */
#include "engine/util/FlxStringUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/util/LabelValuePair.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

TEST(FlxStringUtil, TimesTicksMoneyAndBytes) {
  EXPECT_EQ(FlxStringUtil::formatTicks(1000, 2500), "1.5s");
  // The order of the two ticks doesn't matter, as the distance between them is shown.
  EXPECT_EQ(FlxStringUtil::formatTicks(2500, 1000), "1.5s");
  EXPECT_EQ(FlxStringUtil::formatTicks(5, 5), "0s");
  // Seconds are cut, not rounded, so 59.999 is still 0:59. There is no hour part: 3600 seconds is
  // 60:00. Seconds and hundredths are padded to two digits.
  struct TimeCase { double s; bool ms; const char* text; } times[] = {
      {65.5, false, "1:05"}, {65.5, true, "1:05.50"}, {3600, false, "60:00"}, {9, false, "0:09"},
      {59.999, false, "0:59"}, {60, false, "1:00"}, {0.07, true, "0:00.07"}};
  for (const TimeCase& c : times) EXPECT_EQ(FlxStringUtil::formatTime(c.s, c.ms), c.text) << c.s;
  // The third field picks the separators, comma and point or the other way round. -0.001 keeps its
  // minus sign although its digits come out as zero.
  struct MoneyCase { double amount; bool dec, english; const char* text; } money[] = {
      {1234567.891, true, true, "1,234,567.89"}, {1234567.891, true, false, "1.234.567,89"},
      {1000, true, true, "1,000.00"}, {0.5, true, true, "0.50"}, {-7, false, true, "-7"},
      {-0.001, true, true, "-0.00"}, {1000000, true, true, "1,000,000.00"}, {5, false, true, "5"},
      {0, true, true, "0.00"}};
  for (const MoneyCase& c : money) EXPECT_EQ(FlxStringUtil::formatMoney(c.amount, c.dec, c.english), c.text);
  EXPECT_EQ(FlxStringUtil::formatBytes(1536), "1.5kB");
  EXPECT_EQ(FlxStringUtil::formatBytes(1023), "1023Bytes");
  EXPECT_EQ(FlxStringUtil::formatBytes(1048576), "1MB");
  // PB, 2^50 bytes, is the largest unit, so 2^60 stays at 1024PB.
  EXPECT_EQ(FlxStringUtil::formatBytes(std::ldexp(1.0, 60)), "1024PB");
  // 1500 / 1024 is about 1.46, which leaves 1 without decimals.
  EXPECT_EQ(FlxStringUtil::formatBytes(1500, 0), "1kB");
  EXPECT_EQ(FlxStringUtil::formatBytes(0), "0Bytes");
}

TEST(FlxStringUtil, ArraysMapsAndEdits) {
  EXPECT_EQ(FlxStringUtil::formatArray(Dynamic::array({1, Dynamic(), "a"})), "1, null, a");
  EXPECT_EQ(FlxStringUtil::formatArray(Dynamic::array()), "");
  // Null and values that aren't arrays give empty text instead of an error, while a null inside an
  // array is printed as a word.
  EXPECT_EQ(FlxStringUtil::formatArray(Dynamic()), "");
  EXPECT_EQ(FlxStringUtil::formatArray(Dynamic(3)), "");
  Dynamic map = Dynamic::stringMap();
  EXPECT_EQ(FlxStringUtil::formatStringMap(map), "");
  map.set("b", 1);
  map.set("a", 2);
  // Just the keys are listed, in the order they were added and not sorted.
  EXPECT_EQ(FlxStringUtil::formatStringMap(map), "b, a");
  EXPECT_EQ(FlxStringUtil::insert("abc", 1, "X"), "aXbc");
  // An index past the end appends.
  EXPECT_EQ(FlxStringUtil::insert("abc", 5, "X"), "abcX");
  EXPECT_TRUE(FlxStringUtil::contains("abc", ""));
  EXPECT_EQ(FlxStringUtil::remove("a-b-c", "-"), "abc");
  EXPECT_EQ(FlxStringUtil::filterDigits("a1b2c3"), "123");
  EXPECT_EQ(FlxStringUtil::filterDigits(""), "");
  EXPECT_TRUE(FlxStringUtil::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(FlxStringUtil::isNullOrEmpty(std::string()));
}

TEST(FlxStringUtil, CaseConversionAndSorting) {
  // Small words such as "of" and "the" go to lower case even if written in capitals, except at the
  // start.
  EXPECT_EQ(FlxStringUtil::toTitleCase("the lord OF the rings"), "The Lord of the Rings");
  EXPECT_EQ(FlxStringUtil::toTitleCase("chapter iv"), "Chapter IV");
  // Words that read as Roman numerals are put in capitals, and that catches ordinary ones too:
  // "mix" is also 1009 and "cd" is 400.
  EXPECT_EQ(FlxStringUtil::toTitleCase("mix cd"), "MIX CD");
  EXPECT_EQ(FlxStringUtil::toTitleCase("a tale of two cities"), "A Tale of Two Cities");
  // Leading spaces are kept, and the first real word still counts as the start.
  EXPECT_EQ(FlxStringUtil::toTitleCase("  two"), "  Two");
  // The comma and the space together become one underscore, and the final mark leaves one at the
  // end.
  EXPECT_EQ(FlxStringUtil::toUnderscoreCase("Hello, World!"), "hello_world_");
  std::vector<std::string> list{"b", "A", "a"};
  // Equal addresses show that the list is sorted in place and returned, not copied.
  EXPECT_EQ(&FlxStringUtil::sortAlphabetically(list), &list);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "a", "b"}));
}

TEST(FlxStringUtil, ClassAndPackageNames) {
  // true keeps just the part after the last separator; without it "::" becomes a dot.
  EXPECT_EQ(FlxStringUtil::formatPackage(std::string("engine::util::FlxStringUtil"), true), "FlxStringUtil");
  EXPECT_EQ(FlxStringUtil::formatPackage(std::string("engine::util::FlxStringUtil")), "engine.util.FlxStringUtil");
  EXPECT_EQ(FlxStringUtil::formatPackage(std::string("Plain"), true), "Plain");
  EXPECT_FALSE(FlxStringUtil::formatPackage(std::nullopt).has_value());
  Dynamic point(FlxPoint::get());
  EXPECT_EQ(FlxStringUtil::getClassName(point), "engine.math.FlxPoint");
  EXPECT_EQ(FlxStringUtil::getClassName(point, true), "FlxPoint");
  EXPECT_FALSE(FlxStringUtil::getClassName(Dynamic()).has_value());
  EXPECT_TRUE(FlxStringUtil::sameClassName(point, Dynamic(FlxPoint::get())));
  EXPECT_FALSE(FlxStringUtil::sameClassName(point, Dynamic(FlxRect::get())));
}

TEST(FlxStringUtil, UrlsMarkupAndNumberLists) {
  // The scheme, user, port and path are removed and the host is put in lower case.
  EXPECT_EQ(FlxStringUtil::getHost("https://user@Www.Example.COM:8080/path"), "www.example.com");
  EXPECT_EQ(FlxStringUtil::getHost("//"), "");
  // The last two parts of the host form the domain. A numeric address or a single name like
  // localhost has none and gives empty text.
  EXPECT_EQ(FlxStringUtil::getDomain("http://a.b.example.org/x"), "example.org");
  EXPECT_EQ(FlxStringUtil::getDomain("http://127.0.0.1/x"), "");
  EXPECT_EQ(FlxStringUtil::getDomain("http://localhost:80"), "");
  EXPECT_EQ(FlxStringUtil::htmlFormat("Hi"), "<font size='12' color='#FFFFFF'>Hi</font>");
  // The tags nest with bold innermost and underline outermost, and an absent colour falls back to
  // white.
  EXPECT_EQ(FlxStringUtil::htmlFormat("Hi", 8, std::nullopt, true, true, true),
            "<u><i><b><font size='8' color='#FFFFFF'>Hi</font></b></i></u>");
  // Text that is no number becomes 0 instead of being left out, so positions are kept. Spaces are
  // accepted, and 0x1A is read as 26.
  EXPECT_EQ(FlxStringUtil::toIntArray(std::string("1,2,x, 4,0x1A")), (std::vector<int32_t>{1, 2, 0, 4, 26}));
  EXPECT_FALSE(FlxStringUtil::toIntArray(std::string()).has_value());
  EXPECT_FALSE(FlxStringUtil::toIntArray(std::nullopt).has_value());
  auto floats = FlxStringUtil::toFloatArray(std::string("1.5,abc"));
  // Must hold before the two elements are read.
  ASSERT_EQ(floats->size(), 2u);
  EXPECT_EQ((*floats)[0], 1.5);
  // NaN is unequal even to itself, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan((*floats)[1]));
}

TEST(FlxStringUtil, CommaSeparatedValues) {
  EXPECT_EQ(FlxStringUtil::arrayToCSV({1, 2, 3, 4, 5, 6}, 3), "1, 2, 3\n4, 5, 6");
  // Inverting swaps 0 and 1 and leaves other numbers alone. Seven values at width 3 make two full
  // rows, and the 6 left over is dropped.
  EXPECT_EQ(FlxStringUtil::arrayToCSV({0, 1, 2, 3, 4, 5, 6}, 3, true), "1, 0, 2\n3, 4, 5");
  // A width of zero gives empty text, so there is no division by it.
  EXPECT_EQ(FlxStringUtil::arrayToCSV({1, 2}, 0), "");
  Ref<platform::BitmapData> bitmap = platform::BitmapData::create(2, 1, true, 0xFF000000);
  bitmap->setPixel32(1, 0, 0xFFFFFFFF);
  // Black becomes 1 and white 0; the second argument reverses this.
  EXPECT_EQ(FlxStringUtil::bitmapToCSV(bitmap), "1, 0");
  EXPECT_EQ(FlxStringUtil::bitmapToCSV(bitmap, true), "0, 1");
  // At scale 2 each pixel becomes a block of two columns and two rows.
  EXPECT_EQ(FlxStringUtil::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
  std::vector<FlxColor> map{FlxColor::WHITE};
  // With a colour map, each pixel gives its colour's index in the map. White is entry 0, and black
  // isn't listed, so it gives -1.
  EXPECT_EQ(FlxStringUtil::bitmapToCSV(bitmap, false, 1, &map), "-1, 0");
  // The call changes the caller's map: its white has lost the alpha bits, so the map can't be
  // compared with opaque colours afterwards.
  EXPECT_EQ(map[0], FlxColor(0xFFFFFFu));
}

TEST(FlxStringUtil, DebugStringsGivePairsBack) {
  LabelValuePair::initClass();
  EXPECT_EQ(FlxStringUtil::getDebugString({}), ")");
  Ref<LabelValuePair> a = LabelValuePair::weak("x", 1.23456);
  Ref<LabelValuePair> b = LabelValuePair::weak("name", "a");
  Ref<LabelValuePair> c = LabelValuePair::weak("n", 7);
  // Decimal numbers are rounded to three places, so 1.23456 is shown as 1.235.
  EXPECT_EQ(FlxStringUtil::getDebugString({a, b, c}), "(x: 1.235 | name: a | n: 7)");
  EXPECT_EQ(LabelValuePair::pool()->length(), 3);
  // a still points to the pair, but its contents were cleared when it went back to the pool. Read
  // a weak pair before printing it.
  EXPECT_FALSE(a->hasLabel);
  EXPECT_TRUE(a->value.isNull());
  EXPECT_EQ(LabelValuePair::weak("y", 2.5), c);  // last given back comes out first
  EXPECT_EQ(FlxStringUtil::getDebugString({c}), "(y: 2.5)");
  // The line above has already given c back. A second put must not add it again, or two later
  // users would receive the same pair.
  c->put();  // already free
  EXPECT_EQ(LabelValuePair::pool()->length(), 3);
  Ref<LabelValuePair> d = LabelValuePair::pool()->get();
  EXPECT_EQ(d->create("k", 1), d.get());
}

TEST(FlxStringUtil, ReachableByName) {
  Dynamic util(Reflect::resolveClass("engine.util.FlxStringUtil"));
  ASSERT_TRUE(util.isClass());
  // The arguments left out take their defaults: two decimals and English separators.
  EXPECT_EQ(Reflect::callMethod(util, "formatMoney", std::vector<Dynamic>{1000.0}).asString(), "1,000.00");
  EXPECT_EQ(Reflect::callMethod(util, "formatTime", std::vector<Dynamic>{65.5, true}).asString(), "1:05.50");
  Dynamic ints = Reflect::callMethod(util, "toIntArray", std::vector<Dynamic>{"1,x"});
  EXPECT_EQ(ints.length(), 2);
  EXPECT_EQ(ints.at(1).asInt(), 0);
  // Null in gives null out, whereas "1,x" gives a real list with 0 in place of the x.
  EXPECT_TRUE(Reflect::callMethod(util, "toIntArray", std::vector<Dynamic>{Dynamic()}).isNull());
  Dynamic list = Dynamic::array({"b", "A", "a"});
  Reflect::callMethod(util, "sortAlphabetically", std::vector<Dynamic>{list});
  // Sorting by name changes the script's own list, so its result is read from list and not from
  // the return value.
  EXPECT_EQ(list.toString(), "[A,a,b]");
}

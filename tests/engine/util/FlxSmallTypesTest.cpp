// Directions, axes, alignments, ranges, array helpers and sort orders.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/FlxArrayUtil.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxDirection.h"
#include "engine/util/FlxDirectionFlags.h"
#include "engine/util/FlxHorizontalAlign.h"
#include "engine/util/FlxRange.h"
#include "engine/util/FlxSort.h"
#include "engine/util/FlxVerticalAlign.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

TEST(FlxDirectionFlags, SetsAnglesAndText) {
  using F = FlxDirectionFlags;
  // Containment and overlap differ for an empty argument. Every set contains NONE, so has gives
  // true, but no bit is shared with it, so hasAny gives false even for ANY.
  EXPECT_TRUE(F(F::RIGHT).has(F::NONE));
  EXPECT_FALSE(F(F::ANY).hasAny(F::NONE));
  EXPECT_EQ(F(F::RIGHT).with(F::LEFT), F::WALL);
  // 4113 is 4096 + 16 + 1, the down, right and left bits that remain once UP is removed.
  EXPECT_EQ(F(F::ANY).without(F::UP), 4113);
  // Degrees follow the screen, where y grows downwards, so UP is negative and DOWN positive.
  // Opposite sides cancel out: WALL gives 0, the same as RIGHT and NONE, so an angle of 0 doesn't
  // tell these apart.
  struct Case { int32_t flags; double degrees; } angles[] = {
      {F::LEFT, 180}, {F::UP, -90}, {F::UP | F::LEFT, -135}, {F::UP | F::RIGHT, -45}, {F::DOWN, 90},
      {F::DOWN | F::LEFT, 135}, {F::DOWN | F::RIGHT, 45}, {F::WALL, 0}, {F::RIGHT, 0}, {F::NONE, 0}};
  for (const Case& c : angles) EXPECT_EQ(F(c.flags).get_degrees(), c.degrees) << c.flags;
  EXPECT_DOUBLE_EQ(F(F::UP).get_radians(), -M_PI / 2);
  EXPECT_EQ(F(4112).toString(), "R | D");
  EXPECT_EQ(F(F::ANY).toString(), "L | R | U | D");
  EXPECT_EQ(F(0).toString(), "NONE");
  // 2 is not zero but holds none of the four direction bits, so the joined text is empty. The word
  // "NONE" is kept for the value 0.
  EXPECT_EQ(F(2).toString(), "");
  EXPECT_EQ(F::fromBools(true, false, false, true), F::LEFT | F::DOWN);
  // 17 is left plus right. A FlxDirection stands for one direction, so a combination has no text
  // here, while the flags type would join the names.
  EXPECT_FALSE(FlxDirection(17).toString().has_value());
  EXPECT_EQ(FlxDirection(FlxDirection::UP).toString(), "U");
}

TEST(FlxAxes, ParsingAndTests) {
  EXPECT_EQ(FlxAxes::fromString(std::string("XY")), FlxAxes::XY);
  EXPECT_EQ(FlxAxes::fromString(std::string("BOTH")), FlxAxes::XY);
  EXPECT_EQ(FlxAxes::fromString(std::string("yx")), FlxAxes::XY);
  // Empty and absent text both mean no axes, while unknown text such as "z" throws.
  EXPECT_EQ(FlxAxes::fromString(std::string("")), FlxAxes::NONE);
  EXPECT_EQ(FlxAxes::fromString(std::nullopt), FlxAxes::NONE);
  try {
    FlxAxes::fromString(std::string("z"));
    // Reached when nothing was thrown; without it a parser that accepted "z" would pass unnoticed.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid axes value: z");
  }
  EXPECT_TRUE(FlxAxes(1).get_x());
  // 17 is 16 + 1. The getter tests the bit 1 inside the value instead of comparing the whole
  // value, so 17 passes and 16 does not.
  EXPECT_TRUE(FlxAxes(17).get_x());
  EXPECT_FALSE(FlxAxes(16).get_x());
  EXPECT_FALSE(FlxAxes(0).get_x());
  EXPECT_EQ(FlxAxes(FlxAxes::XY).toString(), "xy");
  // 3 includes the X bit but matches no named combination, so there is no text for it.
  EXPECT_FALSE(FlxAxes(3).toString().has_value());
  EXPECT_EQ(FlxAxes::fromBools(false, true), FlxAxes::Y);
}

TEST(FlxRange, ValuesAndText) {
  // With a single argument the end takes the start's value.
  FlxRange<int32_t> range(4);
  EXPECT_EQ(range.get_end(), 4);
  range.active = false;
  // set returns the range itself, so calls can be chained, and it leaves active as the caller put
  // it.
  EXPECT_EQ(&range.set(1, 9), &range);
  EXPECT_FALSE(range.active);
  EXPECT_TRUE(FlxRange<int32_t>(2, 5).equals(FlxRange<int32_t>(2, 5)));
  EXPECT_FALSE(FlxRange<int32_t>(2, 5).equals(FlxRange<int32_t>(2, 6)));
  EXPECT_EQ(FlxRange<int32_t>(3, 7).toString(), "(start: 3 | end: 7)");
}

TEST(FlxAlign, EnumsByName) {
  // The null pointer is a tag whose type picks the overload; there is no object behind it.
  const Enum& h = btEnumOf(static_cast<FlxHorizontalAlign*>(nullptr));
  const Enum& v = btEnumOf(static_cast<FlxVerticalAlign*>(nullptr));
  EXPECT_EQ(h.indexOf("CENTER"), 1);
  EXPECT_EQ(v.indexOf("CENTER"), 1);
  // Both enums have CENTER at index 1, so comparing addresses is what shows that they are
  // separate.
  EXPECT_NE(&h, &v);
  EXPECT_EQ(v.value(0).toString(), "FlxVerticalAlign.TOP");
  EXPECT_EQ(Reflect::resolveEnum("engine.util.FlxHorizontalAlign"), &h);
}

TEST(FlxArrayUtil, InPlaceOperations) {
  std::vector<int> five{1, 2, 3, 4, 5};
  // Setting a length can shorten a list but not grow it. 7 is more than the five elements and -1
  // is negative, so both calls leave the list alone, and 3 then cuts it.
  FlxArrayUtil::setLength(five, 7);
  FlxArrayUtil::setLength(five, -1);
  EXPECT_EQ(five.size(), 5u);
  FlxArrayUtil::setLength(five, 3);
  EXPECT_EQ(five, (std::vector<int>{1, 2, 3}));
  std::vector<char> abc{'a', 'b', 'c'};
  // The last element moves into the gap and the tail is dropped, so the order is not kept: a, b, c
  // without a becomes c, b. Removing the last element, as below, disturbs nothing.
  FlxArrayUtil::fastSplice(abc, 'a');
  EXPECT_EQ(abc, (std::vector<char>{'c', 'b'}));
  abc = {'a', 'b', 'c'};
  FlxArrayUtil::fastSplice(abc, 'c');
  EXPECT_EQ(abc, (std::vector<char>{'a', 'b'}));
  FlxArrayUtil::fastSplice(abc, 'z');
  EXPECT_EQ(abc.size(), 2u);
  // The safe forms do nothing when a value is missing or an index is out of range; 2 is one past
  // the end of this two-element list.
  FlxArrayUtil::safeSwap(abc, 'a', 'z');
  FlxArrayUtil::safeSwapByIndex(abc, 0, 2);
  EXPECT_EQ(abc, (std::vector<char>{'a', 'b'}));
  FlxArrayUtil::swap(abc, 'a', 'b');
  EXPECT_EQ(abc, (std::vector<char>{'b', 'a'}));
  std::vector<std::vector<int>> nested{{1, 2}, {3}};
  EXPECT_EQ(FlxArrayUtil::flatten2DArray(nested), (std::vector<int>{1, 2, 3}));
  std::vector<int>* none = nullptr;
  EXPECT_EQ(FlxArrayUtil::clearArray(none), nullptr);
  std::vector<int> e1, e2;
  EXPECT_TRUE(FlxArrayUtil::equals(&e1, &e2));
  EXPECT_FALSE(FlxArrayUtil::equals(&e1, none));
  EXPECT_TRUE(FlxArrayUtil::equals(none, none));
  EXPECT_FALSE(FlxArrayUtil::last(&e1).has_value());
  EXPECT_FALSE(FlxArrayUtil::safeContains(none, 1));
  std::optional<std::vector<int>> maybe;
  // Pushing to an absent list creates it first.
  FlxArrayUtil::safePush(maybe, 4);
  EXPECT_EQ(*maybe, std::vector<int>{4});
  // Recursive clearing of dynamic lists empties the inner list too.
  Dynamic inner = Dynamic::array({1, 2});
  std::vector<Dynamic> outer{inner, 3};
  // The plain 3 beside the inner list shows that elements which are not lists are passed over.
  FlxArrayUtil::clearArray(&outer, true);
  EXPECT_TRUE(outer.empty());
  EXPECT_EQ(inner.length(), 0);
}

TEST(FlxSort, ByValues) {
  EXPECT_EQ(FlxSort::byValues(FlxSort::ASCENDING, 1, 2), -1);
  EXPECT_EQ(FlxSort::byValues(FlxSort::ASCENDING, 2, 1), 1);
  EXPECT_EQ(FlxSort::byValues(FlxSort::ASCENDING, 2, 2), 0);
  EXPECT_EQ(FlxSort::byValues(FlxSort::DESCENDING, 1, 2), 1);
}

TEST(FlxDirectionFlags, OperationsByName) {
  Dynamic flags(Reflect::resolveClass("engine.util.FlxDirectionFlags"));
  ASSERT_TRUE(flags.isClass());
  // Called by name, the function takes the flags value as its first argument: 16 with 1 gives 17.
  EXPECT_EQ(Reflect::callMethod(flags, "with", std::vector<Dynamic>{16, 1}).asInt(), 17);
  EXPECT_EQ(Reflect::callMethod(flags, "toString", std::vector<Dynamic>{4097}).asString(), "L | D");
  Dynamic axes(Reflect::resolveClass("engine.util.FlxAxes"));
  EXPECT_EQ(Reflect::callMethod(axes, "fromString", std::vector<Dynamic>{"Both"}).asInt(), FlxAxes::XY);
  EXPECT_THROW(Reflect::callMethod(axes, "fromString", std::vector<Dynamic>{"z"}), Error);
  Dynamic direction(Reflect::resolveClass("engine.util.FlxDirection"));
  // An absent optional arrives as a null Dynamic.
  EXPECT_TRUE(Reflect::callMethod(direction, "toString", std::vector<Dynamic>{17}).isNull());
}

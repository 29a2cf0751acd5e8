/*
 * Pins down string helpers that count and cut by code point, a buffer that appends code points to
 * UTF-8 text, and matrix turns by quarter circles. Each test builds its own values. The matrix
 * checks compare with plain equality, so a turn that picked up rounding from sines and cosines
 * would fail them.
 */
#include "engine/util/FlxUnicodeUtil.h"

#include <gtest/gtest.h>

#include "engine/math/FlxMatrix.h"

namespace {
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
}

TEST(FlxUnicodeUtil, LengthSubAndCharCodes) {
  EXPECT_EQ(FlxUnicodeUtil::uLength(kGrin), 1);
  EXPECT_EQ(FlxUnicodeUtil::uLength(""), 0);
  EXPECT_EQ(FlxUnicodeUtil::uLength("a" + kGrin + "b"), 3);
  // A negative length is added to the whole length: 6 - 2 gives 4 characters from index 1. On the
  // next line a negative start counts from the end, and the length of 5 is cut to the 2 characters
  // left.
  EXPECT_EQ(FlxUnicodeUtil::uSub("abcdef", 1, -2), "bcde");
  EXPECT_EQ(FlxUnicodeUtil::uSub("abcdef", -2, 5), "ef");
  EXPECT_EQ(FlxUnicodeUtil::uSub("abcdef", 10, 2), "");
  EXPECT_EQ(FlxUnicodeUtil::uSub("abcdef", 1, 0), "");
  EXPECT_EQ(FlxUnicodeUtil::uSub("a" + kGrin + "b", 1, 1), kGrin);
  EXPECT_FALSE(FlxUnicodeUtil::uCharCodeAt("ab", 2).has_value());
  EXPECT_FALSE(FlxUnicodeUtil::uCharCodeAt("ab", -1).has_value());
  EXPECT_EQ(FlxUnicodeUtil::uCharCodeAt("ab", 1), 98);
  EXPECT_EQ(FlxUnicodeUtil::uCharCodeAt("a" + kGrin, 1), 0x1F600);
  EXPECT_TRUE(FlxUnicodeUtil::uEquals(std::nullopt, std::nullopt));
  EXPECT_FALSE(FlxUnicodeUtil::uEquals(std::nullopt, std::string()));
}

TEST(UnicodeBuffer, AddsCodePoints) {
  UnicodeBuffer start;
  // Appending returns a new buffer, so `start` stays empty.
  UnicodeBuffer next = start.addChar(65).addChar(0x1F600);
  EXPECT_EQ(start.toString(), "");
  EXPECT_EQ(next.toString(), "A" + kGrin);
  // A lone surrogate and a value past 0x10FFFF both become U+FFFD.
  EXPECT_EQ(UnicodeBuffer().addChar(0xD800).toString(), "\xEF\xBF\xBD");
  EXPECT_EQ(UnicodeBuffer().addChar(0x110000).toString(), "\xEF\xBF\xBD");
}

TEST(FlxMatrix, QuarterTurnsAreExact) {
  FlxMatrix m;
  m.rotateByPositive90();
  EXPECT_EQ(m.a, 0);
  EXPECT_EQ(m.b, 1);
  EXPECT_EQ(m.c, -1);
  EXPECT_EQ(m.d, 0);
  EXPECT_EQ(m.transformX(1, 0), 0);
  EXPECT_EQ(m.transformY(1, 0), 1);
  FlxMatrix start(1.5, 0.25, -2, 3, 10, 20), twice = start, half = start, four = start;
  twice.rotateByPositive90().rotateByPositive90();
  half.rotateBy180();
  EXPECT_EQ(twice.a, half.a);
  EXPECT_EQ(twice.tx, half.tx);
  EXPECT_EQ(twice.ty, half.ty);
  four.rotateByPositive90().rotateByPositive90().rotateByPositive90().rotateByPositive90();
  EXPECT_EQ(four.a, start.a);
  EXPECT_EQ(four.c, start.c);
  EXPECT_EQ(four.ty, start.ty);
  FlxMatrix same = start;
  same.rotateWithTrig(1, 0);
  EXPECT_EQ(same.b, start.b);
  FlxMatrix viaTrig = start, viaQuarter = start;
  // The cosine comes first: (0, -1) is a turn by minus 90 degrees.
  viaTrig.rotateWithTrig(0, -1);
  viaQuarter.rotateByNegative90();
  EXPECT_EQ(viaTrig.a, viaQuarter.a);
  EXPECT_EQ(viaTrig.ty, viaQuarter.ty);
  FlxMatrix t(1, 0, 0, 1, 10, 20);
  EXPECT_EQ(t.transformX(2, 3), 12);
  EXPECT_EQ(t.transformY(2, 3), 23);
}

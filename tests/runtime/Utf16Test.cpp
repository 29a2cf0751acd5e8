#include "runtime/Utf16.h"

#include <gtest/gtest.h>

// "aé😀b": 'a' (1 unit), 'é' (1 unit, 2 bytes), U+1F600 (2 units, 4 bytes), 'b'.
static const std::string kMixed = "a\xC3\xA9\xF0\x9F\x98\x80" "b";
static const std::string kGrin = "\xF0\x9F\x98\x80";
static const std::string kFFFD = "\xEF\xBF\xBD";

TEST(Utf16, LengthAndCharCodes) {
  EXPECT_EQ(utf16::length(""), 0);
  EXPECT_EQ(utf16::length("hello"), 5);
  EXPECT_EQ(utf16::length(kMixed), 5);  // the pair counts as 2
  EXPECT_EQ(utf16::codePointLength(kMixed), 4);
  int32_t expected[] = {'a', 0xE9, 0xD83D, 0xDE00, 'b'};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(utf16::charCodeAt(kMixed, i), expected[i]) << i;
  EXPECT_EQ(utf16::charCodeAt(kMixed, 5), -1);
  EXPECT_EQ(utf16::charCodeAt(kMixed, -1), -1);
  EXPECT_EQ(utf16::charCodeAt("abc", 1), 'b');
  EXPECT_EQ(utf16::codePointAt(kMixed, 2), 0x1F600);
  EXPECT_EQ(utf16::codePointAt(kMixed, 4), -1);
}

TEST(Utf16, SubstringsCountUnits) {
  EXPECT_EQ(utf16::substring(kMixed, 1, 4), "\xC3\xA9" + kGrin);
  EXPECT_EQ(utf16::substring(kMixed, 4, 1), "\xC3\xA9" + kGrin);  // swapped bounds
  EXPECT_EQ(utf16::substring(kMixed, -3, 1), "a");
  EXPECT_EQ(utf16::substring(kMixed, 4), "b");
  // Cutting the pair leaves a replacement character for the cut half.
  EXPECT_EQ(utf16::substring(kMixed, 0, 3), "a\xC3\xA9" + kFFFD);
  EXPECT_EQ(utf16::substring(kMixed, 3, 5), kFFFD + "b");
  EXPECT_EQ(utf16::substr(kMixed, 2, 2), kGrin);
  EXPECT_EQ(utf16::substr(kMixed, -1), "b");
  EXPECT_EQ(utf16::substr(kMixed, -100, 1), "a");
  EXPECT_EQ(utf16::substr(kMixed, 1, -1), "");
  EXPECT_EQ(utf16::substr("hello", 1, 100), "ello");
  EXPECT_EQ(utf16::substr("hello", 9), "");
  EXPECT_EQ(utf16::codePointSubstr(kMixed, 2, 1), kGrin);
  EXPECT_EQ(utf16::codePointSubstr(kMixed, 1), "\xC3\xA9" + kGrin + "b");
}

TEST(Utf16, SearchesReturnUnitIndexes) {
  EXPECT_EQ(utf16::indexOf(kMixed, "b"), 4);
  EXPECT_EQ(utf16::indexOf(kMixed, kGrin), 2);
  EXPECT_EQ(utf16::indexOf(kMixed, "b", 5), -1);
  EXPECT_EQ(utf16::indexOf("abcabc", "c", 3), 5);
  EXPECT_EQ(utf16::indexOf("abc", "", 10), 3);
  EXPECT_EQ(utf16::indexOf("abc", "zz"), -1);
  EXPECT_EQ(utf16::lastIndexOf("abcabc", "bc"), 4);
  EXPECT_EQ(utf16::lastIndexOf("abcabc", "bc", 3), 1);
  EXPECT_EQ(utf16::lastIndexOf(kMixed + "b", "b"), 5);
  EXPECT_EQ(utf16::lastIndexOf(kMixed, "a", -1), -1);
}

TEST(Utf16, CompareByCodeUnits) {
  EXPECT_LT(utf16::compare("10", "9"), 0);
  EXPECT_EQ(utf16::compare("abc", "abc"), 0);
  EXPECT_GT(utf16::compare("abcd", "abc"), 0);
  EXPECT_LT(utf16::compare("B", "a"), 0);
  // U+1F600 is units D83D DE00, below U+FF21 (FULLWIDTH A) although its code
  // point is higher: UTF-16 order differs from UTF-8 byte order here.
  std::string fullwidthA = "\xEF\xBC\xA1";
  EXPECT_LT(utf16::compare(kGrin, fullwidthA), 0);
  EXPECT_GT(utf16::compare(fullwidthA, kGrin), 0);
  EXPECT_LT(utf16::compare("\xC3\xA9", kGrin), 0);
}

TEST(Utf16, ConversionAndInvalidInput) {
  std::u16string u = utf16::toUtf16(kMixed);
  EXPECT_EQ(u, (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00, u'b'}));
  EXPECT_EQ(utf16::fromUtf16(u), kMixed);
  EXPECT_EQ(utf16::fromUtf16(std::u16string{u'x', 0xD800, u'y'}), "x" + kFFFD + "y");
  EXPECT_EQ(utf16::fromUtf16(std::u16string{0xDC00}), kFFFD);
  EXPECT_EQ(utf16::fromCharCode(0x41), "A");
  EXPECT_EQ(utf16::fromCharCode(0x1F600), kGrin);
  EXPECT_EQ(utf16::fromCharCode(0xD800), kFFFD);
  EXPECT_EQ(utf16::fromCharCode(0x110000), kFFFD);
  EXPECT_EQ(utf16::fromCharCode(-5), kFFFD);
  // Stray continuation, truncated sequence, overlong form and an encoded
  // surrogate each read as U+FFFD per bad byte, without reading past the end.
  std::string bad = "a\x80" "b\xE2\x82" "\xC0\xAF" "\xED\xA0\x80";
  EXPECT_EQ(utf16::length(bad), 1 + 1 + 1 + 2 + 2 + 3);
  EXPECT_EQ(utf16::charCodeAt(bad, 1), 0xFFFD);
  EXPECT_EQ(utf16::charCodeAt(bad, 2), 'b');
  std::string truncated = "\xF0\x9F\x98";
  EXPECT_EQ(utf16::length(truncated), 3);
  EXPECT_EQ(utf16::fromUtf16(utf16::toUtf16(truncated)), kFFFD + kFFFD + kFFFD);
}

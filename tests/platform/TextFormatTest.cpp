/*
 * Checks how text formats combine and how the values of three enumerations map to names and back.
 * A format's properties are optionals, so a property left out stays distinct from one set to 0 or
 * false. The merge test works on one base object in sequence: what the merge leaves in it is what
 * gets intersected, used as filler and cloned afterwards.
 */
#include <gtest/gtest.h>

#include "platform/TextFieldAutoSize.h"
#include "platform/TextFieldType.h"
#include "platform/TextFormat.h"

using namespace platform;

TEST(TextFormat, ConstructorArgumentsInOrderAndTheRestUnset) {
  TextFormat f("Arial", 14, 0xFF00FF, true, false, true, "u", "t", TextFormatAlign::RIGHT, 1, 2, 3, 4);
  EXPECT_EQ(f.font, "Arial");
  EXPECT_EQ(f.size, 14);
  EXPECT_EQ(f.color, 0xFF00FFu);
  EXPECT_EQ(f.bold, true);
  EXPECT_EQ(f.italic, false);
  EXPECT_EQ(f.underline, true);
  EXPECT_EQ(f.url, "u");
  EXPECT_EQ(f.target, "t");
  EXPECT_EQ(f.align, TextFormatAlign::RIGHT);
  EXPECT_EQ(f.leftMargin, 1);
  EXPECT_EQ(f.rightMargin, 2);
  EXPECT_EQ(f.indent, 3);
  EXPECT_EQ(f.leading, 4);
  // An optional converts to true when it holds any value, even 0 or false, so this tests for
  // unset, not for falsy values.
  EXPECT_FALSE(f.letterSpacing || f.blockIndent || f.bullet || f.kerning || f.tabStops);
  TextFormat empty;
  EXPECT_EQ(empty.props(), TextFormatProps());
  EXPECT_FALSE(TextFormat(std::nullopt, 8).font);
}

TEST(TextFormat, MergeIntersectFillAndClone) {
  TextFormat base("A", 10, 0x111111);
  TextFormat over;
  over.size = 20;
  over.bold = true;
  // Values set in the argument win, so size goes from 10 to 20, while its unset font leaves "A"
  // alone.
  base.merge(over);
  EXPECT_EQ(base.font, "A");
  EXPECT_EQ(base.size, 20);
  EXPECT_EQ(base.bold, true);

  TextFormatProps common = base.props();
  TextFormat other("A", 12, 0x111111);
  // Only values equal on both sides survive: size is 20 against 12 and is dropped.
  common.intersect(other);
  EXPECT_EQ(common.font, "A");
  EXPECT_EQ(common.color, 0x111111u);
  EXPECT_FALSE(common.size);
  EXPECT_FALSE(common.bold);  // unset on one side

  TextFormat partial(std::nullopt, 9);
  // Precedence is the reverse of merge: the 9 already present beats the 20 in base.
  partial.fillUnset(base);
  EXPECT_EQ(partial.size, 9);
  EXPECT_EQ(partial.font, "A");

  Ref<TextFormat> c = base.clone();
  c->font = "B";
  EXPECT_EQ(base.font, "A");
}

TEST(TextFormat, EnumerationNamesAndNumbers) {
  EXPECT_EQ(static_cast<int>(TextFormatAlign::CENTER), 0);
  EXPECT_EQ(static_cast<int>(TextFormatAlign::END), 1);
  EXPECT_EQ(static_cast<int>(TextFormatAlign::JUSTIFY), 2);
  EXPECT_EQ(static_cast<int>(TextFormatAlign::LEFT), 3);
  EXPECT_EQ(static_cast<int>(TextFormatAlign::RIGHT), 4);
  EXPECT_EQ(static_cast<int>(TextFormatAlign::START), 5);
  // Each number goes to a value, to its name and back; the ASSERT keeps an empty optional from
  // being dereferenced.
  for (int i = 0; i <= 5; ++i) {
    auto a = textFormatAlignFromInt(i);
    ASSERT_TRUE(a);
    EXPECT_EQ(textFormatAlignFromName(textFormatAlignName(*a)), a);
  }
  // 6 is the first number past the range, and name lookup is case-sensitive.
  EXPECT_FALSE(textFormatAlignFromInt(6));
  EXPECT_FALSE(textFormatAlignFromName("Center"));
  EXPECT_EQ(textFieldAutoSizeFromName("left"), TextFieldAutoSize::LEFT);
  EXPECT_EQ(textFieldAutoSizeName(TextFieldAutoSize::NONE), "none");
  EXPECT_FALSE(textFieldAutoSizeFromName("LEFT"));
  EXPECT_EQ(textFieldTypeFromName("input"), TextFieldType::INPUT);
  EXPECT_EQ(textFieldTypeName(TextFieldType::DYNAMIC), "dynamic");
}

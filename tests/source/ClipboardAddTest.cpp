/*
 * Checks the two ways clipboard text reaches a text: ClipboardAdd, which returns a string with the
 * paste appended, and pasteIntoField, which inserts into a live field at its caret. Both read the
 * clipboard when called, so a setText comes before each new situation.
 */
#include "source/editors/ClipboardAdd.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/addons/ui/FlxInputText.h"
#include "engine/addons/ui/FlxUIInputText.h"
#include "platform/Clipboard.h"
#include "tests/source/GameScreenEnv.h"

using platform::Clipboard;

class ClipboardAddTest : public GameOnPlainScreen {};

TEST_F(ClipboardAddTest, APasteLeavesOutLineFeedsAndKeepsTheFieldsOwnText) {
  ASSERT_TRUE(Clipboard::setText("x\ny"));
  struct Case {
    const char* prefix;
    const char* result;
  };
  // A field's own last "v" is its text, not the Control+V press.
  const Case cases[] = {{"abcv", "abcvxy"}, {"abcV", "abcVxy"}, {"ab", "abxy"}, {"", "xy"}};
  for (const Case& c : cases) EXPECT_EQ(ClipboardAdd(c.prefix), c.result) << c.prefix;
  ASSERT_TRUE(Clipboard::setText("a\r\nb"));
  EXPECT_EQ(ClipboardAdd("-"), "-a\rb") << "carriage returns stay";
}

TEST_F(ClipboardAddTest, APasteIntoAFieldGoesInAtTheCaretThroughItsFilterAndLimit) {
  auto field = shown(make<FlxUIInputText>(10, 10, 150, "left right"));
  field->set_caretIndex(4);
  ASSERT_TRUE(Clipboard::setText("\xc3\xa9t\ne"));
  ASSERT_TRUE(pasteIntoField(*field));
  EXPECT_EQ(field->get_text(), "left\xc3\xa9te right");
  // The caret counts characters, not bytes: 4 plus the three inserted (é, t, e) is 7, although é
  // takes two bytes.
  EXPECT_EQ(field->get_caretIndex(), 7);

  // Only what the filter lets through, and only what fits.
  auto digits = shown(make<FlxUIInputText>(10, 40, 150, "12"));
  digits->set_filterMode(FlxInputText::ONLY_NUMERIC);
  digits->set_maxLength(5);
  digits->set_caretIndex(2);
  ASSERT_TRUE(Clipboard::setText("3a4b5c6"));
  ASSERT_TRUE(pasteIntoField(*digits));
  // Two of the five places are taken, so of the digits 3, 4, 5 and 6 that pass the filter the
  // first three go in. The letters between them use up no room.
  EXPECT_EQ(digits->get_text(), "12345");
  EXPECT_EQ(digits->get_caretIndex(), 5);
  EXPECT_FALSE(pasteIntoField(*digits)) << "a full field takes nothing";
  EXPECT_EQ(digits->get_text(), "12345");

  ASSERT_TRUE(Clipboard::setText("abc"));
  digits->set_text("1");
  EXPECT_FALSE(pasteIntoField(*digits)) << "nothing the filter lets through";
  EXPECT_EQ(digits->get_text(), "1");
  ASSERT_TRUE(Clipboard::setText(""));
  // This field has room and no filter set, so the false comes from the empty clipboard alone.
  EXPECT_FALSE(pasteIntoField(*field));
  EXPECT_EQ(field->get_text(), "left\xc3\xa9te right");
}

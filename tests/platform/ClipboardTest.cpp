/*
 * Checks that clipboard text, including a line break and a non-ASCII letter, reads back unchanged
 * and that overlong text is cut at the size limit.
 */
#include "platform/Clipboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "RenderHarness.h"

using platform::Clipboard;

TEST(ClipboardTest, TextPutOnTheClipboardReadsBackWholeAndAHugeCopyIsCut) {
  auto app = bt_test::makeApp(32, 32);
  ASSERT_TRUE(app);
  ASSERT_TRUE(Clipboard::setText("abc\nd\xc3\xa9"));
  EXPECT_EQ(Clipboard::text(), "abc\nd\xc3\xa9");

  std::string huge(Clipboard::kMaxTextBytes + 100, 'x');
  ASSERT_TRUE(Clipboard::setText(huge));
  EXPECT_EQ(Clipboard::text().size(), Clipboard::kMaxTextBytes);
  // Cut inside a two-byte letter, the letter is left out whole.
  std::string letters(Clipboard::kMaxTextBytes - 1, 'y');
  // Only the first byte of the next letter would fit, so the result ends one byte short of the
  // limit.
  letters += "\xc3\xa9\xc3\xa9";
  ASSERT_TRUE(Clipboard::setText(letters));
  EXPECT_EQ(Clipboard::text(), std::string(Clipboard::kMaxTextBytes - 1, 'y'));

  ASSERT_TRUE(Clipboard::setText(""));
  EXPECT_EQ(Clipboard::text(), "");
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/TextField.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;

namespace {

Ref<TextField> field(const std::string& text, const char* font = "_sans", double size = 12) {
  auto tf = make<TextField>();
  tf->setDefaultTextFormat(TextFormat(font, size));
  tf->setText(text);
  return tf;
}

double widthOf(const std::string& text, const char* font = "_sans", double size = 12) {
  return field(text, font, size)->textWidth();
}

}  // namespace

// Metrics pinned on the bundled faces: these numbers change only when the
// faces or the layout rules change.
TEST(TextFieldMetrics, PinnedWidthsAndHeightsOnBundledFaces) {
  struct Case {
    const char* font;
    double size;
    double width, height;
  };
  const Case cases[] = {
      {"_sans", 12, 30.421875, 13.96875},                    // DejaVu Sans
      {"VCR OSD Mono", 16, 47.96875, 21.792},                // Noto Sans Mono
      {"Nokia Cellphone FC Small", 8, 20.265625, 9.3125},    // DejaVu Sans
  };
  for (const Case& c : cases) {
    auto tf = field("Hello", c.font, c.size);
    EXPECT_NEAR(tf->textWidth(), c.width, 1e-6) << c.font;
    EXPECT_NEAR(tf->textHeight(), c.height, 1e-6) << c.font;
    EXPECT_EQ(tf->numLines(), 1);
  }
}

TEST(TextFieldMetrics, EmptyFieldMeasuresZeroButHasOneLine) {
  auto tf = field("");
  EXPECT_EQ(tf->textWidth(), 0);
  EXPECT_EQ(tf->textHeight(), 0);
  EXPECT_EQ(tf->numLines(), 1);
  tf->setAutoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(tf->width(), 4);
  EXPECT_EQ(tf->height(), 4);
}

TEST(TextFieldMetrics, AutoSizeAddsTheGutterAndKeepsTheAnchoredEdge) {
  auto tf = field("Hello");
  tf->setX(100);
  EXPECT_EQ(tf->width(), 100);  // fixed size by default
  tf->setAutoSize(TextFieldAutoSize::LEFT);
  EXPECT_NEAR(tf->width(), 30.421875 + 4, 1e-9);
  EXPECT_NEAR(tf->height(), 13.96875 + 4, 1e-9);
  EXPECT_EQ(tf->x(), 100);

  auto right = field("Hello");
  right->setX(100);
  right->setAutoSize(TextFieldAutoSize::RIGHT);
  const double w = right->width();
  EXPECT_NEAR(right->x() + w, 200, 1e-9);  // right edge stays at 100 + 100

  auto centre = field("Hello");
  centre->setX(100);
  centre->setAutoSize(TextFieldAutoSize::CENTER);
  const double cw = centre->width();  // measuring lays out and moves the field
  EXPECT_NEAR(centre->x() + cw / 2, 150, 1e-9);

  // Longer text widens an auto-sized field; word wrap keeps the width.
  tf->setText("Hello, wider world");
  EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
  EXPECT_GT(tf->width(), 34.421875);
  tf->setWordWrap(true);
  tf->setWidth(60);
  EXPECT_EQ(tf->width(), 60);
  EXPECT_GT(tf->numLines(), 1);
  EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
}

TEST(TextFieldLayout, WordWrapBreaksGreedilyAtSpaces) {
  auto tf = field("The quick brown fox jumps over the lazy dog");
  tf->setWordWrap(true);
  tf->setWidth(100);
  const std::vector<std::string> expected{"The quick ", "brown fox ", "jumps over the ", "lazy dog"};
  ASSERT_EQ(tf->numLines(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tf->getLineText(i), expected[i]);
  // Every line fits inside the gutters; none could have taken the next word.
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(tf->getLineMetrics(i).width, 96);
    if (i + 1 < 4) {
      std::string next = expected[i + 1].substr(0, expected[i + 1].find(' '));
      EXPECT_GT(widthOf(expected[i] + next), 96) << i;
    }
  }
  EXPECT_NEAR(tf->textHeight(), 4 * 13.96875, 1e-9);
  // Without wrap the same text is one line.
  tf->setWordWrap(false);
  EXPECT_EQ(tf->numLines(), 1);
}

TEST(TextFieldLayout, LineBreakCharactersAndLongWords) {
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {{"a\nb", 2}, {"a\rb", 2}, {"a\r\nb", 2}, {"a\n", 2}, {"\n\n", 3}, {"ab", 1}};
  for (const Case& c : cases) EXPECT_EQ(field(c.text)->numLines(), c.lines) << c.text;

  // A word longer than the line breaks between characters.
  auto tf = field("abcdefghijklmnopqrstuvwxyz");
  tf->setWordWrap(true);
  tf->setWidth(50);
  EXPECT_GT(tf->numLines(), 2);
  int total = 0;
  for (int i = 0; i < tf->numLines(); ++i) {
    EXPECT_LE(tf->getLineMetrics(i).width, 46);
    EXPECT_GT(tf->getLineLength(i), 0);
    total += tf->getLineLength(i);
  }
  EXPECT_EQ(total, 26);
}

TEST(TextFieldLayout, TrailingSpaceCountsOnTheLastLineSoTypingMovesTheCaret) {
  EXPECT_GT(widthOf("ab "), widthOf("ab"));
}

TEST(TextFieldLayout, AppendingCharacterByCharacterMeasuresLikeTheWholeLine) {
  const std::string text = "AVATAR Wave, To ye!";
  auto inc = field("");
  for (size_t i = 0; i < text.size(); ++i) {
    inc->appendText(text.substr(i, 1));
    EXPECT_DOUBLE_EQ(inc->textWidth(), widthOf(text.substr(0, i + 1))) << i;
  }
}

TEST(TextFieldLayout, KerningLetterSpacingAndLeading) {
  auto kerned = field("AVAVAV");
  auto plain = field("AVAVAV");
  TextFormat noKern;
  noKern.kerning = false;
  plain->setTextFormat(noKern);
  EXPECT_LT(kerned->textWidth(), plain->textWidth());

  auto spaced = field("abcd");
  TextFormat ls;
  ls.letterSpacing = 3;
  spaced->setTextFormat(ls);
  EXPECT_NEAR(spaced->textWidth(), widthOf("abcd") + 4 * 3, 1e-4);

  auto lead = field("a\nb");
  TextFormat ld;
  ld.leading = 5;
  lead->setTextFormat(ld);
  EXPECT_NEAR(lead->textHeight(), 2 * 13.96875 + 5, 1e-9);  // leading between lines only
  EXPECT_NEAR(lead->getLineMetrics(0).height, 13.96875 + 5, 1e-9);
}

TEST(TextFieldLayout, AlignmentPlacesLinesInsideTheGutters) {
  const double w = widthOf("Hi");
  struct Case {
    TextFormatAlign align;
    double x;
  };
  const Case cases[] = {{TextFormatAlign::LEFT, 2},
                        {TextFormatAlign::START, 2},
                        {TextFormatAlign::CENTER, 2 + (196 - w) / 2},
                        {TextFormatAlign::RIGHT, 2 + 196 - w},
                        {TextFormatAlign::END, 2 + 196 - w}};
  for (const Case& c : cases) {
    auto tf = field("Hi");
    tf->setWidth(200);
    TextFormat f;
    f.align = c.align;
    tf->setTextFormat(f);
    EXPECT_NEAR(tf->getLineMetrics(0).x, c.x, 1e-4) << textFormatAlignName(c.align);
    EXPECT_NEAR(tf->getCharBoundaries(0)->x, c.x, 1e-4);
  }
  // Justified: wrapped lines fill the width, the paragraph's last line does not.
  auto j = field("aaa bbb ccc ddd eee fff ggg");
  j->setWordWrap(true);
  j->setWidth(80);
  TextFormat f;
  f.align = TextFormatAlign::JUSTIFY;
  j->setTextFormat(f);
  ASSERT_GT(j->numLines(), 1);
  EXPECT_NEAR(j->getLineMetrics(0).width, 76, 1e-4);
  EXPECT_LT(j->getLineMetrics(j->numLines() - 1).width, 76);
}

TEST(TextFieldLayout, MarginsAndIndent) {
  auto tf = field("Hi");
  TextFormat f;
  f.leftMargin = 10;
  f.indent = 5;
  tf->setTextFormat(f);
  EXPECT_NEAR(tf->getLineMetrics(0).x, 2 + 10 + 5, 1e-9);
  tf->setAutoSize(TextFieldAutoSize::LEFT);
  EXPECT_NEAR(tf->width(), widthOf("Hi") + 15 + 4, 1e-9);
}

TEST(TextFieldLayout, BoldSelectsTheBoldFaceAndUnknownFontsFallBack) {
  auto bold = field("Hello");
  TextFormat b;
  b.bold = true;
  bold->setTextFormat(b);
  EXPECT_GT(bold->textWidth(), widthOf("Hello"));
  // Device fonts and unknown families.
  EXPECT_DOUBLE_EQ(widthOf("Hello", "no such family at all"), widthOf("Hello", "_sans"));
  EXPECT_NE(widthOf("Hello", "_serif"), widthOf("Hello", "_sans"));
  // Font file names and content paths select the table's face.
  EXPECT_DOUBLE_EQ(widthOf("Hello", "assets/fonts/vcr.ttf"), widthOf("Hello", "VCR OSD Mono"));
  EXPECT_DOUBLE_EQ(widthOf("Hello", "vcr"), widthOf("Hello", "VCR OSD Mono"));
}

TEST(TextFieldLayout, SizeScalesAndBadSizesDrawNothing) {
  EXPECT_NEAR(widthOf("Hello", "_sans", 24), 2 * widthOf("Hello", "_sans", 12), 0.05);
  EXPECT_EQ(widthOf("Hello", "_sans", 0), 0);
  EXPECT_EQ(widthOf("Hello", "_sans", -5), 0);
  EXPECT_EQ(widthOf("Hello", "_sans", std::nan("")), 0);
}

TEST(TextFieldText, IndicesAreUtf16UnitsAndTextRoundTrips) {
  auto tf = field("a\xF0\x9F\x98\x80" "b\xC3\xA9");  // a, U+1F600, b, é
  EXPECT_EQ(tf->length(), 5);
  EXPECT_EQ(tf->text(), "a\xF0\x9F\x98\x80" "b\xC3\xA9");
  // Malformed UTF-8 reads as U+FFFD.
  auto bad = field("x\xFFy");
  EXPECT_EQ(bad->length(), 3);
  EXPECT_EQ(bad->text(), "x\xEF\xBF\xBDy");
}

TEST(TextFieldText, PasswordMasksWhatIsDrawnAndMeasured) {
  auto tf = field("secret");
  const double plain = tf->textWidth();
  tf->setDisplayAsPassword(true);
  EXPECT_EQ(tf->text(), "secret");
  EXPECT_DOUBLE_EQ(tf->textWidth(), widthOf("******"));
  EXPECT_NE(tf->textWidth(), plain);
  tf->setDisplayAsPassword(false);
  EXPECT_DOUBLE_EQ(tf->textWidth(), plain);
}

TEST(TextFieldText, ReplaceTextKeepsTheFormatsAround) {
  auto tf = field("abcdef");
  TextFormat red;
  red.color = 0xFF0000;
  tf->setTextFormat(red, 0, 2);
  tf->replaceText(2, 4, "XYZ");
  EXPECT_EQ(tf->text(), "abXYZef");
  EXPECT_EQ(tf->getTextFormat(0, 2)->color, 0xFF0000u);
  EXPECT_EQ(tf->getTextFormat(2, 5)->color, 0x000000u);
  EXPECT_EQ(tf->getTextFormat(5, 7)->color, 0x000000u);
  tf->replaceText(-5, 100, "z");  // clamped to the text
  EXPECT_EQ(tf->text(), "z");
}

TEST(TextFieldFormat, SetTextFormatBoundsFollowTheirRules) {
  struct Case {
    int begin, end;
    int first, last;  // units that must turn red, [first, last); -1 = error
  };
  const Case cases[] = {
      {-1, -1, 0, 6},  // whole text
      {-1, 3, 0, 3},   // from 0
      {2, -1, 2, 3},   // one character
      {2, 2, 0, 0},    // nothing
      {1, 4, 1, 4},
      {-2, 3, -1, -1},  // begin below 0
      {0, 0, 0, 0},     // begin = end: nothing, checked before the range
      {3, 1, -1, -1},   // end before begin
      {6, 7, -1, -1},   // begin at the length
      {2, 7, -1, -1},   // end beyond the length
      {-1, 7, -1, -1},  // end beyond the length from 0
  };
  for (const Case& c : cases) {
    auto tf = field("abcdef");
    TextFormat red;
    red.color = 0xFF0000;
    if (c.first < 0) {
      EXPECT_THROW(tf->setTextFormat(red, c.begin, c.end), RangeError) << c.begin << "," << c.end;
      EXPECT_EQ(tf->getTextFormat()->color, 0u);
      continue;
    }
    tf->setTextFormat(red, c.begin, c.end);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(*tf->getTextFormat(i, i + 1)->color, (i >= c.first && i < c.last) ? 0xFF0000u : 0u)
          << c.begin << "," << c.end << " @" << i;
  }
  // An empty text takes the whole-text form as a no-op.
  auto empty = field("");
  EXPECT_NO_THROW(empty->setTextFormat(TextFormat()));
  EXPECT_THROW(empty->setTextFormat(TextFormat(), 0, 1), RangeError);
}

TEST(TextFieldFormat, OnlySetPropertiesApplyAndGetTextFormatGivesTheCommonPart) {
  auto tf = field("abcdef", "Arial", 20);
  TextFormat boldOnly;
  boldOnly.bold = true;
  tf->setTextFormat(boldOnly, 2, 4);
  auto mid = tf->getTextFormat(2, 4);
  EXPECT_EQ(mid->bold, true);
  EXPECT_EQ(mid->font, "Arial");
  EXPECT_EQ(mid->size, 20);
  auto all = tf->getTextFormat();
  EXPECT_FALSE(all->bold.has_value());  // differs across the text
  EXPECT_EQ(all->font, "Arial");
  EXPECT_EQ(all->size, 20);
  EXPECT_THROW(tf->getTextFormat(0, 9), RangeError);
}

TEST(TextFieldFormat, DefaultFormatIsCopiedBothWays) {
  auto tf = field("old");
  Ref<TextFormat> copy = tf->defaultTextFormat();
  EXPECT_EQ(copy->font, "_sans");
  EXPECT_EQ(copy->align, TextFormatAlign::LEFT);
  copy->color = 0x00FF00;
  EXPECT_EQ(tf->defaultTextFormat()->color, 0u);  // a copy
  tf->setDefaultTextFormat(copy);
  copy->color = 0x0000FF;  // later changes to the object do not reach the field
  EXPECT_EQ(tf->defaultTextFormat()->color, 0x00FF00u);
  EXPECT_EQ(tf->getTextFormat()->color, 0u);  // existing text keeps its format
  tf->appendText("new");
  EXPECT_EQ(tf->getTextFormat(3, 6)->color, 0x00FF00u);
  tf->setText("all new");
  EXPECT_EQ(tf->getTextFormat()->color, 0x00FF00u);
  // Unset properties of the written format leave the default's as they were.
  tf->setDefaultTextFormat(TextFormat(std::nullopt, 30));
  EXPECT_EQ(tf->defaultTextFormat()->color, 0x00FF00u);
  EXPECT_EQ(tf->defaultTextFormat()->size, 30);
}

TEST(TextFieldFormat, TextColorRecoloursEverything) {
  auto tf = field("abc");
  TextFormat red;
  red.color = 0xFF0000;
  tf->setTextFormat(red, 0, 1);
  tf->setTextColor(0xFF123456);
  EXPECT_EQ(tf->textColor(), 0x123456u);
  EXPECT_EQ(tf->getTextFormat()->color, 0x123456u);
}

TEST(TextFieldGeometry, CharBoundariesAndHitTests) {
  auto tf = field("ab\ncd");
  auto a = tf->getCharBoundaries(0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->x, 2);
  EXPECT_EQ(a->y, 2);
  EXPECT_NEAR(a->height, 13.96875, 1e-9);
  auto b = tf->getCharBoundaries(1);
  EXPECT_NEAR(b->x, a->x + a->width, 1e-4);
  EXPECT_FALSE(tf->getCharBoundaries(2));  // the line break
  auto c = tf->getCharBoundaries(3);
  EXPECT_EQ(c->x, 2);
  EXPECT_NEAR(c->y, 2 + 13.96875, 1e-9);
  EXPECT_FALSE(tf->getCharBoundaries(5));
  EXPECT_FALSE(tf->getCharBoundaries(-1));

  EXPECT_EQ(tf->getCharIndexAtPoint(a->x + 1, a->y + 1), 0);
  EXPECT_EQ(tf->getCharIndexAtPoint(b->x + 1, b->y + 1), 1);
  EXPECT_EQ(tf->getCharIndexAtPoint(c->x + 1, c->y + 1), 3);
  EXPECT_EQ(tf->getCharIndexAtPoint(90, 3), -1);
  EXPECT_EQ(tf->getLineIndexAtPoint(5, 20), 1);
  EXPECT_EQ(tf->getLineIndexAtPoint(5, 99), -1);
  EXPECT_EQ(tf->getLineIndexOfChar(4), 1);
  EXPECT_EQ(tf->getLineOffset(1), 3);
  EXPECT_EQ(tf->getLineLength(0), 3);
  EXPECT_EQ(tf->getLineText(1), "cd");
  EXPECT_THROW(tf->getLineMetrics(2), RangeError);
  EXPECT_THROW(tf->getLineOffset(-1), RangeError);
}

// A caret stands at the left edge of the unit after it, at the right edge
// of the last unit at the end, at the line's start after a line break, and
// inside the gutter (or by the aligned edge) in an empty field.
TEST(TextFieldGeometry, CaretPlacesCoverBreaksTheEndAndEmptyText) {
  const double lineH = 13.96875;  // the pinned line height of _sans at 12
  auto tf = field("ab\ncd\n");
  const auto a = tf->getCharBoundaries(0), b = tf->getCharBoundaries(1), c = tf->getCharBoundaries(3);
  ASSERT_TRUE(a && b && c);
  struct Case {
    int index;
    double x, y;
  };
  const Case cases[] = {
      {0, 2, 2},
      {1, b->x, 2},
      {2, 2 + widthOf("ab"), 2},  // before the break: after "ab"
      {3, 2, 2 + lineH},
      {5, 2 + widthOf("cd"), 2 + lineH},
      {6, 2, 2 + 2 * lineH},  // after the final break: the empty last line
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    const auto r = tf->getCaretBoundaries(k.index);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x, k.x, 1e-4);
    EXPECT_NEAR(r->y, k.y, 1e-9);
    EXPECT_EQ(r->width, 0);
    EXPECT_NEAR(r->height, lineH, 1e-9);
  }
  EXPECT_FALSE(tf->getCaretBoundaries(-1));
  EXPECT_FALSE(tf->getCaretBoundaries(7));

  // A character beyond U+FFFF is two units: the caret after it stands where
  // the laid-out line ends.
  auto pair = field("x\xF0\x9D\x94\xB8y");  // x, U+1D538, y
  ASSERT_EQ(pair->length(), 4);
  EXPECT_NEAR(pair->getCaretBoundaries(3)->x, pair->getCharBoundaries(3)->x, 1e-4);
  EXPECT_NEAR(pair->getCaretBoundaries(4)->x, 2 + pair->textWidth(), 1e-4);

  auto empty = field("");
  auto e = empty->getCaretBoundaries(0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->x, 2);
  EXPECT_EQ(e->y, 2);
  EXPECT_NEAR(e->height, lineH, 1e-9);
  empty->setWidth(100);
  TextFormat right;
  right.align = TextFormatAlign::RIGHT;
  empty->setDefaultTextFormat(right);
  empty->setText("");
  EXPECT_NEAR(empty->getCaretBoundaries(0)->x, 100 - 2, 1e-9);
}

TEST(TextFieldGeometry, ScrollingIsClampedToTheText) {
  auto tf = field("a rather long single line of text");
  tf->setWidth(50);
  const int max = tf->maxScrollH();
  EXPECT_EQ(max, static_cast<int>(std::ceil(tf->textWidth() + 4 - 50)));
  tf->setScrollH(10);
  EXPECT_EQ(tf->scrollH(), 10);
  tf->setScrollH(100000);
  EXPECT_EQ(tf->scrollH(), max);
  tf->setScrollH(-3);
  EXPECT_EQ(tf->scrollH(), 0);
  // Scrolling moves the hit test.
  tf->setScrollH(10);
  const int under = tf->getCharIndexAtPoint(5, 5);
  tf->setScrollH(0);
  EXPECT_GT(under, tf->getCharIndexAtPoint(5, 5));

  auto v = field("1\n2\n3\n4\n5");
  v->setHeight(4 + 2 * 13.96875);
  EXPECT_EQ(v->maxScrollV(), 4);
  EXPECT_EQ(v->bottomScrollV(), 2);
  v->setScrollV(9);
  EXPECT_EQ(v->scrollV(), 4);
  EXPECT_EQ(v->bottomScrollV(), 5);
  v->setScrollV(0);
  EXPECT_EQ(v->scrollV(), 1);
}

TEST(TextFieldSelection, SelectionIsOrderedAndClamped) {
  auto tf = field("hello");
  tf->setSelection(4, 1);
  EXPECT_EQ(tf->selectionBeginIndex(), 1);
  EXPECT_EQ(tf->selectionEndIndex(), 4);
  EXPECT_EQ(tf->caretIndex(), 1);
  tf->setSelection(2, 50);
  EXPECT_EQ(tf->selectionEndIndex(), 5);
  EXPECT_EQ(tf->caretIndex(), 5);
  tf->setText("hi");
  EXPECT_EQ(tf->selectionEndIndex(), 2);
  EXPECT_EQ(tf->caretIndex(), 2);
}

TEST(TextFieldGeometry, WidthAndHeightAreTheBoxTimesTheScale) {
  auto tf = field("x");
  tf->setScaleX(2);
  EXPECT_EQ(tf->width(), 200);
  tf->setWidth(50);
  EXPECT_EQ(tf->width(), 50);
  EXPECT_EQ(tf->contentBounds().width, 25);
  tf->setWidth(-10);
  EXPECT_EQ(tf->width(), 0);
}

TEST(TextFieldText, AHugeTextIsCutToWhatAFieldHoldsWithADiagnostic) {
  TraceCapture traces;
  TextField f;
  f.setWordWrap(true);
  f.setWidth(1280);
  // A million characters: cut, never laid out whole.
  f.setText(std::string(1000000, 'W'));
  EXPECT_EQ(f.length(), TextField::kMaxLength);
  EXPECT_TRUE(traces.mentions("is cut to the 65536 a field holds"));
  // Appending and replacing keep to the bound too; a surrogate pair at the
  // cut is not split.
  f.setText(std::string(TextField::kMaxLength - 1, 'a'));
  f.appendText("\xF0\x9F\x8E\xB5 more");  // a note sign (two units), then more
  EXPECT_EQ(f.length(), TextField::kMaxLength - 1);
  // Ten units replaced by twenty: room for eleven of them.
  f.replaceText(0, 10, std::string(20, 'b'));
  EXPECT_EQ(f.length(), TextField::kMaxLength);
  EXPECT_EQ(f.text16().substr(0, 12), std::u16string(11, u'b') + u"a");
  // Text within the bound is kept whole.
  f.setText("short");
  EXPECT_EQ(f.text(), "short");
}

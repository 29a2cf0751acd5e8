// Format ranges of a text: markup turned into ranges over the stripped text
// (checked against the characters the markers enclose), ranges added and
// removed, and the ranges' colours and border colours read back as pixels.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TextTestEnv.h"
#include "engine/text/FlxTextFormat.h"
#include "platform/TextField.h"
#include "tests/fixtures/TraceCapture.h"

using text_test::alphaOf;

namespace {

class FlxTextFormatTest : public TextTestEnv {};

struct Span {
  int32_t start, end;
  int format;  // index into the test's formats
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << "(" << s.start << ", " << s.end << ", format " << s.format << ")";
}

// The text's ranges as spans naming the test's formats.
std::vector<Span> spansOf(const FlxText& t, const std::vector<Ref<FlxTextFormat>>& formats) {
  std::vector<Span> out;
  for (const auto& r : t._formatRanges) {
    int index = -1;
    for (size_t i = 0; i < formats.size(); ++i)
      if (formats[i] == r->format) index = static_cast<int>(i);
    out.push_back({r->range->get_start(), r->range->get_end(), index});
  }
  return out;
}

// The colour the text field holds for characters [begin, end) counted in
// 16-bit units, after the text was rebuilt.
uint32_t fieldColor(FlxText& t, int begin, int end) {
  t.regenGraphic();
  return t.textField->getTextFormat(begin, end)->color.value_or(0xDEADBEEF);
}

}  // namespace

TEST_F(FlxTextFormatTest, MarkupBecomesRangesOverTheStrippedText) {
  struct Rule {
    std::optional<std::string> marker;
    int format;  // −1: a rule without a format
  };
  struct Case {
    const char* what;
    const char* input;
    std::vector<Rule> rules;
    const char* text;
    std::vector<Span> spans;
  };
  const Case cases[] = {
      {"one pair", "Hello *world*!", {{"*", 0}}, "Hello world!", {{6, 11, 0}}},
      {"two rules side by side", "a*bc*d~ef~g", {{"*", 0}, {"~", 1}}, "abcdefg", {{1, 3, 0}, {4, 6, 1}}},
      {"nested", "*a~b~c*", {{"*", 0}, {"~", 1}}, "abc", {{0, 3, 0}, {1, 2, 1}}},
      {"interleaved", "*a~b*c~", {{"*", 0}, {"~", 1}}, "abc", {{0, 2, 0}, {1, 3, 1}}},
      {"several pairs of one marker", "*a* b *c*", {{"*", 0}}, "a b c", {{0, 1, 0}, {4, 5, 0}}},
      {"a marker of two characters", "##x## y ##z##", {{"##", 0}}, "x y z", {{0, 1, 0}, {4, 5, 0}}},
      // An unpaired marker opens a range to −1: one character, as the
      // text field reads an end of −1.
      {"unpaired", "ab*cd", {{"*", 0}}, "abcd", {{1, -1, 0}}},
      {"an empty pair", "a**b", {{"*", 0}}, "ab", {{1, 1, 0}}},
      // An empty marker would match between every two characters; it marks
      // nothing.
      {"empty marker", "a*b*c", {{"", 1}, {"*", 0}}, "abc", {{1, 2, 0}}},
      {"marker not in the text", "plain", {{"*", 0}}, "plain", {}},
      // A rule without a format marks nothing, but its markers still go, and
      // the other rules' positions follow their going.
      {"rule without format", "a*b*c~d~", {{"*", -1}, {"~", 1}}, "abcd", {{3, 4, 1}}},
      {"rule without format, nested", "~a*b*c~", {{"*", -1}, {"~", 1}}, "abc", {{0, 3, 1}}},
      {"rule without marker", "a*b*", {{std::nullopt, 1}, {"*", 0}}, "ab", {{1, 2, 0}}},
      // Positions count characters: one for "é", one for "🎵".
      {"unicode", "héllo *wörld* 🎵*ü*", {{"*", 0}}, "héllo wörld 🎵ü", {{6, 11, 0}, {13, 14, 0}}},
      {"unicode markers", "a→b→c", {{"→", 1}}, "abc", {{1, 2, 1}}},
  };
  const std::vector<Ref<FlxTextFormat>> formats = {make<FlxTextFormat>(0xFF0000u), make<FlxTextFormat>(0x00FF00u)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = make<FlxText>(0, 0, 0, "old text", 16);
    t->addFormat(formats[1], 0, 2);  // replaced by the markup's ranges
    std::vector<Ref<FlxTextFormatMarkerPair>> rules;
    for (const Rule& r : c.rules)
      rules.push_back(make<FlxTextFormatMarkerPair>(r.format >= 0 ? formats[r.format] : nullptr, r.marker));
    t->applyMarkup(c.input, rules);
    EXPECT_EQ(t->get_text(), c.text);
    EXPECT_EQ(t->textField->text(), c.text);
    EXPECT_EQ(spansOf(*t, formats), c.spans);
  }
}

TEST_F(FlxTextFormatTest, MarkupWithoutRulesLeavesTextAndRangesAlone) {
  auto t = make<FlxText>(0, 0, 0, "old", 16);
  auto f = make<FlxTextFormat>(0xFF0000u);
  t->addFormat(f, 0, 1);
  t->applyMarkup("*new*", {});
  EXPECT_EQ(t->get_text(), "old");
  ASSERT_EQ(t->_formatRanges.size(), 1u);
  // A list holding no rule object marks nothing (and crashes nothing).
  t->applyMarkup("*new*", {nullptr});
  EXPECT_EQ(t->get_text(), "*new*");
  EXPECT_TRUE(t->_formatRanges.empty());
}

TEST_F(FlxTextFormatTest, RangesCountCharactersEvenBeyondTheSixteenBitPlane) {
  // "🎵" is two units in the text field: the range after it still formats
  // exactly the marked characters.
  auto t = make<FlxText>(0, 0, 0, "", 16);
  auto red = make<FlxTextFormat>(0xFF0000u);
  t->applyMarkup("🎵*ab*c", {make<FlxTextFormatMarkerPair>(red, "*")});
  EXPECT_EQ(fieldColor(*t, 0, 2), 0xFFFFFFu);
  EXPECT_EQ(fieldColor(*t, 2, 4), 0xFF0000u);
  EXPECT_EQ(fieldColor(*t, 4, 5), 0xFFFFFFu);
  // An unpaired marker after it formats one whole character, the pair.
  t->applyMarkup("a*🎵b", {make<FlxTextFormatMarkerPair>(red, "*")});
  EXPECT_EQ(fieldColor(*t, 0, 1), 0xFF0000u);  // the −1 end reaches back one, as stated for "ab*cd"
  t->clearFormats();
  t->addFormat(red, 1, -1);
  EXPECT_EQ(fieldColor(*t, 1, 3), 0xFF0000u);
  EXPECT_EQ(fieldColor(*t, 3, 4), 0xFFFFFFu);
}

TEST_F(FlxTextFormatTest, RangesApplyInStartOrderAndTheLaterAddedWinsOnEqualStarts) {
  auto t = make<FlxText>(0, 0, 0, "abcdefgh", 16);
  auto red = make<FlxTextFormat>(0xFF0000u), green = make<FlxTextFormat>(0x00FF00u),
       blue = make<FlxTextFormat>(0x0000FFu);
  t->addFormat(green, 4, 6);
  t->addFormat(red, 2, 4);
  t->addFormat(blue, 2, 3);  // same start as red, added later: wins on "c"
  EXPECT_EQ(spansOf(*t, {red, green, blue}), (std::vector<Span>{{2, 4, 0}, {2, 3, 2}, {4, 6, 1}}));
  EXPECT_EQ(fieldColor(*t, 2, 3), 0x0000FFu);
  EXPECT_EQ(fieldColor(*t, 3, 4), 0xFF0000u);
  EXPECT_EQ(fieldColor(*t, 4, 6), 0x00FF00u);
  EXPECT_EQ(fieldColor(*t, 6, 8), 0xFFFFFFu);

  // No bounds: the whole text. An end beyond the text is cut at its end; a
  // start beyond the last character stops it and every later range.
  auto whole = make<FlxText>(0, 0, 0, "abcd", 16);
  whole->addFormat(red);
  EXPECT_EQ(fieldColor(*whole, 0, 4), 0xFF0000u);
  auto cut = make<FlxText>(0, 0, 0, "abcd", 16);
  cut->addFormat(green, 2, 99);
  cut->addFormat(blue, 4, 5);
  cut->addFormat(red, 9, 10);
  EXPECT_EQ(fieldColor(*cut, 2, 4), 0x00FF00u);
  EXPECT_EQ(fieldColor(*cut, 0, 2), 0xFFFFFFu);
  // Bounds the field refuses are left out, with a diagnostic; the rest is
  // still formatted.
  TraceCapture traces;
  auto backward = make<FlxText>(0, 0, 0, "abcd", 16);
  backward->addFormat(red, -5, 2);
  backward->addFormat(green, 3, 1);
  backward->addFormat(blue, 3, 4);
  EXPECT_EQ(fieldColor(*backward, 3, 4), 0x0000FFu);
  EXPECT_EQ(fieldColor(*backward, 0, 3), 0xFFFFFFu);
  EXPECT_EQ(traces.count("format range outside the text is skipped"), 2);
}

TEST_F(FlxTextFormatTest, RemovingAFormatCutsItsRangesAroundTheRemovedSpan) {
  struct Case {
    const char* what;
    Span range;
    std::vector<Span> after;
  };
  // removeFormat(format, 3, 5) takes characters 3 and 4 out of the format:
  // the part after the span starts at 5, character 5 keeping its format.
  const Case cases[] = {
      {"span inside: split", {0, 10, 0}, {{0, 3, 0}, {5, 10, 0}}},
      {"span over the beginning", {3, 10, 0}, {{5, 10, 0}}},
      {"span over the end", {0, 4, 0}, {{0, 3, 0}}},
      {"span over all of it", {3, 5, 0}, {}},
      {"no overlap", {5, 9, 0}, {{5, 9, 0}}},
  };
  const std::vector<Ref<FlxTextFormat>> formats = {make<FlxTextFormat>(0xFF0000u), make<FlxTextFormat>(0xFF0000u)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = make<FlxText>(0, 0, 0, "0123456789", 16);
    t->addFormat(formats[0], c.range.start, c.range.end);
    t->regenGraphic();
    t->removeFormat(formats[0], 3, 5);
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(spansOf(*t, formats), c.after);
  }
  // Shown: only the two removed characters lose the colour.
  auto shown = make<FlxText>(0, 0, 0, "0123456789", 16);
  shown->addFormat(formats[0], 0, 10);
  shown->removeFormat(formats[0], 3, 5);
  const uint32_t perCharacter[] = {0xFF0000u, 0xFF0000u, 0xFF0000u, 0xFFFFFFu, 0xFFFFFFu,
                                   0xFF0000u, 0xFF0000u, 0xFF0000u, 0xFF0000u, 0xFF0000u};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fieldColor(*shown, i, i + 1), perCharacter[i]) << "character " << i;
  // Without bounds every range of that very object goes; an equal format
  // that is another object stays.
  auto t = make<FlxText>(0, 0, 0, "0123456789", 16);
  t->addFormat(formats[0], 0, 2);
  t->addFormat(formats[1], 2, 4);
  t->addFormat(formats[0], 5, 7);
  t->removeFormat(formats[0]);
  EXPECT_EQ(spansOf(*t, formats), (std::vector<Span>{{2, 4, 1}}));
}

TEST_F(FlxTextFormatTest, EachRangeShowsItsColourAndItsOwnBorderColour) {
  // Big text, an outline: "AAA" red with a green border, "BBB" in the
  // default white with the text's blue border, "CCC" blue with no border
  // colour of its own, which borders it in black.
  auto t = make<FlxText>(0, 0, 0, "AAABBBCCC", 32);
  t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF0000FFu, 2);
  t->addFormat(make<FlxTextFormat>(0xFF0000u, std::nullopt, std::nullopt, 0xFF00FF00u), 0, 3);
  t->addFormat(make<FlxTextFormat>(0x0000FFu), 6, 9);
  const platform::BitmapData& b = bitmapOf(*t);

  // Opaque pixels of each part's boxes (the field draws one pixel up and
  // left of the bitmap), counted by colour.
  struct Part {
    int first, last;
    uint32_t text, border, foreign;  // foreign: a border colour of another part
  };
  const Part parts[] = {{0, 2, 0xFF0000, 0x00FF00, 0x0000FF},
                        {3, 5, 0xFFFFFF, 0x0000FF, 0x00FF00},
                        {6, 8, 0x0000FF, 0x000000, 0x00FF00}};
  for (const Part& part : parts) {
    SCOPED_TRACE(part.first);
    const auto firstBox = t->textField->getCharBoundaries(part.first);
    const auto lastBox = t->textField->getCharBoundaries(part.last);
    ASSERT_TRUE(firstBox && lastBox);
    // The inner part of the characters' run, away from the neighbours'
    // borders.
    const int x0 = static_cast<int>(firstBox->x) - 1 + 3;
    const int x1 = static_cast<int>(lastBox->x + lastBox->width) - 1 - 3;
    int text = 0, border = 0, foreign = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = b.getPixel32(x, y);
        if (alphaOf(p) != 255) continue;
        const uint32_t rgb = p & 0xFFFFFF;
        if (rgb == part.text) {
          ++text;
        } else if (rgb == part.border) {
          ++border;
        } else if (rgb == part.foreign) {
          ++foreign;
        }
      }
    EXPECT_GT(text, 30);
    EXPECT_GT(border, 30);
    EXPECT_EQ(foreign, 0);
  }
}

TEST_F(FlxTextFormatTest, AChangedFormatShowsAtTheNextRebuild) {
  auto t = make<FlxText>(0, 0, 0, "abc", 16);
  auto f = make<FlxTextFormat>(0xFF0000u);
  t->addFormat(f, 0, 1);
  EXPECT_EQ(fieldColor(*t, 0, 1), 0xFF0000u);
  f->format->color = 0x00FF00u;
  f->set_leading(3);
  EXPECT_EQ(f->format->leading, 3);
  // Shared, not copied: once something asks for a rebuild it shows.
  t->drawFrame(true);
  EXPECT_EQ(fieldColor(*t, 0, 1), 0x00FF00u);
  t->clearFormats();
  EXPECT_EQ(fieldColor(*t, 0, 1), 0xFFFFFFu);
}

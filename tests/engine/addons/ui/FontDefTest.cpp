// Font and border definitions: style letters kept in step with bold and
// italic, font texts resolved against the font assets, layout nodes read,
// and definitions put on texts (fields and pixels read back).

#include "engine/addons/ui/FontDef.h"

#include <gtest/gtest.h>

#include <string>

#include "FontTextTestEnv.h"
#include "UITestEnv.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/ButtonLabelStyle.h"
#include "engine/addons/ui/FontFixer.h"
#include "engine/text/FlxText.h"
#include "platform/TextField.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "tests/fixtures/TraceCapture.h"

using platform::TextFormatAlign;
using text_test::inkOf;

namespace {

// These tests build font and border definitions from constructor values, style words, font texts,
// layout nodes and existing texts, then read back the fields. Two of them also put a definition on
// a text and look at the pixels it draws. The fixture inherits a font-name map that is reset
// before and after each test, so a name registered by one test cannot change how another resolves
// its fonts. Tests that need real font files create a ScratchFonts object first, and definitions
// are resolved against those asset paths.
class FontDefTest : public FontTextTestEnv {
 protected:
  // Takes the root element out of the parsed document, because the fromXML readers are given the
  // element that carries the attributes, not the document.
  static Xml node(const std::string& text) { return Xml::parse(text).firstElement(); }
};

// Same size and every pixel equal.
bool samePixels(const platform::BitmapData& a, const platform::BitmapData& b) {
  // The sizes are compared first so that the loop below, which is bounded by the first bitmap,
  // never reads outside the second.
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
  return true;
}

}  // namespace

TEST_F(FontDefTest, ANewDefinitionHasNoFileNoSizeAndNoBorder) {
  auto fd = make<FontDef>("vera");
  EXPECT_EQ(fd->name, "vera");
  EXPECT_EQ(fd->extension, ".ttf");
  EXPECT_EQ(fd->file, "");
  EXPECT_EQ(fd->get_size(), 0);
  ASSERT_TRUE(fd->format);
  EXPECT_FALSE(fd->format->font);
  EXPECT_FALSE(fd->format->align);
  EXPECT_EQ(fd->border->style, FlxTextBorderStyle::NONE);
  EXPECT_EQ(fd->border->size, 1);
  EXPECT_EQ(fd->border->quality, 1);
  fd->set_size(12);
  EXPECT_EQ(fd->format->size, 12);
  // Written straight to the format, past set_size. The fraction is cut, not rounded: 15.9 reads
  // back as 15, and _size agrees after that read.
  fd->format->size = 15.9;
  EXPECT_EQ(fd->get_size(), 15);
  EXPECT_EQ(fd->_size, 15);
}

TEST_F(FontDefTest, StyleWordsSetBoldAndItalicAndTheFilesStyleLetter) {
  struct Case {
    const char* file;
    const char* style;
    bool bold, italic;
    const char* newFile;
  };
  // The style letter sits just before the extension: b for bold, i for italic, z for both. An old
  // letter is replaced, not added to: "verab.ttf" with "i" becomes "verai.ttf", not "verabi.ttf".
  // An empty or unknown word means no style, so "veraz.ttf" with "" loses its z. Case and the
  // hyphen do not matter, and a name without an extension gets the letter at its end.
  const Case cases[] = {
      {"assets/fonts/vera.ttf", "BOLD-ITALIC", true, true, "assets/fonts/veraz.ttf"},
      {"assets/fonts/veraz.ttf", "", false, false, "assets/fonts/vera.ttf"},
      {"assets/fonts/vera.ttf", "bold", true, false, "assets/fonts/verab.ttf"},
      {"assets/fonts/verab.ttf", "i", false, true, "assets/fonts/verai.ttf"},
      {"assets/fonts/vera.otf", "ItalicBold", true, true, "assets/fonts/veraz.otf"},
      {"assets/fonts/vera.ttf", "both", true, true, "assets/fonts/veraz.ttf"},
      {"assets/fonts/vera.ttf", "heavy", false, false, "assets/fonts/vera.ttf"},
      {"vera", "b", true, false, "verab"},
      // No file known: none is made up from the style letter alone.
      {"", "bold", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.style);
    auto fd = make<FontDef>("vera", ".ttf", c.file);
    fd->setFontStyle(std::string(c.style));
    EXPECT_EQ(fd->format->bold, c.bold);
    EXPECT_EQ(fd->format->italic, c.italic);
    EXPECT_EQ(fd->file, c.newFile);
  }
  auto fd = make<FontDef>("vera", ".ttf", "vera.ttf");
  // A missing style must act like an empty one and leave bold false.
  fd->setFontStyle(std::nullopt);
  EXPECT_EQ(fd->format->bold, false);
}

TEST_F(FontDefTest, ExtensionsAndStyleLettersAreReadFromFontTexts) {
  struct Case {
    std::optional<std::string> font;
    const char* extension;
    std::optional<std::string> stripped;
    const char* style;
  };
  // The last letter of the name without extensions decides the style, even when it is simply part
  // of the name, as in "fontz". For "a.ttf.otf" the reported extension is ".ttf", yet stripping
  // removes both endings and leaves "a". The style letter comes back in lower case, so "VERAI.ttf"
  // gives "i". A null text stays null when stripped, but yields empty texts for extension and
  // style.
  const Case cases[] = {
      {"vera", "", "vera", ""},
      {"vera.otf", ".otf", "vera", ""},
      {"verab.ttf", ".ttf", "verab", "b"},
      {"VERAI.ttf", ".ttf", "VERAI", "i"},
      {"a.ttf.otf", ".ttf", "a", ""},
      {"fontz", "", "fontz", "z"},
      {"", "", "", ""},
      {std::nullopt, "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font.value_or("(null)"));
    EXPECT_EQ(FontDef::getFontExtension(c.font), c.extension);
    EXPECT_EQ(FontDef::stripFontExtensions(c.font), c.stripped);
    EXPECT_EQ(FontDef::getFontStyle(c.font), c.style);
  }
}

TEST_F(FontDefTest, FontTextsResolveAgainstTheFontAssets) {
  // The two assets have different extensions, so finding "monob" without one requires the search
  // to go on to ".otf". Its final b is also the letter that makes the definition bold.
  uitest::ScratchFonts fonts({{"assets/fonts/serif.ttf", "DejaVuSerif.ttf"},
                              {"assets/fonts/monob.otf", "DejaVuSansMono-Bold.ttf"}});
  FontFixer::add("assets/fonts/serif.ttf");  // "DejaVu Serif" -> the file
  struct Case {
    const char* font;
    const char* name;
    const char* file;
    bool bold;
  };
  const Case cases[] = {
      // Without extension: the first extension that makes an asset.
      {"assets/fonts/serif", "assets/fonts/serif", "assets/fonts/serif.ttf", false},
      {"assets/fonts/monob", "assets/fonts/monob", "assets/fonts/monob.otf", true},
      // A whole asset id settles on the name without extension.
      {"assets/fonts/serif.ttf", "assets/fonts/serif", "assets/fonts/serif.ttf", false},
      // A font's own name, through the name map.
      {"DejaVu Serif", "assets/fonts/serif", "assets/fonts/serif.ttf", false},
      // Nothing found: name and file stay, only the style is taken.
      {"assets/fonts/nonei", "old", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    // Starting from "old" tells a name that was resolved apart from one that was left alone.
    auto fd = make<FontDef>("old");
    fd->fromStr(c.font);
    EXPECT_EQ(fd->name, c.name);
    EXPECT_EQ(fd->file, c.file);
    EXPECT_EQ(fd->format->bold, c.bold);
  }
  auto fd = make<FontDef>("old");
  // The same text resolves at the default depth in the table above, so an unchanged name here can
  // only come from the depth argument. The call stops before it takes anything from the text.
  fd->fromStr("assets/fonts/serif", 4);  // past the recursion bound
  EXPECT_EQ(fd->name, "old");
  EXPECT_FALSE(fd->format->bold);
}

TEST_F(FontDefTest, ApplyingADefinitionSetsTheTextsFormatAndBorder) {
  // The asset is called serif.ttf but holds the bold face. The text must therefore report "DejaVu
  // Serif Bold", the name inside the font, and not the definition's "serif".
  uitest::ScratchFonts fonts(uitest::FontFiles{{"assets/fonts/serif.ttf", "DejaVuSerif-Bold.ttf"}});
  makeCamera(200, 100);
  auto fd = make<FontDef>("serif", ".ttf", "assets/fonts/serif.ttf");
  fd->format->size = 20;
  fd->format->color = 0x00FF00;
  fd->format->align = TextFormatAlign::CENTER;
  fd->format->leading = 3;
  fd->format->letterSpacing = 1;
  fd->border = make<BorderDef>(FlxTextBorderStyle::OUTLINE, 0xFFFF0000u, 2, 0.5);
  auto t = make<FlxText>(0, 0, 120, "Hg", 8);
  // A size of 3 differs both from the definition's 2 and from the reset value 1, so the check
  // below can tell which of the three ended up on the text.
  t->set_borderSize(3);
  fd->apply(nullptr, t.get());
  EXPECT_EQ(t->get_font(), "DejaVu Serif Bold");
  EXPECT_EQ(t->get_size(), 20);
  // The mask drops the alpha byte, since the definition's colour 0x00FF00 has none.
  EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(t->get_alignment(), "center");
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(t->get_borderColor(), 0xFFFF0000u);
  // The text format call resets size and quality; the definition's own are
  // not part of it.
  EXPECT_EQ(t->get_borderSize(), 1);
  EXPECT_EQ(t->textField->defaultTextFormat()->leading, 3);
  EXPECT_EQ(t->textField->defaultTextFormat()->letterSpacing, 1);
  // Drawn: green glyphs inside a red outline.
  platform::BitmapData& bmp = bitmapOf(*t);
  const text_test::Ink red = inkOf(bmp, 0xFF0000), green = inkOf(bmp, 0x00FF00);
  EXPECT_GT(green.count, 0);
  EXPECT_GT(red.count, 0);
  // The outline surrounds the glyphs, so its red must begin further left and reach further down
  // than the green.
  EXPECT_LT(red.minX, green.minX);
  EXPECT_GT(red.maxY, green.maxY);
  // A text field takes the format directly.
  auto field = make<platform::TextField>();
  field->setText("abc");
  fd->apply(field.get(), nullptr);
  EXPECT_EQ(field->getTextFormat()->size, 20);
}

TEST_F(FontDefTest, ALookCopiedFromOneTextDrawsAnotherTextTheSame) {
  uitest::ScratchFonts fonts(uitest::FontFiles{{"assets/fonts/serif.ttf", "DejaVuSerif-Bold.ttf"}});
  // A text reports its font by the font's own name. This entry maps that name back to the asset
  // path, which the copied definition is expected to hold as its file.
  FontFixer::add("assets/fonts/serif.ttf");
  auto source = make<FlxText>(0, 0, 0, "Look", 8);
  source->setFormat(std::string("assets/fonts/serif.ttf"), 18, 0xFF00FFFFu, std::string("right"),
                    FlxTextBorderStyle::SHADOW, 0xFF0000FFu);
  // Set after setFormat, because the format call resets the border quality.
  source->set_borderQuality(0.5);
  Ref<FontDef> fd = FontDef::copyFromFlxText(source.get());
  EXPECT_EQ(fd->file, "assets/fonts/serif.ttf");
  EXPECT_EQ(fd->get_size(), 18);
  EXPECT_EQ(fd->border->style, FlxTextBorderStyle::SHADOW);
  EXPECT_EQ(fd->border->color, 0xFF0000FFu);
  EXPECT_EQ(fd->border->quality, 0.5);
  auto target = make<FlxText>(0, 0, 0, "Look", 8);
  fd->applyFlx(target.get());
  // The definition holds the quality 0.5, but applying it does not pass that on. Without this line
  // the two shadows could be drawn differently and the pixel comparison would not be fair.
  target->set_borderQuality(0.5);
  EXPECT_EQ(target->get_font(), source->get_font());
  EXPECT_EQ(target->get_alignment(), "right");
  EXPECT_TRUE(samePixels(bitmapOf(*source), bitmapOf(*target)));
}

TEST_F(FontDefTest, ACloneIsIndependentOfItsSource) {
  auto fd = make<FontDef>("vera", ".otf", "assets/fonts/vera.otf");
  fd->set_size(14);
  fd->format->bold = true;
  fd->format->letterSpacing = 2;
  fd->border = make<BorderDef>(FlxTextBorderStyle::OUTLINE, 0xFF112233u, 2, 0.25);
  Ref<FontDef> c = fd->clone();
  EXPECT_EQ(c->name, "vera");
  EXPECT_EQ(c->extension, ".otf");
  EXPECT_EQ(c->file, "assets/fonts/vera.otf");
  EXPECT_EQ(c->get_size(), 14);
  EXPECT_EQ(c->format->bold, true);
  EXPECT_EQ(c->format->letterSpacing, 2);
  EXPECT_EQ(c->border->color, 0xFF112233u);
  // These compare references, not contents: the clone needs a format and a border object of its
  // own, or the changes below would show up in the source.
  EXPECT_NE(c->format, fd->format);
  EXPECT_NE(c->border, fd->border);
  c->set_size(30);
  c->border->size = 9;
  EXPECT_EQ(fd->get_size(), 14);
  EXPECT_EQ(fd->border->size, 2);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // contents of the format are left open.
  EXPECT_EQ(fd->toString().rfind("{name:vera,size:14,file:assets/fonts/vera.otf,extension:.otf,format:{", 0), 0u);
}

TEST_F(FontDefTest, BordersAreReadFromLayoutNodes) {
  struct Case {
    const char* xml;
    FlxTextBorderStyle style;
    uint32_t color;
    double size, quality;
  };
  // A border attribute outranks the shorthand ones: with border="outline_fast" and a shadow
  // colour, the shadow is ignored and the colour stays 0. Otherwise a shorthand names the style
  // and its value is the colour; "none", "false" in any case, or an empty value skips it. A colour
  // with six digits becomes opaque, 0x000000 giving 0xFF000000. Quality is 0 when not given,
  // unlike the 1 of a new definition.
  const Case cases[] = {
      {R"(<t border="outline" border_color="0xff000000"/>)", FlxTextBorderStyle::OUTLINE, 0xFF000000u, 1, 0},
      {R"(<t border="shadow" border_size="2" border_quality="0.5"/>)", FlxTextBorderStyle::SHADOW, 0, 2, 0.5},
      {R"(<t border="none" border_color="0xff00ff00"/>)", FlxTextBorderStyle::NONE, 0xFF00FF00u, 1, 0},
      {R"(<t border="Outline"/>)", FlxTextBorderStyle::NONE, 0, 1, 0},  // case matters
      {R"(<t border="outline_fast" shadow="0x88000000"/>)", FlxTextBorderStyle::OUTLINE_FAST, 0, 1, 0},
      {R"(<t shadow="0x88000000"/>)", FlxTextBorderStyle::SHADOW, 0x88000000u, 1, 0},
      {R"(<t shadow="none" outline="0x000000"/>)", FlxTextBorderStyle::OUTLINE, 0xFF000000u, 1, 0},
      {R"(<t shadow="FALSE" outline="0x000000"/>)", FlxTextBorderStyle::OUTLINE, 0xFF000000u, 1, 0},
      {R"(<t outline_fast="NONE"/>)", FlxTextBorderStyle::OUTLINE_FAST, 0, 1, 0},  // not lower-cased
      {R"(<t outline="not a colour"/>)", FlxTextBorderStyle::OUTLINE, 0, 1, 0},
      {R"(<t border_color="0xff0000ff" shadow=""/>)", FlxTextBorderStyle::NONE, 0xFF0000FFu, 1, 0},
      // A border colour that does not read is reported and the default used.
      {R"(<t border="outline" border_color="reddish"/>)", FlxTextBorderStyle::OUTLINE, 0, 1, 0},
  };
  // Must exist before the loop so that the message from the "reddish" row is caught.
  TraceCapture traces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    Ref<BorderDef> b = BorderDef::fromXML(node(c.xml));
    EXPECT_EQ(b->style, c.style);
    EXPECT_EQ(b->color, c.color);
    EXPECT_EQ(b->size, c.size);
    EXPECT_EQ(b->quality, c.quality);
  }
  EXPECT_EQ(traces.count("border_color: \"reddish\" is no colour"), 1);
}

TEST_F(FontDefTest, FontDefinitionsAreReadFromLayoutNodes) {
  // Only the bold file exists. The font "serif" is therefore found only if the style letter is
  // added first: "serif" and "bold" lead to assets/fonts/serifb.ttf, while the name stays "serif".
  uitest::ScratchFonts fonts(uitest::FontFiles{{"assets/fonts/serifb.ttf", "DejaVuSerif-Bold.ttf"}});
  Ref<FontDef> a = FontDef::fromXML(node(R"(<t align="Right"/>)"));
  EXPECT_EQ(a->format->align, TextFormatAlign::RIGHT);
  // Size 8, opaque white and no border are what a node gets when it names none of them.
  EXPECT_EQ(a->get_size(), 8);
  EXPECT_EQ(a->file, "");
  EXPECT_EQ(a->format->color, 0xFFFFFFFFu);
  EXPECT_EQ(a->border->style, FlxTextBorderStyle::NONE);

  Ref<FontDef> b = FontDef::fromXML(
      node(R"(<t font="serif" style="bold" size="16" color="0xff336699" align="middle" outline="0xff000000"/>)"));
  EXPECT_EQ(b->name, "serif");
  EXPECT_EQ(b->file, "assets/fonts/serifb.ttf");
  EXPECT_EQ(b->get_size(), 16);
  EXPECT_EQ(b->format->bold, true);
  EXPECT_EQ(b->format->italic, false);
  EXPECT_EQ(b->format->color.value_or(0) & 0xFFFFFFu, 0x336699u);
  // "middle" is not an alignment word the reader knows, so the text falls back to left.
  EXPECT_EQ(b->format->align, TextFormatAlign::LEFT);
  EXPECT_EQ(b->border->style, FlxTextBorderStyle::OUTLINE);
  TraceCapture traces;
  Ref<FontDef> c = FontDef::fromXML(node(R"(<t color="nope" size="12"/>)"));
  EXPECT_EQ(c->format->color, 0xFFFFFFFFu);  // the default, and the rest is still read
  EXPECT_EQ(c->get_size(), 12);
  EXPECT_EQ(traces.count("color: \"nope\" is no colour"), 1);
}

TEST_F(FontDefTest, ALabelStyleAppliesOnlyThePartsItHas) {
  // One text is used for all three styles, so each step starts from the look the previous one
  // left. The colour and shadow set here are not the defaults, which makes an unwanted reset
  // visible.
  auto t = make<FlxText>(0, 0, 0, "label", 8);
  t->set_color(0xFF123456u);
  t->setBorderStyle(FlxTextBorderStyle::SHADOW, 0xFF00FF00u, 2, 1);
  // Nothing present: nothing changes.
  make<ButtonLabelStyle>()->apply(t.get());
  EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0x123456u);
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::SHADOW);
  EXPECT_EQ(t->get_size(), 8);
  // Font and alignment only: the border is the font definition's (none),
  // and the colour the definition's format colour; no label colour.
  auto fd = make<FontDef>("vera");
  fd->set_size(12);
  fd->format->color = 0xABCDEF;
  auto onlyFont = make<ButtonLabelStyle>(fd, std::string("center"));
  EXPECT_FALSE(onlyFont->border);
  EXPECT_FALSE(onlyFont->color);
  onlyFont->apply(t.get());
  EXPECT_EQ(t->get_size(), 12);
  EXPECT_EQ(t->get_alignment(), "center");
  EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0xABCDEFu);
  // Every part: the colour comes after the font and wins.
  auto all = make<ButtonLabelStyle>(fd, std::string("right"), 0xFF00FF00u,
                                    make<BorderDef>(FlxTextBorderStyle::OUTLINE, 0xFFFF0000u, 2, 0.5));
  all->apply(t.get());
  EXPECT_EQ(t->get_color() & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  // The label's own border keeps its size and quality, whereas a border applied through a font
  // definition arrives with them reset.
  EXPECT_EQ(t->get_borderSize(), 2);
  EXPECT_EQ(t->get_borderQuality(), 0.5);
  EXPECT_EQ(t->get_alignment(), "right");
}

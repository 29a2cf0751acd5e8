// The text sprite: the size of its bitmap (auto-sized, fixed field width,
// the measured height plus its gutter), its text drawn in both render
// paths, and what its setters change.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "TextTestEnv.h"
#include "engine/graphics/atlas/FlxAtlas.h"
#include "engine/text/FlxTextAlign.h"
#include "platform/AssetLibrary.h"
#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "runtime/Reflect.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxAssets.h"
#include "platform/TextField.h"
#include "platform/render/GLRenderer.h"

using text_test::inkOf;

namespace {

// Runs FlxText through its setters and checks the results in its format, its inner text field and
// its rebuilt bitmap. Expected sizes come from a separate text field that measures the same text,
// while pixels are judged by counting ink, so no reference images are needed. The fixture's
// bitmapOf rebuilds the picture before handing it out, so a test calls it after its last setter
// and before it reads sizes or pixels. The by-name tests repeat part of this through Reflect,
// where values arrive as Dynamic.
class FlxTextTest : public TextTestEnv {};

// What a text field of its own measures for a text in the default font:
// the laid-out height and the width it takes when sized to its text.
struct Measured {
  double textHeight = 0;
  double autoWidth = 0;
};
// Works without FlxText, so a sizing mistake there can't cancel itself out in the expected value.
// The field never wraps: textHeight is the height of one line for a text without line breaks.
Measured measure(const std::string& text, double size) {
  auto tf = make<platform::TextField>();
  tf->setDefaultTextFormat(platform::TextFormat(FlxAssets::FONT_DEFAULT, size, 0xFFFFFF));
  tf->setAutoSize(platform::TextFieldAutoSize::LEFT);
  tf->setText(text);
  return {tf->textHeight(), tf->width()};
}

// Measured sizes may be fractional while a bitmap has whole pixels; rounding up keeps the last
// partial pixel, so 52.3 needs 53.
int ceilInt(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

TEST_F(FlxTextTest, BitmapIsTheFieldWidthByTheTextHeightPlusTheGutter) {
  struct Case {
    const char* what;
    double fieldWidth;
    const char* text;
    int size;
  };
  // A fieldWidth of 0 or less asks for auto size, hence the 0 and the -5; a positive one fixes the
  // width and turns wrapping on.
  const Case cases[] = {
      {"auto-sized", 0, "Score: 1234", 8},
      {"auto-sized, bigger", -5, "Score: 1234", 24},
      {"fixed width", 200, "Score: 1234", 16},
      {"fixed width, wrapped over lines", 60, "one two three four five six", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = make<FlxText>(0, 0, c.fieldWidth, c.text, c.size);
    const Measured m = measure(c.text, c.size);
    // Has to come before the size checks below, since it rebuilds the graphic that the sprite's
    // width, height and frame sizes are compared with.
    platform::BitmapData& b = bitmapOf(*t);
    if (c.fieldWidth > 0) {
      EXPECT_EQ(b.width(), c.fieldWidth);
      EXPECT_FALSE(t->get_autoSize());
      EXPECT_TRUE(t->get_wordWrap());
    } else {
      EXPECT_EQ(b.width(), ceilInt(m.autoWidth));
      EXPECT_TRUE(t->get_autoSize());
      EXPECT_FALSE(t->get_wordWrap());
    }
    // The width 60 marks the one case expected to wrap; the others count as one line.
    const double lines = c.fieldWidth == 60 ? t->textField->numLines() : 1;
    if (c.fieldWidth == 60) {
      EXPECT_GT(lines, 1);
    }
    EXPECT_EQ(b.height(), ceilInt(t->textField->textHeight()) + FlxText::VERTICAL_GUTTER);
    // measure() lays the text out on a single line, so its height is comparable only when the text
    // did not wrap.
    if (lines == 1) {
      EXPECT_EQ(b.height(), ceilInt(m.textHeight) + FlxText::VERTICAL_GUTTER);
    }
    EXPECT_EQ(t->get_width(), b.width());
    EXPECT_EQ(t->get_height(), b.height());
    EXPECT_EQ(t->frameWidth, b.width());
    EXPECT_EQ(t->frameHeight, b.height());
    // White text on a transparent bitmap.
    const auto ink = inkOf(b);
    EXPECT_GT(ink.count, 20);
    // Filters on the exact RGB and ignores how opaque the pixel is, so half-transparent white
    // edges count as well.
    EXPECT_GT(inkOf(b, 0xFFFFFF).count, 0);
    // The last pixel lies in the corner, clear of the glyphs; an opaque background would show up
    // here.
    EXPECT_EQ(text_test::alphaOf(b.getPixel32(b.width() - 1, b.height() - 1)), 0u);
  }
}

TEST_F(FlxTextTest, AnEmptyTextIsOneTransparentLineHighAndKeepsItsHeightWhenEmptiedLater) {
  const Measured space = measure(" ", 16);
  // No text and an empty text must behave alike.
  for (const std::optional<std::string>& empty : {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto t = make<FlxText>(0, 0, 0, empty, 16);
    EXPECT_EQ(t->get_text(), "");
    // The field holds a single space in place of the empty text, which gives it a line height to
    // measure; get_text still reports "".
    EXPECT_EQ(t->textField->text(), " ");
    platform::BitmapData& b = bitmapOf(*t);
    EXPECT_EQ(b.height(), ceilInt(space.textHeight) + FlxText::VERTICAL_GUTTER);
    EXPECT_EQ(inkOf(b).count, 0);
  }
  // Emptied later: the field measures no height, the bitmap keeps its own.
  auto t = make<FlxText>(0, 0, 0, "Hello", 16);
  // Copied as a number before the text is emptied, because bitmapOf rebuilds the picture
  // afterwards.
  const int before = bitmapOf(*t).height();
  t->set_text("");
  platform::BitmapData& b = bitmapOf(*t);
  EXPECT_EQ(b.height(), before);
  EXPECT_EQ(b.width(), ceilInt(t->textField->width()));
  EXPECT_EQ(inkOf(b).count, 0);
}

TEST_F(FlxTextTest, ATextOfAnySizeGetsABitmapWithinTheRendererLimits) {
  // A field wider than any texture, and a text of size 0: the bitmap stays
  // drawable instead of failing to exist.
  auto wide = make<FlxText>(0, 0, 1e9, "x", 8);
  // The requested 1e9 pixels are cut down to the largest side a bitmap may have.
  EXPECT_EQ(bitmapOf(*wide).width(), platform::BitmapData::MAX_SIDE);
  auto tiny = make<FlxText>(0, 0, 0, "x", 0);
  EXPECT_GE(bitmapOf(*tiny).width(), 1);
  EXPECT_GE(bitmapOf(*tiny).height(), 1);
}

TEST_F(FlxTextTest, DrawnInEitherRenderPathTheTextShowsWhereTheSpriteIs) {
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile path" : "blit path");
    if (tile) {
      ASSERT_NE(platform::GLRenderer::shared(), nullptr);
    }
    // The path must be chosen before the camera is made and the text drawn, as both depend on it.
    useTilePath(tile);
    makeCamera(160, 48);
    auto t = make<FlxText>(20, 10, 0, "Hi", 16);
    t->set_color(0xFFFF0000u);
    // Replacing the text after the colour was set makes the new picture prove that the colour is
    // kept.
    t->set_text("Hello");
    t->draw();
    auto px = cameraPicture();
    ASSERT_NE(px, nullptr);
    const auto red = inkOf(*px, 0xFF0000);
    // Must stop the test when there is no ink: an empty Ink has minX at 1 << 30 and maxX at -1,
    // which would pass all four bounds below.
    ASSERT_GT(red.count, 20);
    EXPECT_GE(red.minX, 20);
    EXPECT_GE(red.minY, 10);
    // maxX is the last inked column, so the bound is exclusive: a text 40 wide at x 20 covers
    // columns 20 to 59.
    EXPECT_LT(red.maxX, 20 + static_cast<int>(t->get_width()));
    EXPECT_LT(red.maxY, 10 + static_cast<int>(t->get_height()));
    // Nothing of another colour than red (and its blend with black).
    for (int y = 0; y < px->height(); ++y)
      for (int x = 0; x < px->width(); ++x) {
        const uint32_t p = px->getPixel32(x, y);
        // The mask keeps green and blue only. A soft edge such as 0xFF800000 passes, while any
        // white or grey left in the text fails.
        EXPECT_EQ(p & 0x00FFFF, 0u) << x << "," << y;
      }
    camera->destroy();
  }
}

TEST_F(FlxTextTest, AScoreRewrittenFromCodeShowsTheNewTextAtItsOwnWidth) {
  // A HUD counter: the text is replaced from game code every time the score
  // changes, and the picture must follow each time.
  auto t = make<FlxText>(0, 0, 0, "Score: 0", 16);
  EXPECT_EQ(bitmapOf(*t).width(), ceilInt(measure("Score: 0", 16).autoWidth));
  // The lengths go up and then down, so a bitmap that only ever grew would fail at "Score: 7".
  for (const char* shown : {"Score: 10", "Score: 12345", "Score: 7", "Game over"}) {
    SCOPED_TRACE(shown);
    t->set_text(shown);
    EXPECT_EQ(t->get_text(), shown);
    EXPECT_EQ(t->textField->text(), shown);
    platform::BitmapData& b = bitmapOf(*t);
    EXPECT_EQ(b.width(), ceilInt(measure(shown, 16).autoWidth));
    EXPECT_GT(inkOf(b).count, 20);
  }
}

TEST_F(FlxTextTest, SettersKeepTheirValuesWhereTheFieldAndFormatHoldThem) {
  auto t = make<FlxText>(0, 0, 0, "abc", 12);
  EXPECT_EQ(t->get_size(), 12);
  EXPECT_EQ(t->get_font(), FlxAssets::FONT_DEFAULT);
  EXPECT_TRUE(t->get_embedded());
  EXPECT_EQ(t->get_allowCollisions(), FlxObject::NONE);
  EXPECT_FALSE(t->get_moves());
  EXPECT_EQ(t->shadowOffset->get_x(), 1);
  EXPECT_EQ(t->shadowOffset->get_y(), 1);

  // Field width decides between auto size and wrapping within a width.
  t->set_fieldWidth(200);
  EXPECT_FALSE(t->get_autoSize());
  EXPECT_TRUE(t->get_wordWrap());
  EXPECT_EQ(t->get_fieldWidth(), 200);
  t->set_fieldWidth(0);
  EXPECT_TRUE(t->get_autoSize());
  EXPECT_FALSE(t->get_wordWrap());

  // Quality is held within 0 to 1: 2 reads back as 1, and -1 as 0.
  t->set_borderQuality(2);
  EXPECT_EQ(t->get_borderQuality(), 1);
  t->set_borderQuality(-1);
  EXPECT_EQ(t->get_borderQuality(), 0);

  // The colour goes to the format; the sprite's colour transform keeps
  // only the opacity.
  t->set_color(0xFF336699u);
  // The format stores RGB without the alpha byte, so 0xFF336699 becomes 0x336699.
  EXPECT_EQ(t->_defaultFormat->color, 0x336699u);
  EXPECT_EQ(t->textField->defaultTextFormat()->color, 0x336699u);
  t->set_alpha(0.5);
  EXPECT_TRUE(t->useColorTransform);
  EXPECT_EQ(t->colorTransform.alphaMultiplier, 0.5);
  // Red stays at 1 because the glyphs are already drawn in the text's colour; multiplying by it
  // again would darken them.
  EXPECT_EQ(t->colorTransform.redMultiplier, 1);
  t->set_alpha(1);
  EXPECT_FALSE(t->useColorTransform);

  // A system font turns embedding off; `embedded` only reports it.
  t->set_systemFont(std::string("_serif"));
  EXPECT_FALSE(t->get_embedded());
  EXPECT_EQ(t->get_systemFont(), "_serif");
  // Setting no font leaves the system font and returns to the embedded default.
  t->set_font(std::nullopt);
  EXPECT_TRUE(t->get_embedded());
  EXPECT_EQ(t->get_font(), FlxAssets::FONT_DEFAULT);

  t->set_bold(true);
  t->set_italic(true);
  EXPECT_TRUE(t->get_bold());
  EXPECT_TRUE(t->get_italic());
  EXPECT_EQ(t->textField->defaultTextFormat()->bold, true);

  struct Align {
    std::optional<std::string> given;
    const char* reads;
    platform::TextFormatAlign platform;
  };
  // Names match by exact case, so "Center" reads as left, just like no name at all.
  const Align aligns[] = {{"center", "center", platform::TextFormatAlign::CENTER},
                          {"right", "right", platform::TextFormatAlign::RIGHT},
                          {"justify", "justify", platform::TextFormatAlign::JUSTIFY},
                          {"left", "left", platform::TextFormatAlign::LEFT},
                          {"Center", "left", platform::TextFormatAlign::LEFT},
                          {std::nullopt, "left", platform::TextFormatAlign::LEFT}};
  for (const Align& a : aligns) {
    t->set_alignment(a.given);
    EXPECT_EQ(t->get_alignment(), a.reads);
    EXPECT_EQ(t->textField->defaultTextFormat()->align, a.platform);
  }
}

TEST_F(FlxTextTest, SetFormatWithoutArgumentsGivesTheDefaults) {
  // Size, font, colour, alignment and border are all moved off their defaults first, so that the
  // bare setFormat() has something to undo.
  auto t = make<FlxText>(0, 0, 0, "abc", 20);
  t->set_systemFont(std::string("_serif"));
  t->set_color(0xFF0000FFu);
  t->set_alignment(std::string("right"));
  t->setBorderStyle(FlxTextBorderStyle::SHADOW, 0xFF00FF00u, 3, 0.5);
  t->setFormat();
  EXPECT_EQ(t->get_font(), FlxAssets::FONT_DEFAULT);
  EXPECT_TRUE(t->get_embedded());
  EXPECT_EQ(t->get_size(), 8);
  EXPECT_EQ(t->_defaultFormat->color, 0xFFFFFFu);
  // get_color includes the opaque alpha byte that the format's colour lacks.
  EXPECT_EQ(t->get_color(), 0xFFFFFFFFu);
  EXPECT_EQ(t->get_alignment(), "right");  // no alignment given: unchanged
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::NONE);
  EXPECT_EQ(t->get_borderColor(), 0u);
  EXPECT_EQ(t->get_borderSize(), 1);
  EXPECT_EQ(t->get_borderQuality(), 1);
}

TEST_F(FlxTextTest, AlignmentNamesConvertToAndFromThePlatformsExactly) {
  using A = platform::TextFormatAlign;
  EXPECT_EQ(FlxTextAlign::toOpenFL(std::string("center")), A::CENTER);
  EXPECT_EQ(FlxTextAlign::toOpenFL(std::string("justify")), A::JUSTIFY);
  EXPECT_EQ(FlxTextAlign::toOpenFL(std::string("right")), A::RIGHT);
  EXPECT_EQ(FlxTextAlign::toOpenFL(std::string("RIGHT")), A::LEFT);
  EXPECT_EQ(FlxTextAlign::toOpenFL(std::nullopt), A::LEFT);
  EXPECT_EQ(FlxTextAlign::fromOpenFL(A::CENTER), "center");
  // START and END have no name of their own here and both read as "left".
  EXPECT_EQ(FlxTextAlign::fromOpenFL(A::START), "left");
  EXPECT_EQ(FlxTextAlign::fromOpenFL(A::END), "left");
  EXPECT_EQ(FlxTextAlign::fromOpenFL(std::nullopt), "left");
  // By name, the platform's alignment is its number.
  const Dynamic cls = Reflect::resolvePath("engine.text.FlxTextAlign");
  EXPECT_EQ(Reflect::field(cls, "CENTER").toString(), "center");
  const Dynamic five[] = {Dynamic(5)};
  EXPECT_EQ(Reflect::callMethod(cls, "fromOpenFL", five).toString(), "left");
  const Dynamic justify[] = {Dynamic("justify")};
  EXPECT_EQ(Reflect::callMethod(cls, "toOpenFL", justify).asInt(), 2);
}

TEST_F(FlxTextTest, ByNameATextIsMadeReadAndWrittenThroughItsSetters) {
  // In constructor order: x, y, field width (0 for auto size), text, size.
  const Dynamic args[] = {Dynamic(10.0), Dynamic(20.0), Dynamic(0.0), Dynamic("Hi"), Dynamic(12)};
  Ref<Object> made = Reflect::createInstance("engine.text.FlxText", args);
  auto* t = dynamic_cast<FlxText*>(made.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->get_x(), 10);
  EXPECT_EQ(t->get_text(), "Hi");
  EXPECT_EQ(t->get_size(), 12);
  const Dynamic self(made.get());
  // Brings the picture up to date, so that _regen being set further down can only come from the
  // assignment by name.
  t->regenGraphic();

  Reflect::setField(self, "text", Dynamic("Hello"));
  EXPECT_EQ(t->textField->text(), "Hello");
  // The inner field changes at once, but the bitmap is only marked stale and waits for the next
  // rebuild.
  EXPECT_TRUE(t->_regen);
  const Enum* styles = Reflect::resolveEnum("engine.text.FlxTextBorderStyle");
  ASSERT_NE(styles, nullptr);
  const Dynamic outline = styles->create("OUTLINE");
  EXPECT_EQ(outline.toString(), "FlxTextBorderStyle.OUTLINE");
  Reflect::setField(self, "borderStyle", outline);
  EXPECT_EQ(t->get_borderStyle(), FlxTextBorderStyle::OUTLINE);
  Reflect::setField(self, "borderQuality", Dynamic(5.0));
  // Clamped just as in a direct call, which shows that the write by name goes through the setter.
  EXPECT_EQ(t->get_borderQuality(), 1);
  Reflect::setField(self, "alignment", Dynamic("center"));
  EXPECT_EQ(Reflect::field(self, "alignment").toString(), "center");
  EXPECT_EQ(Reflect::field(self, "embedded").asBool(), true);
  EXPECT_THROW(Reflect::setField(self, "embedded", Dynamic(false)), Error);
  // An enum property takes the enum's value; its name as a string is refused.
  EXPECT_THROW(Reflect::setField(self, "borderStyle", Dynamic("OUTLINE")), Error);
  EXPECT_THROW(styles->create("DOTTED"), Error);

  // Formats and markup by name.
  const Dynamic formatArgs[] = {Dynamic(0xFF0000), Dynamic(true)};
  const Dynamic format(Reflect::createInstance("engine.text.FlxTextFormat", formatArgs).get());
  auto* f = dynamic_cast<FlxTextFormat*>(format.object());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->format->color, 0xFF0000u);
  EXPECT_EQ(f->format->bold, true);
  // An argument left out stays unset, which differs from an explicit false.
  EXPECT_FALSE(f->format->italic.has_value());
  EXPECT_EQ(f->borderColor, 0u);
  const Dynamic pairArgs[] = {format, Dynamic("*")};
  const Dynamic pair(Reflect::createInstance("engine.text.FlxTextFormatMarkerPair", pairArgs).get());
  const Dynamic markup[] = {Dynamic("a *b* c"), Dynamic::array({pair})};
  Reflect::callMethod(self, "applyMarkup", markup);
  EXPECT_EQ(t->get_text(), "a b c");
  ASSERT_EQ(t->_formatRanges.size(), 1u);
  // The range counts in the text without its markers: "b" is at 3 in "a *b* c" but at 2 in "a b
  // c".
  EXPECT_EQ(Reflect::getPath(self, "_formatRanges.0.range.start").asInt(), 2);
}

TEST_F(FlxTextTest, FontsAreFoundAmongTheGamesAssetsOnly) {
  // A font asset of the game's own, in a library's folder.
  const std::string root = std::string(BT_BINARY_DIR) + "/text-font-test-" + std::to_string(getpid());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/assets/fonts");
  std::filesystem::copy_file(std::string(BT_BINARY_DIR) + "/fonts/DejaVuSerif-Bold.ttf",
                             root + "/assets/fonts/headline.ttf");
  auto manifest = platform::AssetManifest::parse(
      R"({"name": "default", "assets": [{"id": "assets/fonts/headline.ttf", "path": "assets/fonts/headline.ttf", "type": "FONT"}]})",
      root, "fonts.json");
  ASSERT_TRUE(manifest);
  platform::Assets::registerLibrary("default", platform::AssetLibrary::fromManifest(*manifest));

  auto t = make<FlxText>(0, 0, 0, "abc", 16);
  // The file is called headline.ttf, so the name returned must come from the font's own data.
  EXPECT_EQ(t->set_font(std::string("assets/fonts/headline.ttf")), "DejaVu Serif Bold");
  EXPECT_EQ(t->textField->defaultTextFormat()->font, "DejaVu Serif Bold");
  EXPECT_TRUE(t->get_embedded());
  // Anything else is a family name: no file is looked for outside the
  // libraries.
  EXPECT_EQ(t->set_font(std::string("../../fonts/DejaVuSerif-Bold.ttf")), "../../fonts/DejaVuSerif-Bold.ttf");
  EXPECT_EQ(t->set_font(std::string("Arial")), "Arial");
  EXPECT_GT(inkOf(bitmapOf(*t)).count, 0);
  // Unregisters the library before its folder is deleted, so later tests don't look up assets in
  // it.
  platform::Assets::reset();
  std::filesystem::remove_all(root);
}

TEST_F(FlxTextTest, StampedOnAnAtlasATextShowsTheAtlasCopyOfItsPicture) {
  auto t = make<FlxText>(0, 0, 0, "Atlas", 16);
  t->set_text("Atlas text");  // rebuilt by the stamping
  // Holding a reference keeps the object readable after the text has let go of it, which the
  // isDestroyed check needs.
  const Ref<FlxGraphic> own = t->get_graphic();
  auto atlas = make<FlxAtlas>("texts");
  ASSERT_TRUE(t->stampOnAtlas(atlas.get()));
  EXPECT_FALSE(t->_regen);
  EXPECT_NE(t->get_graphic(), own);
  EXPECT_EQ(t->get_graphic(), atlas->get_graphic());
  // The text's own graphic left the cache when the atlas took its place.
  EXPECT_TRUE(own->isDestroyed);
  // Without an atlas the call reports failure.
  EXPECT_FALSE(t->stampOnAtlas(nullptr));
}

// The text sprite: the size of its bitmap (auto-sized, fixed field width,
// the measured height plus its gutter), its text drawn in both render
// paths, and what its setters change.

#include <gtest/gtest.h>

#include <cmath>

#include "TextTestEnv.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/FlxAssets.h"
#include "platform/TextField.h"
#include "platform/render/GLRenderer.h"

using text_test::inkOf;

namespace {

class FlxTextTest : public TextTestEnv {};

// What a text field of its own measures for a text in the default font:
// the laid-out height and the width it takes when sized to its text.
struct Measured {
  double textHeight = 0;
  double autoWidth = 0;
};
Measured measure(const std::string& text, double size) {
  auto tf = make<platform::TextField>();
  tf->setDefaultTextFormat(platform::TextFormat(FlxAssets::FONT_DEFAULT, size, 0xFFFFFF));
  tf->setAutoSize(platform::TextFieldAutoSize::LEFT);
  tf->setText(text);
  return {tf->textHeight(), tf->width()};
}

int ceilInt(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

TEST_F(FlxTextTest, BitmapIsTheFieldWidthByTheTextHeightPlusTheGutter) {
  struct Case {
    const char* what;
    double fieldWidth;
    const char* text;
    int size;
  };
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
    const double lines = c.fieldWidth == 60 ? t->textField->numLines() : 1;
    if (c.fieldWidth == 60) {
      EXPECT_GT(lines, 1);
    }
    EXPECT_EQ(b.height(), ceilInt(t->textField->textHeight()) + FlxText::VERTICAL_GUTTER);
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
    EXPECT_GT(inkOf(b, 0xFFFFFF).count, 0);
    EXPECT_EQ(text_test::alphaOf(b.getPixel32(b.width() - 1, b.height() - 1)), 0u);
  }
}

TEST_F(FlxTextTest, AnEmptyTextIsOneTransparentLineHighAndKeepsItsHeightWhenEmptiedLater) {
  const Measured space = measure(" ", 16);
  for (const std::optional<std::string>& empty : {std::optional<std::string>(), std::optional<std::string>("")}) {
    auto t = make<FlxText>(0, 0, 0, empty, 16);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->textField->text(), " ");
    platform::BitmapData& b = bitmapOf(*t);
    EXPECT_EQ(b.height(), ceilInt(space.textHeight) + FlxText::VERTICAL_GUTTER);
    EXPECT_EQ(inkOf(b).count, 0);
  }
  // Emptied later: the field measures no height, the bitmap keeps its own.
  auto t = make<FlxText>(0, 0, 0, "Hello", 16);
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
    useTilePath(tile);
    makeCamera(160, 48);
    auto t = make<FlxText>(20, 10, 0, "Hi", 16);
    t->set_color(0xFFFF0000u);
    t->set_text("Hello");
    t->draw();
    auto px = cameraPicture();
    ASSERT_NE(px, nullptr);
    const auto red = inkOf(*px, 0xFF0000);
    ASSERT_GT(red.count, 20);
    EXPECT_GE(red.minX, 20);
    EXPECT_GE(red.minY, 10);
    EXPECT_LT(red.maxX, 20 + static_cast<int>(t->get_width()));
    EXPECT_LT(red.maxY, 10 + static_cast<int>(t->get_height()));
    // Nothing of another colour than red (and its blend with black).
    for (int y = 0; y < px->height(); ++y)
      for (int x = 0; x < px->width(); ++x) {
        const uint32_t p = px->getPixel32(x, y);
        EXPECT_EQ(p & 0x00FFFF, 0u) << x << "," << y;
      }
    camera->destroy();
  }
}

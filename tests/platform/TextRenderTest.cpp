/*
 * Renders text fields into bitmaps and reads the pixels back, checking extents, counts and colours
 * instead of comparing with stored pictures. Most tests build a field, size its box, call renderTo
 * with an optional matrix and clip, then measure the result. The targets mostly start fully
 * transparent, so a pixel with non-zero alpha must have been painted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "platform/text/TextRaster.h"

using namespace platform;

namespace {

Ref<TextField> colouredField(const std::string& text, uint32_t color = 0x000000, double size = 16) {
  auto tf = make<TextField>();
  tf->setDefaultTextFormat(TextFormat("_sans", size, color));
  tf->setText(text);
  return tf;
}

struct Ink {
  int count = 0;
  // The starting bounds are inverted so that the first painted pixel replaces all four. With no
  // ink they stay at 1 << 30 and -1, so check count before relying on them. The maxima are
  // inclusive.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Pixels whose alpha is not 0.
Ink inkOf(const BitmapData& bmp) {
  Ink ink;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x)
      if (bmp.getPixel32(x, y) >> 24) {
        ++ink.count;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
  return ink;
}

}  // namespace

TEST(TextRender, GlyphsLandInsideTheTextBoxInTheTextColour) {
  auto tf = colouredField("Hello", 0xFF0000);
  tf->setAutoSize(TextFieldAutoSize::LEFT);
  BitmapData bmp(120, 60, true, 0);
  Matrix m;
  m.translate(10, 20);
  tf->renderTo(bmp, m);
  const Ink ink = inkOf(bmp);
  ASSERT_GT(ink.count, 40);
  // Ink stays within the gutters' inner box (a pixel of anti-aliasing aside).
  EXPECT_GE(ink.minX, 10 + 2 - 1);
  EXPECT_LE(ink.maxX, 10 + 2 + static_cast<int>(std::ceil(tf->textWidth())));
  EXPECT_GE(ink.minY, 20 + 2 - 1);
  EXPECT_LE(ink.maxY, 20 + 2 + static_cast<int>(std::ceil(tf->textHeight())));
  // The "H" stem fills whole pixels in the text colour, fully opaque.
  int solid = 0;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x) {
      const uint32_t p = bmp.getPixel32(x, y);
      if ((p >> 24) == 0) continue;
      // Anti-aliasing may lower only the alpha: an edge pixel over a transparent target still
      // carries the unmixed text colour.
      EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u) << x << "," << y;
      solid += (p >> 24) == 0xFF;
    }
  EXPECT_GT(solid, 10);
}

TEST(TextRender, NothingIsDrawnOutsideTheFieldBox) {
  auto tf = colouredField("A long line that does not fit", 0x000000, 20);
  tf->setWidth(60);
  tf->setHeight(14);  // shorter than the line too
  BitmapData bmp(200, 60, true, 0);
  Matrix m;
  m.translate(30, 5);
  tf->renderTo(bmp, m);
  const Ink ink = inkOf(bmp);
  ASSERT_GT(ink.count, 0);
  // The box starts at (30, 5) and measures 60 by 14, so it owns columns 30 to 89 and rows 5 to 18;
  // the upper limits 90 and 19 are exclusive.
  EXPECT_GE(ink.minX, 30);
  EXPECT_LT(ink.maxX, 90);
  EXPECT_GE(ink.minY, 5);
  EXPECT_LT(ink.maxY, 19);
  // A clip rectangle narrows it further.
  BitmapData clipped(200, 60, true, 0);
  // The clip is in bitmap coordinates, not the field's own: with the field moved to x 30, a right
  // edge of 45 leaves 15 of its columns visible.
  Rectangle clip(0, 0, 45, 60);
  tf->renderTo(clipped, m, &clip);
  EXPECT_LT(inkOf(clipped).maxX, 45);
}

TEST(TextRender, TranslationMovesTheInkExactly) {
  auto tf = colouredField("Wg");
  BitmapData a(80, 60, true, 0), b(80, 60, true, 0);
  Matrix ma, mb;
  ma.translate(3, 4);
  mb.translate(10, 15);
  tf->renderTo(a, ma);
  tf->renderTo(b, mb);
  // The two offsets differ by 10 - 3 = 7 and 15 - 4 = 11, so each pixel of a must reappear there
  // in b. The loop bounds keep the shifted read inside b. Both offsets are whole pixels, which
  // lets even the anti-aliased edges match exactly.
  for (int y = 0; y + 11 < 60; ++y)
    for (int x = 0; x + 7 < 80; ++x) ASSERT_EQ(a.getPixel32(x, y), b.getPixel32(x + 7, y + 11)) << x << "," << y;
}

TEST(TextRender, BackgroundAndBorderFillTheBox) {
  // Empty text leaves the background and border as the only things painted.
  auto tf = colouredField("", 0x000000);
  tf->setWidth(20);
  tf->setHeight(10);
  tf->setBackground(true);
  tf->setBackgroundColor(0x336699);
  tf->setBorder(true);
  tf->setBorderColor(0xFF00FF);
  BitmapData bmp(40, 30, true, 0);
  Matrix m;
  m.translate(5, 5);
  tf->renderTo(bmp, m);
  EXPECT_EQ(bmp.getPixel32(5, 5), 0xFFFF00FFu);    // border corner
  // The last pixel of the box is 5 + 20 - 1 = 24 across and 5 + 10 - 1 = 14 down, so the border is
  // drawn within the field's size and not around it.
  EXPECT_EQ(bmp.getPixel32(24, 14), 0xFFFF00FFu);  // opposite corner
  EXPECT_EQ(bmp.getPixel32(10, 10), 0xFF336699u);  // inside
  EXPECT_EQ(bmp.getPixel32(4, 4), 0u);             // outside
  EXPECT_EQ(bmp.getPixel32(25, 15), 0u);
}

TEST(TextRender, ScrollingAndPasswordChangeWhatIsDrawn) {
  // Narrow letters come first and wide ones last, so the two ends of the line leave clearly
  // different amounts of ink in a 60 pixel window.
  auto tf = colouredField("iiiiiiiiiiWWWWWWWWWW");
  tf->setWidth(60);
  BitmapData left(60, 30, true, 0), scrolled(60, 30, true, 0);
  tf->renderTo(left);
  tf->setScrollH(tf->maxScrollH());
  tf->renderTo(scrolled);
  EXPECT_GT(inkOf(scrolled).count, inkOf(left).count);  // wide W's scrolled into view

  auto pw = colouredField("iiii");
  BitmapData plain(60, 30, true, 0), masked(60, 30, true, 0);
  pw->renderTo(plain);
  pw->setDisplayAsPassword(true);
  pw->renderTo(masked);
  const Ink p = inkOf(plain), k = inkOf(masked);
  EXPECT_GT(p.maxY - p.minY, k.maxY - k.minY);  // asterisks are short, "i" is tall
}

TEST(TextRender, TextBlendsOverWhatIsThereAndOpaqueBitmapsStayOpaque) {
  struct Case {
    uint32_t dst, rgb, alpha, expected;
  };
  // Destinations and results are ARGB, and alpha is coverage from 0 to 255. In the opaque blue
  // case, red becomes 255 * 128 / 255 = 128 (0x80) and blue keeps 255 * 127 / 255 = 127 (0x7F).
  // Full coverage replaces the destination even when that is half transparent.
  const Case cases[] = {
      {0x00000000, 0xFF0000, 0, 0x00000000},    // no coverage
      {0x00000000, 0xFF0000, 255, 0xFFFF0000},  // full coverage
      {0x00000000, 0xFF0000, 128, 0x80FF0000},  // over nothing: colour kept, alpha = coverage
      {0xFF0000FF, 0xFF0000, 128, 0xFF80007F},  // over opaque blue: mixed
      {0x800000FF, 0x00FF00, 255, 0xFF00FF00},
  };
  for (const Case& c : cases) EXPECT_EQ(text::blendOver(c.dst, c.rgb, c.alpha), c.expected) << std::hex << c.dst;

  auto tf = colouredField("Hello", 0xFFFFFF);
  BitmapData opaque(80, 30, false, 0xFF000000);
  tf->renderTo(opaque);
  int lit = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      const uint32_t p = opaque.getPixel32(x, y);
      EXPECT_EQ(p >> 24, 0xFFu);
      // Alpha can't reveal ink here because it is 0xFF everywhere; white text on black shows up in
      // the blue channel instead.
      lit += (p & 0xFF) > 0;
    }
  EXPECT_GT(lit, 20);
}

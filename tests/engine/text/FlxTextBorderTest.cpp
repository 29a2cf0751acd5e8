// Borders of a text read back as pixels: a drop shadow, an outline and a
// fast outline are the text's own shape moved by each pass's offset and
// drawn in the border colour under the text. Expected pixels come from the
// same text drawn without a border: a pixel that a moved copy covers fully
// shows the border colour, one that no moved copy touches stays clear, and
// the text itself lies on top where the style puts it.

#include <gtest/gtest.h>

#include <vector>

#include "TextTestEnv.h"
#include "engine/math/FlxPoint.h"

using text_test::alphaOf;

namespace {

struct Offset {
  int dx, dy;
};

// The eight neighbours at distance d, or the four diagonal ones.
std::vector<Offset> ring(int d, bool diagonalOnly) {
  std::vector<Offset> out = {{-d, -d}, {d, -d}, {d, d}, {-d, d}};
  if (!diagonalOnly) {
    for (Offset o : std::vector<Offset>{{0, -d}, {d, 0}, {0, d}, {-d, 0}}) out.push_back(o);
  }
  return out;
}

std::vector<Offset> rings(std::initializer_list<int> distances, bool diagonalOnly) {
  std::vector<Offset> out;
  for (int d : distances)
    for (Offset o : ring(d, diagonalOnly)) out.push_back(o);
  return out;
}

class FlxTextBorderTest : public TextTestEnv {
 protected:
  static constexpr const char* kText = "HIT LEFT";
  static constexpr int kSize = 32;

  // What the bordered bitmap must show, pixel by pixel, from the plain one:
  // the text at `textShift`, border passes at `passes` in `border` colour
  // with alpha `borderAlpha`. Counts the pixels each rule was checked on.
  struct Counts {
    int text = 0, border = 0, clear = 0;
  };
  Counts expectBorder(const platform::BitmapData& plain, const platform::BitmapData& bordered, Offset textShift,
                      const std::vector<Offset>& passes, uint32_t borderRgb, uint32_t borderAlpha) {
    Counts n;
    EXPECT_EQ(bordered.width(), plain.width());
    EXPECT_EQ(bordered.height(), plain.height());
    const int w = plain.width(), h = plain.height();
    // Alpha of the plain text at (x, y); −1 outside the bitmap (unknown).
    auto plainAlpha = [&](int x, int y) -> int {
      if (x < 0 || y < 0 || x >= w || y >= h) return -1;
      return static_cast<int>(alphaOf(plain.getPixel32(x, y)));
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = bordered.getPixel32(x, y);
        const int textAlpha = plainAlpha(x - textShift.dx, y - textShift.dy);
        if (textAlpha == 255) {
          ++n.text;
          EXPECT_EQ(p, 0xFFFFFFFFu) << "text pixel " << x << "," << y;
          continue;
        }
        if (textAlpha != 0) continue;  // an edge of the text, blended over its border
        // Passes of one colour laid over each other: the coverage of the
        // union, 1 − Π(1 − aᵢ) (compositing "over").
        double uncovered = 1;
        bool unknown = false;
        for (Offset o : passes) {
          const int a = plainAlpha(x - o.dx, y - o.dy);
          if (a < 0) unknown = true;
          if (a > 0) uncovered *= 1 - a / 255.0;
        }
        if (unknown) continue;
        const double coverage = 1 - uncovered;
        if (coverage == 0) {
          ++n.clear;
          EXPECT_EQ(alphaOf(p), 0u) << "clear pixel " << x << "," << y;
          continue;
        }
        if (coverage >= 0.5) ++n.border;
        EXPECT_NEAR(static_cast<double>(alphaOf(p)), borderAlpha * coverage, 3) << "border pixel " << x << "," << y;
        if (alphaOf(p) >= 16) {
          for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), static_cast<int>((borderRgb >> shift) & 0xFF), 1)
                << "border pixel " << x << "," << y;
        }
      }
    return n;
  }
};

}  // namespace

TEST_F(FlxTextBorderTest, EachStyleDrawsItsPassesAtItsOffsets) {
  struct Case {
    const char* what;
    FlxTextBorderStyle style;
    double size, quality;
    Offset shadowOffset;
    Offset textShift;
    std::vector<Offset> passes;
  };
  const Case cases[] = {
      {"shadow", FlxTextBorderStyle::SHADOW, 1, 1, {1, 1}, {0, 0}, {{1, 1}}},
      {"shadow of size 2 in two steps", FlxTextBorderStyle::SHADOW, 2, 1, {1, 1}, {0, 0}, {{1, 1}, {2, 2}}},
      // The shadow lies 2 pixels right of the text, level with it.
      {"shadow offset (2, 0)", FlxTextBorderStyle::SHADOW, 1, 1, {2, 0}, {-1, 1}, {{1, 1}}},
      {"outline", FlxTextBorderStyle::OUTLINE, 1, 1, {1, 1}, {0, 0}, rings({1}, false)},
      {"outline of size 2: rings at 1 and 2", FlxTextBorderStyle::OUTLINE, 2, 1, {1, 1}, {0, 0}, rings({1, 2}, false)},
      {"outline of size 2 at half quality: one ring at 2", FlxTextBorderStyle::OUTLINE, 2, 0.5, {1, 1}, {0, 0},
       rings({2}, false)},
      {"outline at quality 0: one ring at the size", FlxTextBorderStyle::OUTLINE, 2, 0, {1, 1}, {0, 0},
       rings({2}, false)},
      {"fast outline", FlxTextBorderStyle::OUTLINE_FAST, 1, 1, {1, 1}, {0, 0}, rings({1}, true)},
      {"fast outline of size 2", FlxTextBorderStyle::OUTLINE_FAST, 2, 1, {1, 1}, {0, 0}, rings({1, 2}, true)},
  };
  auto plain = make<FlxText>(0, 0, 0, kText, kSize);
  const platform::BitmapData& reference = bitmapOf(*plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = make<FlxText>(0, 0, 0, kText, kSize);
    t->shadowOffset->set(c.shadowOffset.dx, c.shadowOffset.dy);
    t->setBorderStyle(c.style, 0xFF0000FFu, c.size, c.quality);
    const Counts n = expectBorder(reference, bitmapOf(*t), c.textShift, c.passes, 0x0000FF, 255);
    EXPECT_GT(n.text, 20);
    EXPECT_GT(n.border, 20);
    EXPECT_GT(n.clear, 20);
  }
}

TEST_F(FlxTextBorderTest, ATranslucentBorderIsOneLayerAtTheBorderOpacityWherePassesOverlapToo) {
  auto plain = make<FlxText>(0, 0, 0, kText, kSize);
  // The style is set on a text that already has its graphic, with the text
  // unchanged: the size stays and the side bitmap is made then.
  auto t = make<FlxText>(0, 0, 0, kText, kSize);
  const Ref<FlxGraphic> before = t->get_graphic();
  t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0x80FF0000u);
  const platform::BitmapData& b = bitmapOf(*t);
  EXPECT_EQ(t->get_graphic(), before);
  const Counts n = expectBorder(bitmapOf(*plain), b, {0, 0}, rings({1}, false), 0xFF0000, 0x80);
  EXPECT_GT(n.border, 20);
  EXPECT_GT(n.clear, 20);

  // Back to an opaque colour of another size: a new graphic, an opaque ring.
  t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF00FF00u, 2);
  expectBorder(bitmapOf(*plain), bitmapOf(*t), {0, 0}, rings({1, 2}, false), 0x00FF00, 255);
}

TEST_F(FlxTextBorderTest, NoBorderStyleDrawsNothingButTheText) {
  auto plain = make<FlxText>(0, 0, 0, kText, kSize);
  auto t = make<FlxText>(0, 0, 0, kText, kSize);
  t->setBorderStyle(FlxTextBorderStyle::NONE, 0xFF0000FFu, 3);
  const Counts n = expectBorder(bitmapOf(*plain), bitmapOf(*t), {0, 0}, {}, 0, 0);
  EXPECT_EQ(n.border, 0);
  EXPECT_EQ(text_test::inkOf(bitmapOf(*t), 0x0000FF).count, 0);
}

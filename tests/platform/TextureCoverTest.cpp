// The cover of a texture: which of its cells can paint, and the pieces a
// quad's source is cut into.

#include "platform/render/TextureCover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::cover::CoverBuilder;
using platform::cover::forEachPiece;
using platform::cover::kCoverCell;
using platform::cover::TextureCover;

namespace {

// A transparent RGBA picture of w × h with the texels `lit` (x, y) opaque.
std::vector<uint8_t> picture(int w, int h, const std::vector<std::pair<int, int>>& lit) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
  for (auto [x, y] : lit) {
    uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    p[0] = p[3] = 255;
  }
  return rgba;
}

TextureCover coverOf(int w, int h, const std::vector<uint8_t>& rgba, int band) {
  CoverBuilder builder;
  TextureCover cover;
  if (!builder.begin(w, h)) return cover;
  for (int y = 0; y < h; y += band)
    builder.addRows(rgba.data() + size_t(y) * w * 4, y, std::min(band, h - y));
  builder.finish(cover);
  return cover;
}

bool reached(const TextureCover& c, int cx, int cy) {
  for (uint32_t i = c.rowStart[size_t(cy)]; i < c.rowStart[size_t(cy) + 1]; i += 2)
    if (cx >= c.runs[i] && cx < c.runs[i + 1]) return true;
  return false;
}

}  // namespace

// A cell can paint when a texel within one texel of it is not transparent:
// a smoothed sample mixes the texels half a texel around it, so a texel on a
// cell's edge reaches the cell beside it, and one a texel further in does
// not. Bands of any height give the same cover.
TEST(TextureCover, ACellIsReachedByTheTexelsWithinATexelOfIt) {
  constexpr int kSize = 256;  // 8 × 8 cells
  struct Case {
    const char* what;
    int x, y;
    std::vector<std::pair<int, int>> cells;
  };
  const Case cases[] = {
      {"inside a cell", 40, 40, {{1, 1}}},
      {"on a cell's right edge", 63, 40, {{1, 1}, {2, 1}}},
      {"on a cell's left edge", 64, 40, {{2, 1}, {1, 1}}},
      {"one texel in from the edge", 62, 40, {{1, 1}}},
      {"on a corner", 63, 95, {{1, 2}, {2, 2}, {1, 3}, {2, 3}}},
      {"on the texture's edge", 0, 255, {{0, 7}}},
  };
  for (const Case& c : cases) {
    for (int band : {1, 7, kSize}) {
      SCOPED_TRACE(std::string(c.what) + ", bands of " + std::to_string(band));
      const TextureCover cover = coverOf(kSize, kSize, picture(kSize, kSize, {{c.x, c.y}}), band);
      ASSERT_FALSE(cover.drawsWhole());
      int count = 0;
      for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) count += reached(cover, cx, cy) ? 1 : 0;
      EXPECT_EQ(count, int(c.cells.size()));
      for (auto [cx, cy] : c.cells) EXPECT_TRUE(reached(cover, cx, cy)) << cx << ", " << cy;
    }
  }
}

// Small textures, and ones that can paint nearly everywhere, are drawn
// whole.
TEST(TextureCover, SmallOrMostlyPaintingTexturesAreDrawnWhole) {
  EXPECT_TRUE(coverOf(100, 100, picture(100, 100, {{5, 5}}), 100).drawsWhole());
  std::vector<std::pair<int, int>> everywhere;
  for (int cy = 0; cy < 8; ++cy)
    for (int cx = 0; cx < 8; ++cx)
      if (cx + cy > 0) everywhere.push_back({cx * kCoverCell + 16, cy * kCoverCell + 16});
  EXPECT_TRUE(coverOf(256, 256, picture(256, 256, everywhere), 256).drawsWhole());
  everywhere.resize(everywhere.size() - 8);  // 55 of 64 cells: more than an eighth left out
  EXPECT_FALSE(coverOf(256, 256, picture(256, 256, everywhere), 256).drawsWhole());
}

// The pieces of a source cover exactly the reached cells inside it: every
// texel of the source that can paint is in one piece, no texel is in two,
// and pieces end at the source's own edges.
TEST(TextureCover, PiecesCoverTheReachedCellsOfTheSourceOnce) {
  constexpr int kSize = 512;
  // An L of lit cells, a lone cell and a gap between runs in one row.
  std::vector<std::pair<int, int>> lit;
  for (int cy = 2; cy < 6; ++cy) lit.push_back({2 * kCoverCell + 10, cy * kCoverCell + 10});
  for (int cx = 3; cx < 7; ++cx) lit.push_back({cx * kCoverCell + 10, 5 * kCoverCell + 10});
  lit.push_back({12 * kCoverCell + 10, 2 * kCoverCell + 10});
  lit.push_back({14 * kCoverCell + 10, 2 * kCoverCell + 10});
  const TextureCover cover = coverOf(kSize, kSize, picture(kSize, kSize, lit), 64);
  ASSERT_FALSE(cover.drawsWhole());
  struct Source {
    double x, y, w, h;
  };
  for (const Source& s : {Source{0, 0, 512, 512}, Source{70.5, 50.25, 400, 150}, Source{100, 170, 300, 30}}) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    std::vector<int> hits(size_t(kSize) * kSize, 0);
    bool cut = forEachPiece(cover, s.x, s.y, s.w, s.h, [&](double x0, double y0, double x1, double y1) {
      EXPECT_GE(x0, s.x);
      EXPECT_GE(y0, s.y);
      EXPECT_LE(x1, s.x + s.w);
      EXPECT_LE(y1, s.y + s.h);
      for (int y = int(y0); y < int(std::ceil(y1)); ++y)
        for (int x = int(x0); x < int(std::ceil(x1)); ++x) ++hits[size_t(y) * kSize + x];
    });
    ASSERT_TRUE(cut);
    for (int y = int(s.y); y < int(std::ceil(s.y + s.h)); ++y)
      for (int x = int(s.x); x < int(std::ceil(s.x + s.w)); ++x) {
        const int want = reached(cover, x / kCoverCell, y / kCoverCell) ? 1 : 0;
        // Texels cut by a fractional source edge belong to one piece only.
        ASSERT_EQ(hits[size_t(y) * kSize + x], want) << x << ", " << y;
      }
  }
  // A source inside one run of reached cells is drawn whole.
  EXPECT_FALSE(forEachPiece(cover, 64, 64, 32, 128, [](double, double, double, double) {}));
}

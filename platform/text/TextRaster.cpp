/*
 * Draws into a bitmap's pixels through one clip worked out at construction: the rounded field box
 * cut to the bitmap and to an optional rectangle. Filling, framing and underlines go through
 * span(), while glyphs blend their coverage rows directly. Both paths record whether a pixel range
 * was drawn, and finish() must come last to pass that on to the bitmap.
 */
#include "platform/text/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace platform::text {

uint32_t blendOver(uint32_t dst, uint32_t rgb, uint32_t alpha) {
  return blendOverARGB(std::min<uint32_t>(alpha, 255) << 24 | (rgb & 0xFFFFFF), dst);
}

namespace {

int clampInt(double v, int lo, int hi) {
  // Clamps before the cast, as converting a double that int cannot hold is undefined.
  if (!(v > lo)) return lo;  // NaN too
  if (v > hi) return hi;
  return static_cast<int>(v);
}

}  // namespace

TextRaster::TextRaster(BitmapData& target, double tx, double ty, double fieldWidth, double fieldHeight,
                       const Rectangle* clip)
    : target_(target), pixels_(target.mutableData()), stride_(target.width()), ox_(tx), oy_(ty) {
  const int w = target.width(), h = target.height();
  if (!std::isfinite(ox_)) ox_ = 0;
  if (!std::isfinite(oy_)) oy_ = 0;
  bx0_ = clampInt(std::floor(ox_ + 0.5), -1 << 30, 1 << 30);
  by0_ = clampInt(std::floor(oy_ + 0.5), -1 << 30, 1 << 30);
  // Each edge is rounded from its own position, not from a rounded width: tx 10.4 and width 5.3
  // give 10 to 16. A negative or NaN width gives an empty box.
  bx1_ = clampInt(std::floor(ox_ + fieldWidth + 0.5), bx0_, 1 << 30);
  by1_ = clampInt(std::floor(oy_ + fieldHeight + 0.5), by0_, 1 << 30);
  cx0_ = std::max(0, bx0_);
  cy0_ = std::max(0, by0_);
  cx1_ = std::min(w, bx1_);
  cy1_ = std::min(h, by1_);
  if (clip) {
    cx0_ = std::max(cx0_, clampInt(std::floor(clip->x), 0, w));
    cy0_ = std::max(cy0_, clampInt(std::floor(clip->y), 0, h));
    cx1_ = std::min(cx1_, clampInt(std::floor(clip->x + clip->width), 0, w));
    cy1_ = std::min(cy1_, clampInt(std::floor(clip->y + clip->height), 0, h));
  }
  // With no pixels the clip becomes empty, so the loops never write through the null pointer.
  if (!pixels_) cx1_ = cx0_;
}

void TextRaster::span(int x0, int x1, int y, uint32_t rgb, uint32_t alpha) {
  if (y < cy0_ || y >= cy1_) return;
  x0 = std::max(x0, cx0_);
  x1 = std::min(x1, cx1_);
  uint32_t* row = pixels_ + ptrdiff_t(y) * stride_;
  for (int x = x0; x < x1; ++x) row[x] = blendOver(row[x], rgb, alpha);
  if (x0 < x1) touched_ = true;
}

void TextRaster::fill(uint32_t rgb) {
  for (int y = cy0_; y < cy1_; ++y) span(cx0_, cx1_, y, rgb, 255);
}

// Follows the box and not the clip, so a partly hidden field shows only the edges that fall inside
// the clip.
void TextRaster::frame(uint32_t rgb) {
  if (bx1_ <= bx0_ || by1_ <= by0_) return;
  span(bx0_, bx1_, by0_, rgb, 255);
  span(bx0_, bx1_, by1_ - 1, rgb, 255);
  for (int y = by0_ + 1; y < by1_ - 1; ++y) {
    span(bx0_, bx0_ + 1, y, rgb, 255);
    span(bx1_ - 1, bx1_, y, rgb, 255);
  }
}

void TextRaster::drawText(const TextLayout& layout, double scrollX, double scrollY, int firstLine) {
  if (cx0_ >= cx1_ || cy0_ >= cy1_) return;
  for (const LayoutGlyph& g : layout.glyphs()) {
    const int line = layout.unitLine(g.unit);
    if (line < firstLine || !g.face || g.size <= 0) continue;
    const double penX = layout.unitX(g.unit) + g.dx - scrollX + ox_;
    const double baseY = layout.baseline(line) - scrollY + oy_ - g.dy;
    // Snaps the pen to quarter pixels: penX 10.3 gives qx 41, so pixel 10 and subX 1. Floor keeps
    // subX in 0..3 left of zero too: -0.3 gives qx -1, pixel -1 and subX 3.
    const double qx = std::floor(penX * 4 + 0.5), qy = std::floor(baseY * 4 + 0.5);
    // The bound keeps the casts below within int, and NaN fails it as well.
    if (!(std::abs(qx) < 1e9 && std::abs(qy) < 1e9)) continue;
    const int ix = static_cast<int>(std::floor(qx / 4)), iy = static_cast<int>(std::floor(qy / 4));
    const int subX = static_cast<int>(qx) - ix * 4, subY = static_cast<int>(qy) - iy * 4;

    if (g.underline) {
      const int thick = std::max(1, static_cast<int>(std::lround(g.size / 16)));
      const int uy = iy + std::max(1, static_cast<int>(std::lround(g.size / 12)));
      // Widened to whole pixels so that the underlines of neighbouring units join.
      const int ux0 = static_cast<int>(std::floor(layout.unitX(g.unit) - scrollX + ox_));
      const int ux1 = static_cast<int>(std::ceil(layout.unitX(g.unit) + layout.unitAdvance(g.unit) - scrollX + ox_));
      for (int t = 0; t < thick; ++t) span(ux0, ux1, uy + t, g.color, 255);
    }

    const GlyphBitmap& bm = g.face->glyph(g.glyph, g.size, subX, subY, g.embolden, g.slant);
    if (bm.width == 0 || bm.height == 0) continue;
    const int x0 = ix + bm.left, y0 = iy - bm.top;
    const int rx0 = std::max(x0, cx0_), rx1 = std::min(x0 + bm.width, cx1_);
    const int ry0 = std::max(y0, cy0_), ry1 = std::min(y0 + bm.height, cy1_);
    for (int y = ry0; y < ry1; ++y) {
      const uint8_t* cov = bm.alpha.data() + ptrdiff_t(y - y0) * bm.width;
      uint32_t* row = pixels_ + ptrdiff_t(y) * stride_;
      for (int x = rx0; x < rx1; ++x) {
        const uint32_t a = cov[x - x0];
        if (a) row[x] = blendOver(row[x], g.color, a);
      }
    }
    if (rx0 < rx1 && ry0 < ry1) touched_ = true;
  }
}

void TextRaster::finish() {
  if (touched_) target_.pixelsChanged();
}

}  // namespace platform::text

#pragma once
// Draws laid-out text into a bitmap's CPU pixels: anti-aliased glyph
// coverage from the faces' glyph caches, blended over the straight-alpha
// ARGB pixels in the text colour, clipped to the field's box.

#include <cstdint>

#include "platform/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextLayout.h"

namespace platform::text {

// Straight-alpha "over": `rgb` at coverage `alpha` (0..255) over `dst`.
uint32_t blendOver(uint32_t dst, uint32_t rgb, uint32_t alpha);

class TextRaster {
 public:
  // The field's box is (tx, ty, fieldWidth, fieldHeight) in the target.
  TextRaster(BitmapData& target, double tx, double ty, double fieldWidth, double fieldHeight,
             const Rectangle* clip);

  // Fills the field's box with an opaque colour.
  void fill(uint32_t rgb);
  // A one-pixel frame on the box's edge pixels.
  void frame(uint32_t rgb);
  // The glyphs of the lines from `firstLine` on, shifted left by `scrollX`
  // and up by `scrollY`.
  void drawText(const TextLayout& layout, double scrollX, double scrollY, int firstLine);
  // Tells the bitmap its pixels changed.
  void finish();

 private:
  void span(int x0, int x1, int y, uint32_t rgb, uint32_t alpha);

  BitmapData& target_;
  uint32_t* pixels_;
  int stride_;
  double ox_, oy_;
  int bx0_, by0_, bx1_, by1_;  // the box in target pixels, exclusive ends
  int cx0_, cy0_, cx1_, cy1_;  // the clip, exclusive ends
  bool touched_ = false;
};

}  // namespace platform::text

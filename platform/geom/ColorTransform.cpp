/*
 * Packs, combines and applies per-channel colour transforms. Multipliers and offsets are kept as
 * unlimited doubles; limiting to a byte happens when color or apply produces an integer, so
 * chained concat calls lose nothing to it.
 */
#include "platform/geom/ColorTransform.h"

#include <cmath>

namespace platform {

namespace {
// channel × multiplier + offset, limited to 0..255 and truncated.
inline uint32_t channel(uint32_t v, double m, double o) {
  double r = v * m + o;
  if (!(r > 0)) return 0;  // also NaN
  if (r >= 255) return 255;
  return uint32_t(r);
}
// The limits come before the cast because converting an out-of-range double to an integer is
// undefined.
inline uint32_t offsetByte(double o) {
  if (!(o > 0)) return 0;
  if (o >= 255) return 255;
  return uint32_t(o);
}
}  // namespace

uint32_t ColorTransform::color() const {
  return (offsetByte(redOffset) << 16) | (offsetByte(greenOffset) << 8) | offsetByte(blueOffset);
}

void ColorTransform::setColor(uint32_t rgb) {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
  // Offsets go first, as they need the old multipliers. With multiplier 0.5 and offset 10, a
  // second transform of 2 and 20 gives offset 10 + 20 × 0.5 = 20 and multiplier 1.
  redOffset += s.redOffset * redMultiplier;
  greenOffset += s.greenOffset * greenMultiplier;
  blueOffset += s.blueOffset * blueMultiplier;
  alphaOffset += s.alphaOffset * alphaMultiplier;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t p) const {
  uint32_t a = channel(p >> 24, alphaMultiplier, alphaOffset);
  uint32_t r = channel((p >> 16) & 0xFF, redMultiplier, redOffset);
  uint32_t g = channel((p >> 8) & 0xFF, greenMultiplier, greenOffset);
  uint32_t b = channel(p & 0xFF, blueMultiplier, blueOffset);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace platform

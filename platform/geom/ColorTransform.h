#pragma once
// A colour transform: each channel becomes channel × multiplier + offset
// (offsets in 0..255 units), limited to 0..255 when applied to pixels.
// A plain value; the identity by default.

#include <cstdint>

namespace platform {

class ColorTransform {
 public:
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  constexpr ColorTransform() = default;
  constexpr ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                           double bo = 0, double ao = 0)
      : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
        redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

  bool operator==(const ColorTransform&) const = default;
  bool isIdentity() const { return *this == ColorTransform(); }

  // The RGB offsets as a 24-bit colour (each offset truncated and limited
  // to 0..255).
  uint32_t color() const;
  // Makes the transform paint a solid colour: RGB multipliers 0, RGB
  // offsets the colour's bytes; alpha is left alone.
  void setColor(uint32_t rgb);

  // this = this applied after `second`: x -> this(second(x)).
  void concat(const ColorTransform& second);

  // Applies the transform to one straight-alpha ARGB pixel.
  uint32_t apply(uint32_t argb) const;
};

}  // namespace platform

#pragma once
// The stage painters' brushes: house-style shapes (flat fill, ink outline),
// soft gradients for light and haze, outlined stroke lettering, and a seeded
// random source, all drawn into a `platform::Graphics`.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tools/content/kit/Draw.h"

namespace platform {
class Graphics;
}

namespace stages {

using platform::Graphics;

// `a` moved towards `b` by t (0..1), per channel.
uint32_t mix(uint32_t a, uint32_t b, double t);
// Distance haze: far scenery is paler and cooler.
uint32_t haze(uint32_t rgb, double t);

void rect(Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline = 0, double alpha = 1);
void roundRect(Graphics& g, double x, double y, double w, double h, double radius, uint32_t rgb, double outline = 0,
               double alpha = 1);
void ellipse(Graphics& g, double cx, double cy, double rx, double ry, uint32_t rgb, double outline = 0,
             double alpha = 1);
void poly(Graphics& g, std::initializer_list<kit::Vec> points, uint32_t rgb, double outline = 0, bool smooth = false,
          double alpha = 1);
// A straight stroke with round ends.
void line(Graphics& g, double x1, double y1, double x2, double y2, double width, uint32_t rgb, double alpha = 1);

// Fills the box with a gradient from `from` to `to`, top to bottom
// (`vertical`) or left to right.
void gradient(Graphics& g, double x, double y, double w, double h, uint32_t from, uint32_t to, double alphaFrom = 1,
              double alphaTo = 1, bool vertical = true);
// A round glow: `rgb` at `alpha` in the middle fading to nothing at `radius`.
void glow(Graphics& g, double cx, double cy, double radius, uint32_t rgb, double alpha);

// A cumulus cloud across the box: overlapping puffs over a flat base, one
// shade step along the base.
void cloud(Graphics& g, double x, double y, double w, double h, uint32_t rgb, uint32_t shade, double outline);

// Block capitals (A-Z, digits 0-9, space, "!", "'", "-", ".") drawn as
// rounded strokes `unit` / 1 thick per grid unit; a letter is 4 × 6 units and
// advances 5.5. With `outline` > 0 each stroke is first drawn wider in ink.
void lettering(Graphics& g, std::string_view text, double x, double y, double unit, uint32_t rgb, double outline);
double letteringWidth(std::string_view text, double unit);
inline constexpr double kLetterHeight = 6;

// A small xorshift generator: the same numbers for the same seed.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

 private:
  uint32_t s_;
};

}  // namespace stages

#pragma once
// The stage painters' brushes: the kit's house-style shapes (flat fill, ink
// outline), soft gradients for light and haze, outlined stroke lettering,
// all drawn into a `platform::Graphics`; scattered pieces take their places
// from the kit's seeded generator (kit/Random.h).

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tools/content/kit/Brush.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Random.h"

namespace platform {
class Graphics;
}

namespace stages {

using platform::Graphics;

using kit::ellipse;
using kit::line;
using kit::mix;
using kit::poly;
using kit::rect;
using kit::roundRect;

// Distance haze: far scenery is paler and cooler.
uint32_t haze(uint32_t rgb, double t);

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

}  // namespace stages

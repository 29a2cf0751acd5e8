#pragma once
// Drawing pieces the stage props share: the kit's house-style brushes,
// limbs drawn as round-capped strokes over a wider ink stroke (so a bent
// limb reads as one outlined piece); scattered pieces take their places
// from the kit's seeded generator (kit/Random.h), the same on every run.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/Graphics.h"
#include "tools/content/kit/Brush.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Random.h"
#include "tools/content/kit/Style.h"

namespace props {

using kit::Vec;
using platform::Graphics;
namespace st = kit::style;

constexpr double kPi = 3.14159265358979323846;

using kit::circle;
using kit::ellipse;
using kit::line;
using kit::mix;
using kit::poly;
using kit::rect;
using kit::roundRect;

// An open stroke through `points`: ink `width` + 2 × outline wide, then the
// colour `width` wide on top.
void limb(Graphics& g, std::initializer_list<Vec> points, double width, uint32_t rgb, double outline);
void limb(Graphics& g, const std::vector<Vec>& points, double width, uint32_t rgb, double outline);

// A point `length` away from `from` in the direction `angle` measured from
// straight down, turning towards +x for positive angles.
inline Vec reach(Vec from, double angle, double length) {
  return {from.x + std::sin(angle) * length, from.y + std::cos(angle) * length};
}
inline Vec lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Points of a star burst (alternating outer and inner radius), for impact marks.
std::vector<Vec> burst(double cx, double cy, double outer, double inner, int spikes, double turn = 0);

}  // namespace props

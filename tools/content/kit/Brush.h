#pragma once
// House-style brushes every painter shares: flat fills with the ink outline
// (none when the outline width is 0), straight strokes, and colour mixing
// between palette colours. All draw into a `platform::Graphics` with its
// current transform; each leaves the line style cleared.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "tools/content/kit/Draw.h"

namespace platform {
class Graphics;
}

namespace kit {

// `a` moved towards `b` by t (0 gives `a`, 1 gives `b`), per channel.
uint32_t mix(uint32_t a, uint32_t b, double t);

void rect(platform::Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline = 0,
          double alpha = 1);
// A rectangle whose corners are quarter circles of `radius`.
void roundRect(platform::Graphics& g, double x, double y, double w, double h, double radius, uint32_t rgb,
               double outline = 0, double alpha = 1);
void ellipse(platform::Graphics& g, double cx, double cy, double rx, double ry, uint32_t rgb, double outline = 0,
             double alpha = 1);
void circle(platform::Graphics& g, double cx, double cy, double r, uint32_t rgb, double outline = 0,
            double alpha = 1);
// A closed shape through `points` (kit::shape).
void poly(platform::Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline = 0, bool smooth = false,
          double alpha = 1);
void poly(platform::Graphics& g, std::initializer_list<Vec> points, uint32_t rgb, double outline = 0,
          bool smooth = false, double alpha = 1);
// An open stroke through `points` in `rgb`, no ink under it; a single point
// makes a dot.
void line(platform::Graphics& g, std::span<const Vec> points, double width, uint32_t rgb, double alpha = 1);
void line(platform::Graphics& g, std::initializer_list<Vec> points, double width, uint32_t rgb, double alpha = 1);
void line(platform::Graphics& g, double x1, double y1, double x2, double y2, double width, uint32_t rgb,
          double alpha = 1);

}  // namespace kit

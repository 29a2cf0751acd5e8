/*
 * Draws each basic filled shape in one fixed order: choose the pen, begin the fill, add the path,
 * then close the fill and clear the pen. The polygon brushes pass their points on to shape
 * instead, and strokes set and clear a line style of their own. The list and two-point overloads
 * end in the span versions, so stroke changes belong there.
 */
#include "tools/content/kit/Brush.h"

#include <cmath>

#include "platform/Graphics.h"
#include "tools/content/kit/Style.h"

namespace kit {

// Keep t within 0 to 1, since a channel outside 0 to 255 would spill into its neighbours. The top
// byte of both inputs is dropped. Mixing 0x000000 and 0xFF8000 at 0.5 rounds red 127.5 up to 128
// and gives 0x804000.
uint32_t mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= uint32_t(std::lround(ca * (1 - t) + cb * t)) << shift;
  }
  return out;
}

namespace {

// The ink outline for a filled shape, or none.
void pen(platform::Graphics& g, double outline, double alpha) {
  // A zero or negative width also clears any pen the caller left set.
  if (outline > 0)
    g.lineStyle(outline, style::kInk, alpha);
  else
    g.lineStyle();
}

void finish(platform::Graphics& g) {
  g.endFill();
  g.lineStyle();
}

}  // namespace

void rect(platform::Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline,
          double alpha) {
  pen(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawRect(x, y, w, h);
  finish(g);
}

void roundRect(platform::Graphics& g, double x, double y, double w, double h, double radius, uint32_t rgb,
               double outline, double alpha) {
  pen(g, outline, alpha);
  g.beginFill(rgb, alpha);
  // The call takes the corner's full width, so radius 12 is passed as 24.
  g.drawRoundRect(x, y, w, h, radius * 2);
  finish(g);
}

void ellipse(platform::Graphics& g, double cx, double cy, double rx, double ry, uint32_t rgb, double outline,
             double alpha) {
  pen(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawEllipse(cx - rx, cy - ry, rx * 2, ry * 2);
  finish(g);
}

void circle(platform::Graphics& g, double cx, double cy, double r, uint32_t rgb, double outline, double alpha) {
  pen(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawCircle(cx, cy, r);
  finish(g);
}

void poly(platform::Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline, bool smooth,
          double alpha) {
  shape(g, points, rgb, outline, smooth, alpha);
}
void poly(platform::Graphics& g, std::initializer_list<Vec> points, uint32_t rgb, double outline, bool smooth,
          double alpha) {
  shape(g, std::span<const Vec>(points.begin(), points.size()), rgb, outline, smooth, alpha);
}

void line(platform::Graphics& g, std::span<const Vec> points, double width, uint32_t rgb, double alpha) {
  // Leaves before points[0] is read and before the line style changes.
  if (points.empty()) return;
  g.lineStyle(width, rgb, alpha);
  g.moveTo(points[0].x, points[0].y);
  // The small offset gives a lone point a segment with some length.
  if (points.size() == 1) g.lineTo(points[0].x + 0.01, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) g.lineTo(points[i].x, points[i].y);
  g.lineStyle();
}
void line(platform::Graphics& g, std::initializer_list<Vec> points, double width, uint32_t rgb, double alpha) {
  line(g, std::span<const Vec>(points.begin(), points.size()), width, rgb, alpha);
}
void line(platform::Graphics& g, double x1, double y1, double x2, double y2, double width, uint32_t rgb,
          double alpha) {
  line(g, {Vec{x1, y1}, Vec{x2, y2}}, width, rgb, alpha);
}

}  // namespace kit

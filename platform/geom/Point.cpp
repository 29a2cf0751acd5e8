/*
 * Computes lengths, distances and positions of points with plain square roots and trigonometry.
 */
#include "platform/geom/Point.h"

#include <cmath>

namespace platform {

double Point::length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
  double len = length();
  // An infinite or NaN length also leaves the vector unchanged. Otherwise, (3, 4) normalized to 10
  // has length 5, so k = 2 gives (6, 8).
  if (len == 0 || !std::isfinite(len)) return;
  double k = thickness / len;
  x *= k;
  y *= k;
}

double Point::distance(const Point& a, const Point& b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

Point Point::interpolate(const Point& a, const Point& b, double f) {
  return {b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)};
}

Point Point::polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

}  // namespace platform

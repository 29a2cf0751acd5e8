#pragma once
// The pixels a draw fills, for the renderer's fill counters: the area of a
// convex outline (a quad's four corners in order round, a triangle) inside
// a box of the target, in target pixels. Free of GL, so that tests can check
// it without a context. The rasteriser fills the pixels whose centres lie
// inside; over a frame the area counts them to within the outline's edge.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::pixels {

// A box of the target: [x0, x1) × [y0, y1).
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The area of the convex polygon `xy` (x, y pairs, `n` ≤ 8 corners, in
// either turning order) inside `box`. Corners that are no numbers count as
// nothing drawn.
inline double clippedArea(const double* xy, size_t n, const Box& box) {
  if (n < 3 || n > 8 || !(box.x1 > box.x0) || !(box.y1 > box.y0)) return 0;
  // Every corner inside the box: the outline's own area, no clipping.
  bool inside = true;
  for (size_t i = 0; i < n; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    if (std::isnan(x) || std::isnan(y)) return 0;
    inside = inside && x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
  }
  // Each of the box's sides cuts a convex outline of n corners into one of
  // at most n + 1: 8 corners grow to at most 12.
  double a[2 * 12], b[2 * 12];
  size_t count = n;
  std::copy(xy, xy + 2 * n, a);
  if (!inside) {
    double* in = a;
    double* out = b;
    for (int side = 0; side < 4 && count >= 3; ++side) {
      // Signed distance inside the side: positive keeps.
      auto keep = [&](const double* p) {
        switch (side) {
          case 0: return p[0] - box.x0;
          case 1: return box.x1 - p[0];
          case 2: return p[1] - box.y0;
          default: return box.y1 - p[1];
        }
      };
      size_t m = 0;
      for (size_t i = 0; i < count; ++i) {
        const double* p = in + 2 * i;
        const double* q = in + 2 * ((i + 1) % count);
        const double dp = keep(p), dq = keep(q);
        if (dp >= 0) {
          out[2 * m] = p[0];
          out[2 * m + 1] = p[1];
          ++m;
        }
        if ((dp >= 0) != (dq >= 0)) {
          const double t = dp / (dp - dq);
          out[2 * m] = p[0] + (q[0] - p[0]) * t;
          out[2 * m + 1] = p[1] + (q[1] - p[1]) * t;
          ++m;
        }
      }
      count = m;
      std::swap(in, out);
    }
    if (in != a) std::copy(in, in + 2 * count, a);
  }
  if (count < 3) return 0;
  double twice = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t j = (i + 1) % count;
    twice += a[2 * i] * a[2 * j + 1] - a[2 * j] * a[2 * i + 1];
  }
  return std::abs(twice) / 2;
}

}  // namespace platform::pixels

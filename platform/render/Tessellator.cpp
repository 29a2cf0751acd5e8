/*
 * Cuts curved outlines into points, tests outlines for convexity, and turns contours or single
 * lines into triangles. The outline makers append to the caller's list without clearing it, so
 * several can build one contour, while the fan indices start afresh on each call. Nothing is kept
 * between calls.
 */
#include "platform/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace platform::tess {

namespace {
constexpr double kPi = 3.141592653589793;

void add(std::vector<float>& out, double x, double y) {
  out.push_back(float(x));
  out.push_back(float(y));
}
}  // namespace

int circleSegments(double radius, double scale) {
  double r = std::abs(radius) * scale;
  // Radius 100 at scale 1 gives 75 segments; radius 10 gives 7, raised to 12.
  return std::clamp(static_cast<int>(r * 0.75), 12, 256);
}

void ellipse(std::vector<float>& out, double cx, double cy, double rx, double ry, double scale) {
  int n = circleSegments(std::max(rx, ry), scale);
  for (int k = 0; k < n; ++k) {
    double t = 2 * kPi * k / n;
    add(out, cx + rx * std::cos(t), cy + ry * std::sin(t));
  }
}

void roundRect(std::vector<float>& out, double x, double y, double w, double h, double tl, double tr, double br,
               double bl, double yOverX, double scale) {
  // One corner: a quarter ellipse from `startAngle` around the centre inset
  // by the radii (towards the inside: `sx`, `sy`), or the corner itself.
  auto corner = [&](double cornerX, double cornerY, double r, int sx, int sy, double startAngle) {
    double a = std::min(r, std::abs(w) / 2), b = std::min(r * yOverX, std::abs(h) / 2);
    // Negated tests, so a NaN radius also ends as a plain corner point.
    if (!(a > 0) || !(b > 0)) {
      add(out, cornerX, cornerY);
      return;
    }
    double cx = cornerX + sx * a, cy = cornerY + sy * b;
    int n = std::max(3, circleSegments(std::max(a, b), scale) / 4);
    // Both ends of the quarter are included, so n segments give n + 1 points.
    for (int k = 0; k <= n; ++k) {
      double t = startAngle + (kPi / 2) * k / n;
      add(out, cx + a * std::cos(t), cy + b * std::sin(t));
    }
  };
  // Each corner starts at the angle where its arc meets the side just listed, so this order keeps
  // the outline continuous.
  corner(x, y, tl, 1, 1, kPi);
  corner(x + w, y, tr, -1, 1, 1.5 * kPi);
  corner(x + w, y + h, br, -1, -1, 0);
  corner(x, y + h, bl, 1, -1, 0.5 * kPi);
}

void quadCurve(std::vector<float>& out, double x0, double y0, double cx, double cy, double x1, double y1) {
  // Starts at 1 because the caller already has the start point; the last step has u = 0 and lands
  // on the end point.
  for (int k = 1; k <= kCurveSteps; ++k) {
    double t = double(k) / kCurveSteps, u = 1 - t;
    add(out, u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1);
  }
}

bool isConvex(const float* p, size_t n) {
  // Every turn the same way, and one turn in all: a self-crossing outline
  // such as a five-pointed star turns one way too, but twice around.
  int sign = 0;
  double turning = 0;
  for (size_t k = 0; k < n; ++k) {
    size_t a = k, b = (k + 1) % n, c = (k + 2) % n;
    double ux = double(p[2 * b]) - p[2 * a], uy = double(p[2 * b + 1]) - p[2 * a + 1];
    double vx = double(p[2 * c]) - p[2 * b], vy = double(p[2 * c + 1]) - p[2 * b + 1];
    double cross = ux * vy - uy * vx;
    // Straight runs and repeated points have no usable turn sign.
    if (std::abs(cross) < 1e-12) continue;
    int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
    turning += std::atan2(cross, ux * vx + uy * vy);
  }
  // One turn sums to about 2π and a five-pointed star to 4π, so 3π separates them.
  return sign == 0 || std::abs(turning) < 3 * kPi;
}

void fans(const std::vector<uint32_t>& contourStarts, size_t pointCount, std::vector<uint32_t>& indices) {
  indices.clear();
  for (size_t ci = 0; ci < contourStarts.size(); ++ci) {
    size_t b = contourStarts[ci], e = ci + 1 < contourStarts.size() ? contourStarts[ci + 1] : pointCount;
    // A contour of four points from 0 gives (0, 1, 2) and (0, 2, 3); one with fewer than three
    // gives none.
    for (size_t k = b + 1; k + 1 < e; ++k)
      indices.insert(indices.end(), {uint32_t(b), uint32_t(k), uint32_t(k + 1)});
  }
}

bool lineQuad(float x0, float y0, float x1, float y1, float hw, float capExtend, float out[12]) {
  return lineQuad(x0, y0, x1, y1, hw, capExtend, capExtend, out);
}

bool lineQuad(float x0, float y0, float x1, float y1, float hw, float startExtend, float endExtend, float out[12]) {
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) {
    if (startExtend == 0 || endExtend == 0) return false;
    // A point has no direction, so +x is taken, which also avoids dividing by zero below.
    dx = 1, dy = 0, len = 1;
  }
  dx /= len, dy /= len;
  float nx = -dy * hw, ny = dx * hw;
  float sx = dx * hw * startExtend, sy = dy * hw * startExtend;
  float ex = dx * hw * endExtend, ey = dy * hw * endExtend;
  const float px[4] = {x0 - sx + nx, x0 - sx - nx, x1 + ex + nx, x1 + ex - nx};
  const float py[4] = {y0 - sy + ny, y0 - sy - ny, y1 + ey + ny, y1 + ey - ny};
  // Corners 0 and 1 lie at the start, 2 and 3 at the end; both triangles share the diagonal 1–2.
  const int order[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    out[2 * i] = px[order[i]];
    out[2 * i + 1] = py[order[i]];
  }
  return true;
}

}  // namespace platform::tess

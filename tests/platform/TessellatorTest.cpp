#include "platform/render/Tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr double kPi = 3.141592653589793;

struct Pt {
  double x, y;
};

std::vector<Pt> points(const std::vector<float>& v) {
  std::vector<Pt> out;
  for (size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
  return out;
}

// Shoelace area of a closed outline (positive when it turns from +x to +y).
double area(const std::vector<Pt>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt& u = p[i];
    const Pt& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

double triangleArea(const Pt& a, const Pt& b, const Pt& c) {
  return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

}  // namespace

TEST(TessellatorTest, CirclePointsLieOnTheCircleAndFollowTheScale) {
  for (double scale : {0.5, 1.0, 4.0}) {
    std::vector<float> v;
    tess::ellipse(v, 30, -20, 50, 50, scale);
    auto p = points(v);
    ASSERT_GE(p.size(), 12u);
    ASSERT_LE(p.size(), 256u);
    // Starts at angle 0 and turns from +x towards +y.
    EXPECT_NEAR(p[0].x, 80, 1e-4);
    EXPECT_NEAR(p[0].y, -20, 1e-4);
    EXPECT_GT(p[1].y, -20);
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(std::hypot(p[i].x - 30, p[i].y + 20), 50, 1e-4);
      // Every chord stays within a target pixel of the arc it cuts.
      const Pt& q = p[(i + 1) % p.size()];
      double mid = std::hypot((p[i].x + q.x) / 2 - 30, (p[i].y + q.y) / 2 + 20);
      EXPECT_GT(mid, 50 - 1 / scale) << "scale " << scale << " chord " << i;
    }
    // Inscribed in the circle, and around the one a target pixel smaller.
    EXPECT_LT(area(p), kPi * 50 * 50);
    EXPECT_GT(area(p), kPi * (50 - 1 / scale) * (50 - 1 / scale));
  }
  // Larger on screen: cut more finely; tiny or huge: within the bounds.
  EXPECT_GT(tess::circleSegments(50, 4), tess::circleSegments(50, 1));
  EXPECT_EQ(tess::circleSegments(0.01, 1), 12);
  EXPECT_EQ(tess::circleSegments(1e6, 1), 256);
}

TEST(TessellatorTest, EllipsePointsSatisfyTheEllipseEquation) {
  std::vector<float> v;
  tess::ellipse(v, 10, 10, 40, 10, 1);
  auto p = points(v);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Pt& q : p) {
    double u = (q.x - 10) / 40, w = (q.y - 10) / 10;
    EXPECT_NEAR(u * u + w * w, 1, 1e-5);
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  EXPECT_NEAR(maxX, 50, 1e-4);
  EXPECT_NEAR(minX, -30, 1e-4);
  EXPECT_LE(maxY, 20 + 1e-4);
  EXPECT_GE(minY, 0 - 1e-4);
}

TEST(TessellatorTest, RoundedRectangleStaysInItsBoxWithArcsAroundInsetCentres) {
  struct Case {
    double x, y, w, h, r, yOverX;
  };
  const Case cases[] = {
      {0, 0, 100, 60, 10, 1},    // circular corners
      {5, 5, 100, 60, 10, 2},    // elliptic corners, 10 wide and 20 tall
      {0, 0, 40, 30, 50, 1},     // radius past half the size: limited to 20 × 15
  };
  for (const Case& c : cases) {
    std::vector<float> v;
    tess::roundRect(v, c.x, c.y, c.w, c.h, c.r, c.r, c.r, c.r, c.yOverX, 1);
    auto p = points(v);
    double a = std::min(c.r, c.w / 2), b = std::min(c.r * c.yOverX, c.h / 2);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Pt& q : p) {
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
      // Near a corner, a point lies on the ellipse around the inset centre.
      double cx = q.x < c.x + a ? c.x + a : q.x > c.x + c.w - a ? c.x + c.w - a : q.x;
      double cy = q.y < c.y + b ? c.y + b : q.y > c.y + c.h - b ? c.y + c.h - b : q.y;
      if (cx != q.x && cy != q.y) {
        double u = (q.x - cx) / a, w = (q.y - cy) / b;
        EXPECT_NEAR(u * u + w * w, 1, 1e-4);
      }
    }
    EXPECT_NEAR(minX, c.x, 1e-4);
    EXPECT_NEAR(maxX, c.x + c.w, 1e-4);
    EXPECT_NEAR(minY, c.y, 1e-4);
    EXPECT_NEAR(maxY, c.y + c.h, 1e-4);
    // The box less four corners, each a box of a × b less a quarter
    // ellipse; the outline is inscribed, so a little less.
    double expected = c.w * c.h - (4 - kPi) * a * b;
    EXPECT_LE(area(p), expected + 1e-3);
    EXPECT_GT(area(p), 0.95 * expected);
  }
  // No radius: the four corners only.
  std::vector<float> v;
  tess::roundRect(v, 1, 2, 3, 4, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 4, 2, 4, 6, 1, 6}));
}

TEST(TessellatorTest, QuadraticCurveMeetsItsEndsAndMidpoint) {
  std::vector<float> v;
  tess::quadCurve(v, 0, 0, 50, 100, 100, 0);
  auto p = points(v);
  ASSERT_EQ(p.size(), size_t(tess::kCurveSteps));
  EXPECT_NEAR(p.back().x, 100, 1e-4);
  EXPECT_NEAR(p.back().y, 0, 1e-4);
  // At t = 1/2 a quadratic curve is at (start + 2 control + end) / 4.
  const Pt& mid = p[tess::kCurveSteps / 2 - 1];
  EXPECT_NEAR(mid.x, 50, 1e-4);
  EXPECT_NEAR(mid.y, 50, 1e-4);
  // It stays inside the triangle of its control points.
  for (const Pt& q : p) {
    EXPECT_GE(q.y, -1e-4);
    EXPECT_LE(q.y, 2 * q.x + 1e-3);
    EXPECT_LE(q.y, 2 * (100 - q.x) + 1e-3);
  }
}

TEST(TessellatorTest, ConvexOutlinesAreTold) {
  struct Case {
    const char* name;
    std::vector<float> pts;
    bool convex;
  };
  std::vector<float> star;
  for (int k = 0; k < 5; ++k) {  // five points, each joined to the one two ahead
    double t = 2 * kPi * (2 * k % 5) / 5;
    star.insert(star.end(), {float(std::cos(t)), float(std::sin(t))});
  }
  const Case cases[] = {
      {"square", {0, 0, 1, 0, 1, 1, 0, 1}, true},
      {"square the other way", {0, 0, 0, 1, 1, 1, 1, 0}, true},
      {"collinear point on an edge", {0, 0, 1, 0, 2, 0, 2, 2}, true},
      {"L shape", {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2}, false},
      {"arrow head", {0, 0, 4, 2, 0, 4, 1, 2}, false},
      {"five-pointed star", star, false},
  };
  for (const Case& c : cases) EXPECT_EQ(tess::isConvex(c.pts.data(), c.pts.size() / 2), c.convex) << c.name;
}

TEST(TessellatorTest, FansCoverEachConvexContourOnce) {
  std::vector<float> v;
  tess::ellipse(v, 0, 0, 10, 10, 1);
  size_t first = v.size() / 2;
  tess::roundRect(v, 30, 0, 20, 10, 3, 3, 3, 3, 1, 1);
  auto p = points(v);
  std::vector<uint32_t> starts = {0, uint32_t(first)}, idx;
  tess::fans(starts, p.size(), idx);
  ASSERT_EQ(idx.size() % 3, 0u);
  EXPECT_EQ(idx.size() / 3, (first - 2) + (p.size() - first - 2));
  double circle = 0, rect = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    bool inFirst = idx[t] < first;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(idx[t + k] < first, inFirst) << "a triangle spans two contours";
    (inFirst ? circle : rect) += triangleArea(p[idx[t]], p[idx[t + 1]], p[idx[t + 2]]);
  }
  std::vector<Pt> c(p.begin(), p.begin() + first), r(p.begin() + first, p.end());
  EXPECT_NEAR(circle, area(c), 1e-6 * circle);
  EXPECT_NEAR(rect, area(r), 1e-6 * rect);
}

TEST(TessellatorTest, LineQuadsSpanTheLineAndItsCaps) {
  auto bounds = [](const float* q, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (int k = 0; k < 6; ++k) {
      x0 = std::min(x0, q[2 * k]), x1 = std::max(x1, q[2 * k]);
      y0 = std::min(y0, q[2 * k + 1]), y1 = std::max(y1, q[2 * k + 1]);
    }
  };
  float q[12], x0, y0, x1, y1;
  ASSERT_TRUE(tess::lineQuad(0, 0, 10, 0, 1, 1, q));
  bounds(q, x0, y0, x1, y1);
  EXPECT_FLOAT_EQ(x0, -1);
  EXPECT_FLOAT_EQ(x1, 11);
  EXPECT_FLOAT_EQ(y0, -1);
  EXPECT_FLOAT_EQ(y1, 1);
  ASSERT_TRUE(tess::lineQuad(0, 0, 10, 0, 1, 0, q));
  bounds(q, x0, y0, x1, y1);
  EXPECT_FLOAT_EQ(x0, 0);
  EXPECT_FLOAT_EQ(x1, 10);
  // A slanted line of length 5 and width 4: two triangles of area 10 each.
  ASSERT_TRUE(tess::lineQuad(1, 1, 4, 5, 2, 0, q));
  std::vector<Pt> t1 = {{q[0], q[1]}, {q[2], q[3]}, {q[4], q[5]}}, t2 = {{q[6], q[7]}, {q[8], q[9]}, {q[10], q[11]}};
  EXPECT_NEAR(triangleArea(t1[0], t1[1], t1[2]) + triangleArea(t2[0], t2[1], t2[2]), 20, 1e-4);
  // No length: nothing without caps, a square with them.
  EXPECT_FALSE(tess::lineQuad(3, 3, 3, 3, 1, 0, q));
  ASSERT_TRUE(tess::lineQuad(3, 3, 3, 3, 1, 1, q));
  bounds(q, x0, y0, x1, y1);
  EXPECT_FLOAT_EQ(x1 - x0, 2);
  EXPECT_FLOAT_EQ(y1 - y0, 2);
}

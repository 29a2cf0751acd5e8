#include "tools/content/stageprops/Paint.h"

namespace props {

uint32_t mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    const double v = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    return static_cast<uint32_t>(std::lround(v)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

void poly(Graphics& g, std::initializer_list<Vec> points, uint32_t rgb, double outline, bool smooth, double alpha) {
  kit::shape(g, std::span<const Vec>(points.begin(), points.size()), rgb, outline, smooth, alpha);
}
void poly(Graphics& g, const std::vector<Vec>& points, uint32_t rgb, double outline, bool smooth, double alpha) {
  kit::shape(g, points, rgb, outline, smooth, alpha);
}

namespace {
void ink(Graphics& g, double outline, double alpha) {
  if (outline > 0)
    g.lineStyle(outline, st::kInk, alpha);
  else
    g.lineStyle();
}
}  // namespace

void disc(Graphics& g, double x, double y, double r, uint32_t rgb, double outline, double alpha) {
  ink(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawCircle(x, y, r);
  g.endFill();
  g.lineStyle();
}
void oval(Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline, double alpha) {
  ink(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawEllipse(x - w / 2, y - h / 2, w, h);
  g.endFill();
  g.lineStyle();
}
void box(Graphics& g, double x, double y, double w, double h, uint32_t rgb, double outline, double alpha) {
  ink(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawRect(x, y, w, h);
  g.endFill();
  g.lineStyle();
}
void roundBox(Graphics& g, double x, double y, double w, double h, double corner, uint32_t rgb, double outline,
              double alpha) {
  ink(g, outline, alpha);
  g.beginFill(rgb, alpha);
  g.drawRoundRect(x, y, w, h, corner);
  g.endFill();
  g.lineStyle();
}

namespace {
void stroke(Graphics& g, const Vec* p, size_t n, double width, uint32_t rgb, double alpha) {
  if (n == 0) return;
  g.lineStyle(width, rgb, alpha);
  g.moveTo(p[0].x, p[0].y);
  if (n == 1) g.lineTo(p[0].x + 0.01, p[0].y);
  for (size_t i = 1; i < n; ++i) g.lineTo(p[i].x, p[i].y);
  g.lineStyle();
}
}  // namespace

// A wide stroke as filled pieces: a band along each segment and a round
// dot on every point, so ends and bends are round and edges straight (the
// renderer's own wide lines step along their edges).
void roundStroke(Graphics& g, const std::vector<Vec>& points, double width, uint32_t rgb) {
  const double r = width / 2;
  g.lineStyle();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec a = points[i], b = points[i + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0) continue;
    const double nx = -(b.y - a.y) / len * r, ny = (b.x - a.x) / len * r;
    // Two triangles rather than a path: the renderer leaves some four-sided
    // paths with upright or level sides unfilled.
    const float v[] = {float(a.x + nx), float(a.y + ny), float(b.x + nx), float(b.y + ny),
                       float(b.x - nx), float(b.y - ny), float(a.x - nx), float(a.y - ny)};
    const int idx[] = {0, 1, 2, 0, 2, 3};
    g.beginFill(rgb);
    g.drawTriangles(v, idx);
    g.endFill();
  }
  for (const Vec& p : points) {
    g.beginFill(rgb);
    g.drawCircle(p.x, p.y, r);
    g.endFill();
  }
}

void limb(Graphics& g, const std::vector<Vec>& points, double width, uint32_t rgb, double outline) {
  if (outline > 0) roundStroke(g, points, width + 2 * outline, st::kInk);
  roundStroke(g, points, width, rgb);
}
void limb(Graphics& g, std::initializer_list<Vec> points, double width, uint32_t rgb, double outline) {
  limb(g, std::vector<Vec>(points), width, rgb, outline);
}
void line(Graphics& g, std::initializer_list<Vec> points, double width, uint32_t rgb, double alpha) {
  stroke(g, points.begin(), points.size(), width, rgb, alpha);
}

std::vector<Vec> burst(double cx, double cy, double outer, double inner, int spikes, double turn) {
  std::vector<Vec> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    const double a = turn + kPi * i / spikes;
    const double r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return pts;
}

}  // namespace props

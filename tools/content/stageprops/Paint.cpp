#include "tools/content/stageprops/Paint.h"

namespace props {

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

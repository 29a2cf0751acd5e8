/*
 * Paints a rounded box as stacked fills: ink, then the shade inset by the outline, then the fill,
 * cut short so the shade shows as a band below.
 */
#include "tools/content/hud/Paint.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "tools/content/kit/Style.h"

namespace hud {

void panel(platform::Graphics& g, double x, double y, double w, double h, double radius, uint32_t fill,
           uint32_t shade, double outline, double band, double alpha) {
  g.lineStyle();
  if (outline > 0) {
    g.beginFill(kit::style::kInk, alpha);
    g.drawRoundRect(x, y, w, h, 2 * radius);
    g.endFill();
  }
  const double ix = x + outline, iy = y + outline, iw = w - 2 * outline, ih = h - 2 * outline;
  // Radius 60 with outline 6 leaves 54, which keeps the rim even round the corners.
  const double r = std::max(0.0, radius - outline);
  g.beginFill(shade, alpha);
  g.drawRoundRect(ix, iy, iw, ih, 2 * r);
  g.endFill();
  g.beginFill(fill, alpha);
  g.drawRoundRect(ix, iy, iw, std::max(0.0, ih - band), 2 * r);
  g.endFill();
}

}  // namespace hud

/*
 * Paints a stage back to front onto one 1280 by 720 bitmap: backdrop colour, scene layers,
 * singers, then front layers. Layers and singers go through the same projection with one camera
 * point and zoom, so they stay aligned. Layers name their pictures by key, looked up in the same
 * StageArt.
 */
#include "tools/content/stages/Preview.h"

#include "platform/geom/Matrix.h"

namespace stages {

namespace {

constexpr double kW = 1280, kH = 720;

// The result points into art.pictures, so it lasts only while that vector is unchanged; the first
// of duplicate keys wins.
const Picture* find(const StageArt& art, const std::string& key) {
  for (const Picture& p : art.pictures)
    if (p.key == key) return &p;
  return nullptr;
}

// World point (x, y) seen through a layer's scroll factors.
Point toScreen(double x, double y, double sx, double sy, Point cam, double zoom) {
  // At factor 1 the camera point lands on the screen's centre, and zoom scales about that centre.
  // With cam.x 840, factor 0.5 and zoom 0.9, x 640 lands at (640 - 100 - 640) * 0.9 + 640 = 550.
  const double scrollX = cam.x - kW / 2, scrollY = cam.y - kH / 2;
  return {(x - scrollX * sx - kW / 2) * zoom + kW / 2, (y - scrollY * sy - kH / 2) * zoom + kH / 2};
}

void drawLayer(platform::BitmapData& canvas, const StageArt& art, const Layer& l, Point cam, double zoom) {
  const Picture* p = find(art, l.key);
  if (!p || !p->bitmap) return;
  const double w = p->bitmap->width(), h = p->bitmap->height();
  double left = l.x, top = l.y, sx = l.scrollX, sy = l.scrollY;
  if (l.screenCentred) {
    left = (kW - w * l.scale) / 2;
    top = (kH - h * l.scale) / 2;
    // Zero factors cancel the camera's movement, but the zoom still applies.
    sx = sy = 0;
  } else if (l.scaleFromMiddle) {
    // A width of 100 at scale 2 moves the left edge 50 px left, keeping the middle in place.
    left = l.x + w / 2 - w * l.scale / 2;
    top = l.y + h / 2 - h * l.scale / 2;
  }
  const Point at = toScreen(left, top, sx, sy, cam, zoom);
  const double s = l.scale * zoom;
  // A negative x scale mirrors leftwards from the origin, so the flipped picture is shifted right
  // by its drawn width to fill the same box.
  platform::Matrix m(l.flipX ? -s : s, 0, 0, s, l.flipX ? at.x + w * s : at.x, at.y);
  platform::ColorTransform ct(1, 1, 1, l.alpha);
  canvas.draw(*p->bitmap, &m, &ct, platform::BlendMode::NORMAL, nullptr, true);
}

}  // namespace

Point startCamera(const Layout& layout) {
  if (layout.id == "plazmo") return layout.cameraBoyfriend;
  if (layout.id == "tv") return {640, 360};  // the middle of the screen, where the stage points the camera
  return {layout.girlfriend.x + kCharacterWidth / 2 + layout.cameraGirlfriend.x,
          layout.girlfriend.y + kCharacterTop + kSpectatorFeet / 2 + layout.cameraGirlfriend.y};
}

Ref<platform::BitmapData> composeStage(const StageArt& art, const Layout& layout, Point cam,
                                       const std::vector<Singer>& singers) {
  const double zoom = layout.defaultZoom;
  auto canvas = make<platform::BitmapData>(int(kW), int(kH), true, art.backdrop);
  for (const Layer& l : art.scene) drawLayer(*canvas, art, l, cam, zoom);
  for (const Singer& s : singers) {
    // A singer without a picture is skipped; the others are drawn in list order, later ones on
    // top.
    if (!s.picture) continue;
    const Point at = toScreen(s.at.x, s.at.y, s.scroll, s.scroll, cam, zoom);
    platform::Matrix m(zoom, 0, 0, zoom, at.x, at.y);
    canvas->draw(*s.picture, &m, nullptr, platform::BlendMode::NORMAL, nullptr, true);
  }
  for (const Layer& l : art.front) drawLayer(*canvas, art, l, cam, zoom);
  return canvas;
}

}  // namespace stages

#include "tools/content/stages/Preview.h"

#include "platform/Shape.h"
#include "platform/geom/Matrix.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"
#include "tools/content/stages/Brush.h"

namespace stages {

namespace {

constexpr double kW = 1280, kH = 720;

const Picture* find(const StageArt& art, const std::string& key) {
  for (const Picture& p : art.pictures)
    if (p.key == key) return &p;
  return nullptr;
}

// World point (x, y) seen through a layer's scroll factors.
Point toScreen(double x, double y, double sx, double sy, Point cam, double zoom) {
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
    sx = sy = 0;
  } else if (l.scaleFromMiddle) {
    left = l.x + w / 2 - w * l.scale / 2;
    top = l.y + h / 2 - h * l.scale / 2;
  }
  const Point at = toScreen(left, top, sx, sy, cam, zoom);
  const double s = l.scale * zoom;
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

Ref<platform::BitmapData> composeStage(const StageArt& art, const Layout& layout, Point cam) {
  const double zoom = layout.defaultZoom;
  auto canvas = make<platform::BitmapData>(int(kW), int(kH), true, art.backdrop);
  for (const Layer& l : art.scene) drawLayer(*canvas, art, l, cam, zoom);
  // The singers as outlined boxes with their feet marked.
  auto boxes = make<platform::Shape>();
  auto box = [&](Point at, double feet, double scroll, uint32_t rgb, bool shown) {
    if (!shown) return;
    const Point a = toScreen(at.x, at.y + kCharacterTop, scroll, scroll, cam, zoom);
    const double w = kCharacterWidth * zoom, h = feet * zoom;
    rect(boxes->graphics(), a.x, a.y, w, h, rgb, 4, 0.45);
    line(boxes->graphics(), a.x - 20, a.y + h, a.x + w + 20, a.y + h, 6, rgb);
  };
  box(layout.girlfriend, kSpectatorFeet, 0.95, kit::style::kCompanionRed, !layout.hideGirlfriend);
  box(layout.opponent, kSingerFeet, 1, kit::style::kRivalPurple, true);
  box(layout.boyfriend, kSingerFeet, 1, kit::style::kPlayerBlue, layout.id != "tv");
  canvas->draw(*boxes);
  for (const Layer& l : art.front) drawLayer(*canvas, art, l, cam, zoom);
  return canvas;
}

}  // namespace stages

#include "tools/content/notes/NoteArt.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/Graphics.h"
#include "tools/content/kit/Draw.h"
#include "tools/content/kit/Style.h"

namespace notes {

namespace st = kit::style;
using kit::Vec;
using platform::Graphics;

std::string_view colourName(Lane lane) {
  static constexpr std::string_view kNames[] = {"purple", "blue", "green", "red"};
  return kNames[int(lane)];
}
std::string_view directionName(Lane lane) {
  static constexpr std::string_view kNames[] = {"left", "down", "up", "right"};
  return kNames[int(lane)];
}
std::string_view directionUpper(Lane lane) {
  static constexpr std::string_view kNames[] = {"LEFT", "DOWN", "UP", "RIGHT"};
  return kNames[int(lane)];
}

namespace {

uint32_t laneColour(Lane lane) {
  static constexpr uint32_t kColours[] = {st::kLeft, st::kDown, st::kUp, st::kRight};
  return kColours[int(lane)];
}
uint32_t laneShade(Lane lane) {
  static constexpr uint32_t kShades[] = {st::kLeftShade, st::kDownShade, st::kUpShade, st::kRightShade};
  return kShades[int(lane)];
}

// The arrow, pointing up, in units of its radius: a broad head over a
// stem, with the radius of rounding of each corner.
struct Corner {
  Vec p;
  double round;
};
constexpr Corner kArrow[] = {
    {{0, -1.0}, 0.20},    {{0.97, -0.03}, 0.14}, {{0.38, -0.03}, 0.06}, {{0.38, 0.88}, 0.14},
    {{-0.38, 0.88}, 0.14}, {{-0.38, -0.03}, 0.06}, {{-0.97, -0.03}, 0.14},
};
constexpr double kArrowCentreY = -0.06;  // the middle of the arrow's height

// Quarter turns clockwise from "up" for each lane.
int quarterTurns(Lane lane) {
  static constexpr int kTurns[] = {3, 2, 0, 1};
  return kTurns[int(lane)];
}

// A point of the arrow placed on the picture: turned for the lane, scaled by
// `radius` about the arrow's middle and moved to `centre`.
Vec place(Vec p, Lane lane, double radius, Vec centre) {
  const Vec local{p.x * radius, (p.y - kArrowCentreY) * radius};
  Vec turned = local;
  for (int i = 0; i < quarterTurns(lane); ++i) turned = Vec{-turned.y, turned.x};
  return Vec{centre.x + turned.x, centre.y + turned.y};
}

// A closed path through `corners`, each corner rounded by a quadratic curve
// that starts and ends `round` (in picture pixels) away from it along its
// sides.
void roundedPath(Graphics& g, std::span<const Vec> corners, std::span<const double> rounds) {
  const size_t n = corners.size();
  std::vector<Vec> in(n), out(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec p = corners[i], a = corners[(i + n - 1) % n], b = corners[(i + 1) % n];
    const double la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
    const double r = std::min({rounds[i], la * 0.45, lb * 0.45});
    in[i] = Vec{p.x + (a.x - p.x) / la * r, p.y + (a.y - p.y) / la * r};
    out[i] = Vec{p.x + (b.x - p.x) / lb * r, p.y + (b.y - p.y) / lb * r};
  }
  g.moveTo(out[0].x, out[0].y);
  for (size_t k = 1; k <= n; ++k) {
    const size_t i = k % n;
    g.lineTo(in[i].x, in[i].y);
    g.curveTo(corners[i].x, corners[i].y, out[i].x, out[i].y);
  }
}

// The arrow filled with `rgb`, outlined in ink when `outline` > 0.
void arrowShape(Graphics& g, Lane lane, double radius, Vec centre, uint32_t rgb, double outline) {
  std::vector<Vec> corners;
  std::vector<double> rounds;
  for (const Corner& c : kArrow) {
    corners.push_back(place(c.p, lane, radius, centre));
    rounds.push_back(c.round * radius);
  }
  if (outline > 0)
    g.lineStyle(outline, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                platform::JointStyle::ROUND);
  else
    g.lineStyle();
  g.beginFill(rgb);
  roundedPath(g, corners, rounds);
  g.endFill();
  g.lineStyle();
}

// A soft round glow of `rgb` filling a size × size picture, strongest
// (`strength` alpha) in the middle and fading smoothly to nothing at the
// edge. Computed per pixel: a gradient this soft would show bands as rings.
Ref<platform::BitmapData> glowDisc(int size, uint32_t rgb, double strength) {
  Ref<platform::BitmapData> out = platform::BitmapData::create(size, size, true, 0);
  uint32_t* p = out->mutableData();
  const double c = size / 2.0, radius = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / radius;
      if (d >= 1) continue;
      const double fade = 1 - d * d;
      const uint32_t a = uint32_t(std::lround(255 * strength * fade * fade));
      if (a > 0) p[size_t(y) * size_t(size) + size_t(x)] = a << 24 | (rgb & 0xFFFFFF);
    }
  out->pixelsChanged();
  return out;
}

// Spikes around a hazard, like the points of a burr.
void spikes(Graphics& g, Vec centre, double inner, double outer, double outline) {
  constexpr int kSpikes = 10;
  for (int i = 0; i < kSpikes; ++i) {
    const double a = (i + 0.5) * 2 * M_PI / kSpikes, half = M_PI / kSpikes * 0.7;
    const Vec pts[] = {{centre.x + std::cos(a - half) * inner, centre.y + std::sin(a - half) * inner},
                       {centre.x + std::cos(a) * outer, centre.y + std::sin(a) * outer},
                       {centre.x + std::cos(a + half) * inner, centre.y + std::sin(a + half) * inner}};
    kit::shape(g, pts, i % 2 ? st::kRight : st::kRightShade, outline);
  }
}

// A cross of two rounded bars, the mark of a note not to be hit.
void cross(Graphics& g, Vec centre, double size, uint32_t rgb, double outline) {
  for (double a : {M_PI / 4, -M_PI / 4}) {
    const double cx = std::cos(a), sy = std::sin(a), w = size * 0.22;
    const Vec pts[] = {{centre.x - cx * size - sy * w, centre.y - sy * size + cx * w},
                       {centre.x + cx * size - sy * w, centre.y + sy * size + cx * w},
                       {centre.x + cx * size + sy * w, centre.y + sy * size - cx * w},
                       {centre.x - cx * size + sy * w, centre.y - sy * size - cx * w}};
    const double rounds[] = {w * 0.9, w * 0.9, w * 0.9, w * 0.9};
    g.lineStyle(outline, st::kInk, 1, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                platform::JointStyle::ROUND);
    g.beginFill(rgb);
    roundedPath(g, pts, rounds);
    g.endFill();
    g.lineStyle();
  }
}

// The whole arrow picture in a look, on a size × size picture.
void paintArrow(Graphics& g, Lane lane, const Look& look, double size, double scale, double outline) {
  const Vec c{size / 2, size / 2};
  const double full = kHeadSize / 2.0 - 10;  // the radius of a full-size arrow
  double radius = full * scale;
  if (look.hazard) {  // a spiked mine under the arrow
    spikes(g, c, full * 0.5 * scale, (full + 7) * scale, outline * 0.7);
    g.lineStyle(outline * 0.7, st::kInk);
    g.beginFill(st::kNight);
    g.drawCircle(c.x, c.y, full * 0.7 * scale);
    g.endFill();
    g.lineStyle();
    radius *= 0.86;
  }
  arrowShape(g, lane, radius, c, look.rim, outline);
  arrowShape(g, lane, radius * 0.74, Vec{c.x, c.y - radius * 0.03}, look.body, 0);
  if (look.hazard) {
    cross(g, Vec{c.x, c.y}, radius * 0.34, look.light, outline * 0.7);
  } else {
    arrowShape(g, lane, radius * 0.44, Vec{c.x - radius * 0.05, c.y - radius * 0.08}, look.light, 0);
  }
}

}  // namespace

Look noteLook(Lane lane, bool hazard) {
  if (hazard) return Look{st::kRightShade, st::kNightLight, st::kRight, true};
  const uint32_t c = laneColour(lane);
  return Look{laneShade(lane), c, mix(c, st::kWhite, 0.5)};
}

Look restLook(bool hazard) {
  if (hazard) return Look{st::kNightLight, st::kStoneShade, st::kStone, true};
  return Look{st::kStoneShade, st::kStone, mix(st::kStone, st::kWhite, 0.4)};
}

Look pressedLook(Lane lane, bool hazard) {
  if (hazard) return Look{st::kRightShade, st::kStoneShade, st::kRight, true};
  const uint32_t body = mix(laneColour(lane), st::kStone, 0.45);
  return Look{laneShade(lane), body, mix(body, st::kWhite, 0.3)};
}

Look litLook(Lane lane, bool hazard) {
  if (hazard) return Look{st::kRightShade, st::kRight, st::kGold, true};
  const uint32_t c = laneColour(lane);
  return Look{c, mix(c, st::kWhite, 0.3), mix(c, st::kWhite, 0.8)};
}

Ref<platform::BitmapData> arrow(Lane lane, const Look& look, int size, double scale, double glow,
                                int supersample) {
  Ref<platform::BitmapData> drawn =
      kit::draw(size, size, [&](Graphics& g) { paintArrow(g, lane, look, size, scale, 6); }, supersample);
  if (glow <= 0) return drawn;
  Ref<platform::BitmapData> out = glowDisc(size, look.body, glow);
  uint32_t* under = out->mutableData();
  const uint32_t* over = drawn->data();
  for (size_t i = 0, n = size_t(size) * size_t(size); i < n; ++i) under[i] = platform::blendOverARGB(over[i], under[i]);
  out->pixelsChanged();
  return out;
}

Ref<platform::BitmapData> holdPiece(const Look& look) {
  return kit::draw(kHoldWidth, kHoldHeight, [&](Graphics& g) {
    const double h = kHoldHeight;
    g.beginFill(st::kInk);
    g.drawRect(6, 0, 40, h);
    g.beginFill(look.rim);
    g.drawRect(10, 0, 32, h);
    g.beginFill(look.body);
    g.drawRect(10, 0, 23, h);
    if (look.hazard) {
      // Warning stripes; their period divides the height, so pieces tile.
      for (double y = -32; y < h + 32; y += 16) {
        const Vec band[] = {{10, y}, {33, y - 12}, {33, y - 5}, {10, y + 7}};
        kit::shape(g, band, st::kRightShade, 0);
      }
    } else {
      g.beginFill(look.light);
      g.drawRect(14, 0, 6, h);
    }
    g.endFill();
  });
}

Ref<platform::BitmapData> holdEnd(const Look& look) {
  return kit::draw(kHoldWidth, kHoldHeight, [&](Graphics& g) {
    // Each band runs from above the picture (so the top joins the piece
    // above it) down to its own rounded end.
    g.beginFill(st::kInk);
    g.drawRoundRect(6, -60, 40, 60 + 58, 40);
    g.beginFill(look.rim);
    g.drawRoundRect(10, -60, 32, 60 + 54, 32);
    g.beginFill(look.body);
    g.drawRoundRect(10, -60, 23, 60 + 46, 23);
    g.beginFill(look.hazard ? st::kRightShade : look.light);
    g.drawRoundRect(14, -60, 6, 60 + 36, 6);
    g.endFill();
  });
}

Ref<platform::BitmapData> splash(const Look& look, int variant, int frame, int frames) {
  const double t = frames > 1 ? double(frame) / (frames - 1) : 0;
  // A splash flies apart in a fifth of a second, shown at 0.6 alpha: three
  // times supersampling is smooth enough and keeps the many large frames
  // quick to draw.
  constexpr int kSupersample = 3;
  return kit::draw(kSplashWidth, kSplashHeight, [&](Graphics& g) {
    const Vec c{kSplashWidth / 2.0, kSplashHeight / 2.0};
    const int count = variant == 1 ? 6 : 8;
    const double turn = variant == 1 ? M_PI / 12 : 0;
    // The last sparks' tips (and their outlines) stay inside the frame.
    const double distance = variant == 1 ? 58 + 92 * t : 52 + 84 * t;
    const double length = (variant == 1 ? 92 : 112) * (1 - 0.45 * t);
    const double width = (variant == 1 ? 46 : 28) * (1 - 0.5 * t);
    if (frame <= 1) {  // the flash at the moment of the hit
      const double r = frame == 0 ? 44 : 30;
      g.lineStyle(3, st::kInk);
      g.beginFill(look.body);
      g.drawCircle(c.x, c.y, r);
      g.lineStyle();
      g.beginFill(look.light);
      g.drawCircle(c.x - r * 0.15, c.y - r * 0.15, r * 0.6);
      g.endFill();
    }
    if (variant == 2 && t < 0.8) {  // a ring thrown outwards
      g.lineStyle(10 * (1 - t), look.body, 1 - t);
      g.drawCircle(c.x, c.y, 50 + 110 * t);
      g.lineStyle();
    }
    for (int i = 0; i < count; ++i) {
      const double a = turn + i * 2 * M_PI / count + (variant == 1 ? 0.35 * t : 0);
      const Vec u{std::cos(a), std::sin(a)}, v{-u.y, u.x};
      const auto at = [&](double along, double across) {
        return Vec{c.x + u.x * along + v.x * across, c.y + u.y * along + v.y * across};
      };
      // Variant 1 throws rounded petals, variant 2 sharp sparks.
      const Vec outer[] = {at(distance - length / 2, 0), at(distance, width / 2), at(distance + length / 2, 0),
                           at(distance, -width / 2)};
      kit::shape(g, outer, look.body, 4 * (1 - 0.3 * t), variant == 1);
      const Vec inner[] = {at(distance - length / 4, 0), at(distance + length * 0.05, width / 5),
                           at(distance + length / 3, 0), at(distance + length * 0.05, -width / 5)};
      kit::shape(g, inner, look.light, 0, variant == 1);
    }
  }, kSupersample);
}

namespace {

// Hard-edged pixel art from a smooth drawing: pixels less than half covered
// become transparent, and every other pixel takes the nearest colour of
// `palette`, fully opaque.
Ref<platform::BitmapData> pixelated(const platform::BitmapData& smooth, std::span<const uint32_t> palette) {
  Ref<platform::BitmapData> out = smooth.clone();
  uint32_t* p = out->mutableData();
  const size_t count = size_t(out->width()) * size_t(out->height());
  for (size_t i = 0; i < count; ++i) {
    if ((p[i] >> 24) < 128) {
      p[i] = 0;
      continue;
    }
    uint32_t best = palette[0];
    long bestDistance = -1;
    for (uint32_t c : palette) {
      long d = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const long diff = long((p[i] >> shift) & 0xFF) - long((c >> shift) & 0xFF);
        d += diff * diff;
      }
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    p[i] = 0xFF000000u | best;
  }
  out->pixelsChanged();
  return out;
}

}  // namespace

Ref<platform::BitmapData> pixelArrow(Lane lane, const Look& look, double scale) {
  // Drawn smooth at the cell's size, then snapped to hard pixels in the
  // look's colours; the outline is about one pixel wide.
  Ref<platform::BitmapData> smooth = kit::draw(kPixelCell, kPixelCell, [&](Graphics& g) {
    const Vec c{kPixelCell / 2.0, kPixelCell / 2.0};
    double radius = (kPixelCell / 2.0 - 1.2) * scale;
    if (look.hazard) radius *= 0.92;
    arrowShape(g, lane, radius, c, look.rim, 1.5);
    arrowShape(g, lane, radius * 0.62, Vec{c.x, c.y - radius * 0.05}, look.body, 0);
    // Too small for the hazard's cross: a hurt note shows its warning colour
    // where a note has its highlight.
    arrowShape(g, lane, radius * 0.28, Vec{c.x - radius * 0.08, c.y - radius * 0.12}, look.light, 0);
  }, 8);
  const uint32_t palette[] = {st::kInk, look.rim, look.body, look.light};
  return pixelated(*smooth, palette);
}

Ref<platform::BitmapData> pixelHold(const Look& look, bool end) {
  // One character per pixel: I ink, s rim (shade), b body, l light, . clear.
  static constexpr std::string_view kPiece[kPixelHoldHeight] = {"IlbbbsI", "IlbbbsI", "IlbbbsI",
                                                                "IlbbbsI", "IlbbbsI", "IlbbbsI"};
  static constexpr std::string_view kEnd[kPixelHoldHeight] = {"IlbbbsI", "IlbbbsI", "IbbbssI",
                                                              ".IbssI.", "..III..", "......."};
  const std::string_view* rows = end ? kEnd : kPiece;
  Ref<platform::BitmapData> tile = platform::BitmapData::create(kPixelHoldWidth, kPixelHoldHeight, true, 0);
  for (int y = 0; y < kPixelHoldHeight; ++y)
    for (int x = 0; x < kPixelHoldWidth; ++x) {
      uint32_t rgb = 0;
      switch (rows[y][size_t(x)]) {
        case 'I': rgb = st::kInk; break;
        case 's': rgb = look.rim; break;
        case 'b': rgb = look.body; break;
        case 'l': rgb = look.hazard ? st::kRightShade : look.light; break;
        default: continue;
      }
      tile->setPixel32(x, y, 0xFF000000u | rgb);
    }
  return tile;
}

}  // namespace notes

#include "tools/content/kit/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>

#include "platform/DisplayObject.h"
#include "platform/Graphics.h"
#include "platform/Shape.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/GLRenderer.h"
#include "tools/content/kit/Style.h"

namespace kit {

namespace {

// Render tiles are whole steps of kTileStep pixels, at most kTileMost a
// side; the scratch bitmaps kept for them are at most kScratchKept.
constexpr int kTileStep = 32, kTileMost = 1024;
constexpr size_t kScratchKept = 8;

// Averages each factor × factor block of `big` into one pixel of `out`,
// placed at (left, top) and clipped to `out`; the caller reports the
// change. Colours are weighted by their alpha, so that a half-covered edge
// pixel keeps the colour of the shape instead of fading towards the (black)
// transparent background.
void reduceInto(const platform::BitmapData& big, platform::BitmapData& out, int left, int top, int factor) {
  const uint32_t* src = big.data();
  uint32_t* dst = out.mutableData();
  const int bigWidth = big.width(), width = big.width() / factor, height = big.height() / factor;
  const uint64_t samples = uint64_t(factor) * uint64_t(factor);
  const int rows = std::min(height, out.height() - top), columns = std::min(width, out.width() - left);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < factor; ++sy) {
        const uint32_t* row = src + size_t(y * factor + sy) * size_t(bigWidth) + size_t(x * factor);
        for (int sx = 0; sx < factor; ++sx) {
          const uint32_t p = row[sx];
          const uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      uint32_t pixel = 0;
      if (a > 0) {
        const uint32_t outA = uint32_t((a + samples / 2) / samples);
        if (outA > 0) {
          const auto channel = [&](uint64_t sum) { return uint32_t((sum + a / 2) / a); };
          pixel = outA << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
      }
      dst[size_t(top + y) * size_t(out.width()) + size_t(left + x)] = pixel;
    }
  }
}

// A cleared render target of this size. The bitmaps of the last few sizes
// are kept (the frames of an animation come one after another at one size);
// a new size past kScratchKept drops them all.
platform::BitmapData& scratch(int width, int height) {
  static std::map<std::pair<int, int>, Ref<platform::BitmapData>> kept;
  if (kept.size() >= kScratchKept && !kept.count({width, height})) kept.clear();
  Ref<platform::BitmapData>& bitmap = kept[{width, height}];
  if (bitmap) {
    std::memset(bitmap->mutableData(), 0, size_t(width) * size_t(height) * sizeof(uint32_t));
    bitmap->pixelsChanged();
  } else {
    bitmap = platform::BitmapData::create(width, height, true, 0);
  }
  return *bitmap;
}

// Renders the region [left, right) × [top, bottom) of `root` into `out`
// in tiles of at most kTileMost pixels a side, in steps of kTileStep, so
// that the renderer keeps and reuses its offscreen targets (it keeps small
// ones) and the scratch bitmaps serve the next frame of the same size.
// Tiles may pass the region's edge; only pixels inside `out` are kept.
void renderRegion(platform::DisplayObject& root, platform::BitmapData& out, int left, int top, int right, int bottom,
                  int factor) {
  const int step = std::max(1, kTileStep / factor), most = std::max(step, kTileMost / factor / step * step);
  const auto tiling = [&](int extent, int& count, int& size) {
    count = (extent + most - 1) / most;
    size = ((extent + count - 1) / count + step - 1) / step * step;
  };
  int columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
  tiling(right - left, columns, tileWidth);
  tiling(bottom - top, rows, tileHeight);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int x0 = left + column * tileWidth, y0 = top + row * tileHeight;
      platform::BitmapData& big = scratch(tileWidth * factor, tileHeight * factor);
      const platform::Matrix place(factor, 0, 0, factor, -double(x0) * factor, -double(y0) * factor);
      big.draw(root, &place, nullptr, platform::BlendMode::NORMAL, nullptr, true);
      reduceInto(big, out, x0, y0, factor);
    }
}

// Whether a pixel on the outer ring of the region holds ink, on the sides
// where the region stops short of the picture's edge.
bool inkOnMargin(const platform::BitmapData& out, int left, int top, int right, int bottom) {
  const auto inked = [&](int x, int y) { return (out.getPixel32(x, y) >> 24) != 0; };
  for (int y = top; y < bottom; ++y)
    if ((left > 0 && inked(left, y)) || (right < out.width() && inked(right - 1, y))) return true;
  for (int x = left; x < right; ++x)
    if ((top > 0 && inked(x, top)) || (bottom < out.height() && inked(x, bottom - 1))) return true;
  return false;
}

}  // namespace

Ref<platform::BitmapData> draw(int width, int height, const Paint& paint, int supersample) {
  Ref<platform::Shape> shape = make<platform::Shape>();  // display objects are shared: never on the stack
  if (paint) paint(shape->graphics());
  return draw(width, height, *shape, supersample);
}

Ref<platform::BitmapData> draw(int width, int height, platform::DisplayObject& root, int supersample) {
  if (width <= 0 || height <= 0) return platform::BitmapData::create(0, 0);
  if (!platform::BitmapData::sizeAllowed(width, height))
    throw std::invalid_argument("kit::draw: a " + std::to_string(width) + " x " + std::to_string(height) +
                                " picture is beyond the bitmap limits");
  Ref<platform::BitmapData> out = platform::BitmapData::create(width, height, true, 0);
  // Only the part of the picture the drawing covers is rendered (with a
  // margin for smoothing); most pictures leave much of their frame empty.
  int left = 0, top = 0, right = width, bottom = height;
  const platform::Rectangle extent = root.subtreeBounds(platform::Matrix());
  if (extent.width > 0 && extent.height > 0) {
    left = std::clamp(int(std::floor(extent.x)) - 2, 0, width);
    top = std::clamp(int(std::floor(extent.y)) - 2, 0, height);
    right = std::clamp(int(std::ceil(extent.x + extent.width)) + 2, left, width);
    bottom = std::clamp(int(std::ceil(extent.y + extent.height)) + 2, top, height);
  }
  if (right == left || bottom == top) return out;
  if (!platform::GLRenderer::shared())
    throw std::runtime_error("kit::draw: no renderer available (an offscreen GL context is needed)");
  const int factor = std::clamp(supersample, 1, 16);
  renderRegion(root, *out, left, top, right, bottom, factor);
  // A stroke's ends reach further than its bounds on a slant (its square
  // ends stick out at the corners), so ink on the region's margin, which a
  // drawing inside its bounds leaves clear, means the drawing went past it:
  // the whole picture is drawn instead.
  if (inkOnMargin(*out, left, top, right, bottom)) {
    std::memset(out->mutableData(), 0, size_t(width) * size_t(height) * sizeof(uint32_t));
    renderRegion(root, *out, 0, 0, width, height, factor);
  }
  out->pixelsChanged();
  return out;
}

void trace(platform::Graphics& g, std::span<const Vec> points, bool smooth) {
  const size_t n = points.size();
  if (n < 2) return;
  if (smooth && n >= 3) {
    const auto mid = [&](size_t i, size_t j) {
      return Vec{(points[i].x + points[j].x) / 2, (points[i].y + points[j].y) / 2};
    };
    const Vec start = mid(n - 1, 0);
    g.moveTo(start.x, start.y);
    for (size_t i = 0; i < n; ++i) {
      const Vec to = mid(i, (i + 1) % n);
      g.curveTo(points[i].x, points[i].y, to.x, to.y);
    }
  } else {
    g.moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < n; ++i) g.lineTo(points[i].x, points[i].y);
    g.lineTo(points[0].x, points[0].y);
  }
}

void shape(platform::Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline, bool smooth,
           double alpha) {
  const size_t n = points.size();
  if (n < 2) return;
  if (outline > 0)
    g.lineStyle(outline, style::kInk, alpha, false, platform::LineScaleMode::NORMAL, platform::CapsStyle::ROUND,
                platform::JointStyle::ROUND);
  else
    g.lineStyle();
  g.beginFill(rgb, alpha);
  trace(g, points, smooth);
  g.endFill();
  g.lineStyle();
}

Ref<platform::BitmapData> tinted(const platform::BitmapData& picture, uint32_t rgb) {
  Ref<platform::BitmapData> out = picture.clone();
  const uint32_t tr = (rgb >> 16) & 0xFF, tg = (rgb >> 8) & 0xFF, tb = rgb & 0xFF;
  uint32_t* p = out->mutableData();
  const size_t count = size_t(out->width()) * size_t(out->height());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t v = p[i];
    p[i] = (v & 0xFF000000u) | platform::div255(((v >> 16) & 0xFF) * tr) << 16 |
           platform::div255(((v >> 8) & 0xFF) * tg) << 8 | platform::div255((v & 0xFF) * tb);
  }
  out->pixelsChanged();
  return out;
}

Ref<platform::BitmapData> mirrored(const platform::BitmapData& picture) {
  Ref<platform::BitmapData> out = picture.clone();
  const int w = out->width(), h = out->height();
  uint32_t* p = out->mutableData();
  for (int y = 0; y < h; ++y) std::reverse(p + size_t(y) * size_t(w), p + size_t(y + 1) * size_t(w));
  out->pixelsChanged();
  return out;
}

Ref<platform::BitmapData> enlarged(const platform::BitmapData& picture, int factor) {
  factor = std::max(1, factor);
  const int w = picture.width(), h = picture.height();
  if (!platform::BitmapData::sizeAllowed(int64_t(w) * factor, int64_t(h) * factor))
    throw std::invalid_argument("kit::enlarged: the enlarged picture is beyond the bitmap limits");
  Ref<platform::BitmapData> out = platform::BitmapData::create(w * factor, h * factor, true, 0);
  const uint32_t* src = picture.data();
  uint32_t* dst = out->mutableData();
  const size_t outWidth = size_t(w) * size_t(factor);
  for (int y = 0; y < h * factor; ++y)
    for (int x = 0; x < w * factor; ++x)
      dst[size_t(y) * outWidth + size_t(x)] = src[size_t(y / factor) * size_t(w) + size_t(x / factor)];
  out->pixelsChanged();
  return out;
}

}  // namespace kit

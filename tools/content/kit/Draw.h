#pragma once
// Drawing pictures with the platform's vector graphics, rendered headless:
// a painter function fills a `platform::Graphics` (or a display-object tree
// is given), the renderer draws it at `supersample` times the size into an
// offscreen bitmap, and the result is reduced by averaging each
// supersample × supersample block, which smooths every edge. Output is
// straight-alpha ARGB and the same bytes for the same drawing.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/BitmapData.h"
#include "runtime/Object.h"

namespace platform {
class DisplayObject;
class Graphics;
}  // namespace platform

namespace kit {

using Paint = std::function<void(platform::Graphics&)>;

// A width × height picture, transparent where nothing is drawn. The painter
// draws in the picture's own pixel units (0..width, 0..height); the kit
// scales it for the supersampling.
Ref<platform::BitmapData> draw(int width, int height, const Paint& paint, int supersample = 4);
// The same for a display-object tree (shapes, sprites, text fields, bitmaps,
// with their transforms), drawn in the picture's pixel units.
Ref<platform::BitmapData> draw(int width, int height, platform::DisplayObject& root, int supersample = 4);

struct Vec {
  double x = 0, y = 0;
};

// Paths in the house style: a closed outline through `points`, filled with
// `rgb`. `smooth` turns the corners into quadratic curves through the
// midpoints of the sides (an organic shape); otherwise the sides are
// straight. The outline, when `outline` > 0, is drawn in the house ink
// colour (Style.h) at that width.
void shape(platform::Graphics& g, std::span<const Vec> points, uint32_t rgb, double outline, bool smooth = false,
           double alpha = 1);

// Traces the path `shape` fills and outlines (straight or smoothed), with
// the graphics' current line and fill styles: for an outline drawn on its
// own, over parts filled before it.
void trace(platform::Graphics& g, std::span<const Vec> points, bool smooth = false);

// The same picture with every pixel's colour multiplied by `rgb` (alpha kept).
Ref<platform::BitmapData> tinted(const platform::BitmapData& picture, uint32_t rgb);
// The picture mirrored left to right.
Ref<platform::BitmapData> mirrored(const platform::BitmapData& picture);
// The picture scaled by a whole factor with no smoothing (pixel-art look).
Ref<platform::BitmapData> enlarged(const platform::BitmapData& picture, int factor);

}  // namespace kit

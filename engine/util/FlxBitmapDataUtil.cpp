/*
 * Reads and writes bitmap pixels directly for blending, comparing, recolouring, spacing tiles and
 * baking rotations, then exposes these operations to scripts. Arguments are treated as untidy
 * script numbers: they are checked or clipped as doubles or 64-bit integers before they become
 * pixel indices or bitmap sizes. Spacing tiles runs in two stages, first copying the frames to
 * their new places and then repeating their edges into the gaps left for borders. Only the
 * rotation code uses the shared static matrix, which it rebuilds for each cell.
 */
#include "engine/util/FlxBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;

FlxMatrix FlxBitmapDataUtil::matrix;

namespace {

// Guards against both a null pointer and a bitmap already disposed; the pointer test must come
// first because the second test dereferences it.
bool usable(const BitmapData* bitmap) { return bitmap && !bitmap->disposed(); }

// A bitmap of a size computed from arguments: null when the size is not a
// finite, non-negative size the platform can make (checked before allocating).
Ref<BitmapData> makeBitmap(double width, double height) {
  // NaN has to be caught by the finite test, since it would pass both `< 0` comparisons and its
  // conversion to an integer is undefined.
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) return nullptr;
  if (!BitmapData::sizeAllowed(static_cast<int64_t>(width), static_cast<int64_t>(height))) return nullptr;
  // Fractions are dropped here, so 10.9 makes 10 pixels. The bitmap starts fully transparent,
  // which callers rely on for the areas they never draw.
  return BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0x00000000);
}

// Floor of the value plus 0.5 (the caller has checked the value is finite
// and within the bitmaps).
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A negative start (of the rectangle or of the point) moves to 0: the size
// shrinks by as much and the other side's start moves on by as much.
void moveIntoRange(double& start, double& size, double& otherStart) {
  // Example: start -3, size 10 and otherStart 5 become 0, 7 and 8. The size may end up zero or
  // negative, so the caller has to test it afterwards.
  if (start >= 0) return;
  otherStart -= start;
  size += start;
  start = 0;
}

// Shifts of 0, 8, 16 and 24 pick blue, green, red and alpha, each as 0 to 255.
int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace

// Weighted mean in 256ths: source 200, dest 100 and multiplier 64 give (64 * 200 + 192 * 100) /
// 256 = 125. A multiplier outside 0 to 256 can push the result outside the channel range, which
// `merge` clamps.
int32_t FlxBitmapDataUtil::mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier) {
  // In 64 bits: scripts may pass any multiplier.
  const int64_t sum = int64_t(multiplier) * source + (256 - int64_t(multiplier)) * dest;
  return static_cast<int32_t>(sum / 256);  // truncation towards zero
}

void FlxBitmapDataUtil::merge(BitmapData* source, Rectangle& rect, BitmapData* destination, Point& point,
                              int32_t redMultiplier, int32_t greenMultiplier, int32_t blueMultiplier,
                              int32_t alphaMultiplier) {
  // Returns before the clipping starts, so the caller's rectangle and point stay untouched when
  // there is nothing to do.
  if (!usable(source) || !usable(destination)) return;
  const double srcW = source->width(), srcH = source->height();
  const double dstW = destination->width(), dstH = destination->height();
  // A negative point is not refused here, because clipping can still leave a visible part; only a
  // start past the far edges or a rectangle wholly before the source's corner ends the call.
  if (point.x >= dstW || point.y >= dstH || rect.x >= srcW || rect.y >= srcH || rect.x + rect.width <= 0 ||
      rect.y + rect.height <= 0) {
    return;
  }
  auto needsClip = [&] {
    return rect.x + rect.width > srcW || rect.y + rect.height > srcH || rect.x < 0 || rect.y < 0 ||
           point.x < 0 || point.y < 0;
  };
  // One pass leaves every condition met for finite values; the bound keeps
  // values that are not finite from looping.
  for (int pass = 0; pass < 4 && needsClip(); ++pass) {
    // The far edge is trimmed while the start may still be negative. With srcW 10, x -2 and width
    // 20, the width becomes 12 here, then the next step makes x 0 and width 10 and moves the point
    // right by 2.
    if (rect.x + rect.width > srcW) rect.width = srcW - rect.x;
    if (rect.y + rect.height > srcH) rect.height = srcH - rect.y;
    moveIntoRange(rect.x, rect.width, point.x);
    moveIntoRange(rect.y, rect.height, point.y);
    // Moving the rectangle's start has pushed the point right or down, possibly past the
    // destination, so the earlier test is repeated.
    if (point.x >= dstW || point.y >= dstH) return;
    // A negative point moves the rectangle's start on and shrinks its size equally, so its far
    // edge stays where it was and remains inside the source.
    moveIntoRange(point.x, rect.width, rect.x);
    moveIntoRange(point.y, rect.height, rect.y);
  }
  // Written as a negated comparison so that NaN is refused along with the zero or negative sizes
  // clipping can leave.
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  for (double v : {rect.x, rect.y, rect.width, rect.height, point.x, point.y}) {
    if (!std::isfinite(v)) return;
  }
  // Clipped: the rectangle lies within the source, the point at or right of
  // and below the destination's corner.
  const int sx = roundHalfUp(rect.x), sy = roundHalfUp(rect.y);
  // Position and size are rounded separately, with halves going up: a width of 2.5 covers 3
  // pixels.
  const int w = roundHalfUp(rect.width), h = roundHalfUp(rect.height);
  const int dx = roundHalfUp(std::min(point.x, dstW)), dy = roundHalfUp(std::min(point.y, dstH));
  // The order follows the bit layout, so index c belongs to the channel at shift c * 8. Reordering
  // this array would apply the weights to the wrong channels.
  const int32_t multipliers[4] = {blueMultiplier, greenMultiplier, redMultiplier, alphaMultiplier};
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      const uint32_t s = source->getPixel32(sx + i, sy + j);
      const uint32_t d = destination->getPixel32(dx + i, dy + j);
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        const int shift = c * 8;
        const int32_t v = mergeColorComponent(channel(s, shift), channel(d, shift), multipliers[c]);
        // Without the clamp a value above 255 or below 0 would spill into the bits of the
        // neighbouring channels.
        out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
      }
      destination->setPixel32(dx + i, dy + j, out);
    }
  }
}

// Wraps the difference so that two channel values always give one byte: 16 - 32 is -16, returned
// as 240.
int32_t FlxBitmapDataUtil::getDiff(int32_t value1, int32_t value2) {
  const int32_t diff = value1 - value2;
  return diff < 0 ? diff + 256 : diff;
}

FlxBitmapCompareResult FlxBitmapDataUtil::compare(BitmapData* bitmap1, BitmapData* bitmap2) {
  // Identity is tested before usability, so two null pointers, or the same disposed bitmap twice,
  // count as alike.
  if (bitmap1 == bitmap2) return {0, nullptr};
  if (!usable(bitmap1) || !usable(bitmap2)) return {-1, nullptr};
  if (bitmap1->width() != bitmap2->width()) return {-3, nullptr};
  if (bitmap1->height() != bitmap2->height()) return {-4, nullptr};
  // Starts transparent and receives only the differing pixels, so equal pixels stay transparent in
  // the result.
  Ref<BitmapData> diff = BitmapData::create(bitmap1->width(), bitmap1->height(), true, 0x00000000);
  bool differs = false;
  for (int x = 0; x < bitmap1->width(); ++x) {
    for (int y = 0; y < bitmap1->height(); ++y) {
      const uint32_t p1 = bitmap1->getPixel32(x, y), p2 = bitmap2->getPixel32(x, y);
      if (p1 == p2) continue;
      differs = true;
      uint32_t out;
      // A colour difference takes precedence and is drawn opaque, ignoring alpha: 0xFF102030
      // against 0xFF100030 gives 0xFF002000.
      if ((p1 & 0xFFFFFF) != (p2 & 0xFFFFFF)) {
        out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          out |= static_cast<uint32_t>(getDiff(channel(p1, shift), channel(p2, shift))) << shift;
        }
      } else {
        // Only alpha differs, so the wrapped alpha difference is put on white: alpha 0x80 against
        // 0xFF gives 0x81FFFFFF. It cannot be 0, because the pixels are known to differ.
        out = static_cast<uint32_t>(getDiff(channel(p1, 24), channel(p2, 24))) << 24 | 0xFFFFFFu;
      }
      diff->setPixel32(x, y, out);
    }
  }
  if (!differs) return {0, nullptr};
  // The code is 0 here as well, so callers must look at `diff` to tell different bitmaps from
  // equal ones.
  return {0, diff};
}

double FlxBitmapDataUtil::getMemorySize(const BitmapData* bitmap) {
  // Multiplied as doubles so that a large bitmap cannot overflow an int.
  return bitmap ? double(bitmap->width()) * double(bitmap->height()) * 4.0 : 0.0;
}

FlxPointList FlxBitmapDataUtil::replaceColor(BitmapData* bitmap, uint32_t color, uint32_t newColor,
                                             bool fetchPositions, const FlxRect* region) {
  // Created before the first return, so a caller who asked for positions gets a list even when the
  // bitmap is unusable or the region is empty.
  FlxPointList positions = fetchPositions ? std::make_shared<std::vector<Ref<FlxPoint>>>() : nullptr;
  if (!usable(bitmap)) return positions;
  const int w = bitmap->width(), h = bitmap->height();
  // The region clipped to the bitmap (in doubles first: a region from a
  // script may hold any numbers).
  double startX = 0, startY = 0, endX = w, endY = h;
  if (region) {
    startX = std::trunc(region->x);
    startY = std::trunc(region->y);
    // The far edge is truncated from the sum, not from the size: x 1.5 and width 2 cover columns 1
    // and 2, as the edges become 1 and 3.
    endX = std::trunc(region->x + region->width);
    endY = std::trunc(region->y + region->height);
    if (!(endX > startX) || !(endY > startY)) return positions;  // also NaN
    // Clamping both edges makes the int conversions below valid and turns a region wholly outside
    // the bitmap into an empty loop.
    startX = std::clamp(startX, 0.0, double(w));
    startY = std::clamp(startY, 0.0, double(h));
    endX = std::clamp(endX, 0.0, double(w));
    endY = std::clamp(endY, 0.0, double(h));
  }
  bool changed = false;
  for (int y = int(startY); y < int(endY); ++y) {
    for (int x = int(startX); x < int(endX); ++x) {
      if (bitmap->getPixel32(x, y) != color) continue;
      bitmap->setPixel32(x, y, newColor);
      // Counts a match, not a visible change: it is set even when `newColor` equals `color`.
      changed = true;
      if (positions) positions->push_back(FlxPoint::get(x, y));
    }
  }
  // For callers who did not ask for positions, the empty list serves as a "something matched"
  // flag, while null means nothing did.
  if (changed && !positions) positions = std::make_shared<std::vector<Ref<FlxPoint>>>();
  return positions;
}

Ref<BitmapData> FlxBitmapDataUtil::addSpacesAndBorders(BitmapData* bitmap, const FlxPoint* frameSize,
                                                       const FlxPoint* spacing, const FlxPoint* border,
                                                       const FlxRect* region) {
  if (!usable(bitmap)) return nullptr;
  const double regionX = region ? region->x : 0, regionY = region ? region->y : 0;
  const double regionW = region ? region->width : bitmap->width();
  const double regionH = region ? region->height : bitmap->height();
  for (double v : {regionX, regionY, regionW, regionH}) {
    // The bound keeps later products and integer conversions within range. The region's position
    // may be negative, as only its magnitude is tested.
    if (!std::isfinite(v) || std::abs(v) > BitmapData::MAX_SIDE) return nullptr;
  }
  const double fw = std::trunc(frameSize ? frameSize->get_x() : regionW);
  const double fh = std::trunc(frameSize ? frameSize->get_y() : regionH);
  // A frame of no pixels divides the region into no (or endless) frames.
  if (!(fw >= 1) || !(fh >= 1) || fw > BitmapData::MAX_SIDE || fh > BitmapData::MAX_SIDE) return nullptr;
  // Only whole frames count: a region 70 wide with frames of 32 has 2 columns, and the last 6
  // pixels are not copied.
  const double hCount = std::trunc(regionW / fw), vCount = std::trunc(regionH / fh);
  // An absent point counts as 0. NaN marks a component that is not finite or too large, so one
  // test below refuses them all.
  auto component = [](const FlxPoint* p, bool x) {
    const double v = p ? std::trunc(x ? p->get_x() : p->get_y()) : 0.0;
    return std::isfinite(v) && std::abs(v) <= BitmapData::MAX_SIDE ? v : NAN;
  };
  const double spaceX = component(spacing, true), spaceY = component(spacing, false);
  const double borderX = component(border, true), borderY = component(border, false);
  if (std::isnan(spaceX) || std::isnan(spaceY) || std::isnan(borderX) || std::isnan(borderY)) return nullptr;
  if (spaceX < 0 || spaceY < 0 || borderX < 0 || borderY < 0) return nullptr;
  // Each frame gets a border on both sides and spacing goes only between frames. Region 64, frame
  // 32, spacing 2 and border 1 give 64 + 1 * 2 + 2 * 2 * 1 = 70.
  Ref<BitmapData> result = makeBitmap(std::trunc(regionW + (hCount - 1) * spaceX + 2 * hCount * borderX),
                                      std::trunc(regionH + (vCount - 1) * spaceY + 2 * vCount * borderY));
  if (!result) return nullptr;
  const Rectangle block(0, 0, fw, fh);
  for (int i = 0; i < int(hCount); ++i) {
    for (int j = 0; j < int(vCount); ++j) {
      Rectangle from = block;
      from.x = regionX + i * fw;
      from.y = regionY + j * fh;
      result->copyPixels(*bitmap, from,
                         Point(borderX + i * (fw + spaceX + 2 * borderX), borderY + j * (fh + spaceY + 2 * borderY)));
    }
  }
  // Runs after all frames are in place, because it reads their edges from the result itself.
  copyBorderPixels(result.get(), int32_t(fw), int32_t(fh), int32_t(spaceX), int32_t(spaceY), int32_t(borderX),
                   int32_t(borderY), int32_t(hCount), int32_t(vCount));
  return result;
}

namespace {
// Copies the one-pixel line at `from` (a column when `columns`, else a row)
// to `to`, within the bitmap.
void copyLine(BitmapData& bitmap, bool columns, int64_t from, int64_t to) {
  // The line spans the bitmap's whole height or width, so one copy serves all the frames lying
  // along it.
  if (columns) {
    bitmap.copyPixels(bitmap, Rectangle(double(from), 0, 1, bitmap.height()), Point(double(to), 0));
  } else {
    bitmap.copyPixels(bitmap, Rectangle(0, double(from), bitmap.width(), 1), Point(0, double(to)));
  }
}

// One pass of `copyBorderPixels` along x (`columns`) or y. Lines outside the
// bitmap are skipped, so huge counts or borders from scripts end early.
void copyBorderLines(BitmapData& bitmap, bool columns, int64_t frameSize, int64_t space, int64_t border,
                     int64_t frames) {
  const int64_t extent = columns ? bitmap.width() : bitmap.height();
  if (frameSize <= 0 || border <= 0 || space < 0) return;
  for (int64_t i = 0; i < frames; ++i) {
    // With frame 32, border 1 and space 2, frame 1 has first = 1 * 36 + 1 = 37 and last = 68, so
    // its border lines are 36 and 69.
    const int64_t first = i * (frameSize + 2 * border + space) + border;
    if (first - border >= extent) break;  // this frame and all after it lie outside
    const int64_t last = first + frameSize - 1;
    for (int64_t k = 1; k <= border && first - k >= 0; ++k) copyLine(bitmap, columns, first, first - k);
    for (int64_t k = 1; k <= border && last + k < extent; ++k) copyLine(bitmap, columns, last, last + k);
  }
}
}  // namespace

BitmapData* FlxBitmapDataUtil::copyBorderPixels(BitmapData* bitmap, int32_t frameWidth, int32_t frameHeight,
                                                int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
                                                int32_t horizontalFrames, int32_t verticalFrames) {
  if (!usable(bitmap)) return bitmap;
  copyBorderLines(*bitmap, true, frameWidth, spaceX, borderX, horizontalFrames);
  // This pass copies entire rows, including the side borders the column pass has just filled, so
  // the border corners take the frame's corner pixel.
  copyBorderLines(*bitmap, false, frameHeight, spaceY, borderY, verticalFrames);
  return bitmap;
}

Ref<BitmapData> FlxBitmapDataUtil::generateRotations(BitmapData* brush, int32_t rotations, bool antiAliasing,
                                                     bool autoBuffer) {
  if (!usable(brush) || rotations < 1) return nullptr;
  int64_t m = std::max(brush->width(), brush->height());
  // A square turned by 45 degrees needs about 1.42 times its side, so 1.5 leaves room for the
  // corners: 20 becomes 30.
  if (autoBuffer) m = static_cast<int64_t>(double(m) * 1.5);
  // The grid is kept near square with columns rounded up: 10 rotations give 3 rows and 4 columns.
  // Rows is at least 1 because fewer than one rotation was refused, so the division below cannot
  // be by zero.
  const int64_t rows = static_cast<int64_t>(std::sqrt(double(rotations)));
  const int64_t columns = (rotations + rows - 1) / rows;
  if (!BitmapData::sizeAllowed(m * columns, m * rows)) return nullptr;
  Ref<BitmapData> result = makeBitmap(double(m * columns), double(m * rows));
  // A brush without pixels yields the empty result, with nothing to draw.
  if (!result || m == 0) return result;
  const double halfWidth = std::trunc(brush->width() * 0.5), halfHeight = std::trunc(brush->height() * 0.5);
  const double centre = std::trunc(double(m) * 0.5);
  const double step = 360.0 / rotations;
  double angle = 0;
  for (int64_t r = 0; r < rows; ++r) {
    // All cells are drawn, even those beyond `rotations`: in a 3 by 4 grid for 10 steps, the last
    // two continue at 360 and 396 degrees.
    for (int64_t c = 0; c < columns; ++c) {
      matrix.identity();
      // The order matters: the brush's middle goes to the origin first so that it turns about
      // itself, and only then moves to the cell's centre. Rotating after the second translation
      // would swing it around the bitmap's corner.
      matrix.translate(-halfWidth, -halfHeight);
      matrix.rotate(angle * std::numbers::pi / 180.0);
      matrix.translate(centre + double(c * m), centre + double(r * m));
      result->draw(*brush, &matrix, nullptr, platform::BlendMode::NORMAL, nullptr, antiAliasing);
      angle += step;
    }
  }
  return result;
}

namespace {
// The script form of a rectangle or a point is the engine's own.
Rectangle toRectangle(const FlxRect* r) { return r ? Rectangle(r->x, r->y, r->width, r->height) : Rectangle(); }
}  // namespace

BT_REFLECT(FlxBitmapDataUtil, "engine.util.FlxBitmapDataUtil") {
  c.scriptable();
  c.staticProperty("matrix", +[]() -> Dynamic { return make<FlxMatrixObject>(FlxBitmapDataUtil::matrix); });
  c.staticMethod("merge", [](Args a) -> Dynamic {
    Ref<BitmapData> source = argOr<Ref<BitmapData>>(a, 0, nullptr), destination = argOr<Ref<BitmapData>>(a, 2, nullptr);
    Ref<FlxRect> rect = argOr<Ref<FlxRect>>(a, 1, nullptr);
    Ref<FlxPoint> point = argOr<Ref<FlxPoint>>(a, 3, nullptr);
    // Without a rectangle or point the script call does nothing and returns null.
    if (!rect || !point) return Dynamic();
    Rectangle r = toRectangle(rect.get());
    Point p(point->get_x(), point->get_y());
    // Omitted multipliers are 256, so by default the source replaces the destination in all four
    // channels.
    merge(source.get(), r, destination.get(), p, argOr<int32_t>(a, 4, 256), argOr<int32_t>(a, 5, 256),
          argOr<int32_t>(a, 6, 256), argOr<int32_t>(a, 7, 256));
    rect->set(r.x, r.y, r.width, r.height);  // clipped in the caller's own rectangle and point
    point->set(p.x, p.y);
    return Dynamic();
  });
  c.staticMethod("mergeColorComponent", &FlxBitmapDataUtil::mergeColorComponent);
  c.staticMethod("compare", [](Args a) -> Dynamic {
    FlxBitmapCompareResult r = compare(argOr<Ref<BitmapData>>(a, 0, nullptr).get(), argOr<Ref<BitmapData>>(a, 1, nullptr).get());
    // Scripts get a single value: the difference image when there is one, otherwise the numeric
    // code.
    return r.diff ? Dynamic(r.diff) : Dynamic(r.code);
  });
  c.staticMethod("getDiff", &FlxBitmapDataUtil::getDiff);
  c.staticMethod("getMemorySize", &FlxBitmapDataUtil::getMemorySize);
  c.staticMethod("replaceColor",
                 +[](BitmapData* bitmap, uint32_t color, uint32_t newColor, bool fetchPositions, const FlxRect* region) {
                   FlxPointList list = replaceColor(bitmap, color, newColor, fetchPositions, region);
                   // Keeps the distinction between an empty list and none, which tells scripts
                   // whether anything matched.
                   return list ? toDynamic(*list) : Dynamic();
                 });
  c.staticMethod("addSpacesAndBorders", &FlxBitmapDataUtil::addSpacesAndBorders);
  c.staticMethod("copyBorderPixels", &FlxBitmapDataUtil::copyBorderPixels);
  c.staticMethod("generateRotations", &FlxBitmapDataUtil::generateRotations, defaults(16, false, false));
}

/*
 * Tests sprites for overlap by pixel alpha, builds wall blocks around a camera, and finds where a
 * line segment crosses a rectangle. The sprite test narrows the work in stages: screen boxes,
 * their intersection, the matching pixel block of each sprite, then a scan for a spot where both
 * are solid. Its boxes, matrices and pixel buffers are static and overwritten by the next test, so
 * nothing in them should be kept between calls. The rectangle functions share no state and differ
 * only in the direction in which they walk the segment.
 */
#include "engine/util/FlxCollision.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/tile/FlxTileblock.h"
#include "engine/util/FlxBitmapDataPool.h"
#include "platform/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

// This and `matrixB` carry only a translation, the negated offset of the overlap inside each
// sprite's box; `testMatrix` is the scratch transform for drawing turned or scaled sprites.
FlxMatrix FlxCollision::matrixA;
FlxMatrix FlxCollision::matrixB;
FlxMatrix FlxCollision::testMatrix;
// The three rectangles stay null until `initClass` runs, which the first sprite test does, so
// scripts reading them earlier get null.
Ref<FlxRect> FlxCollision::boundsA;
Ref<FlxRect> FlxCollision::boundsB;
Ref<FlxRect> FlxCollision::intersect;
platform::Rectangle FlxCollision::flashRect;

namespace {

// Whole pixels of a box coordinate or size. Turned boxes carry rounding
// noise (2 - 2e-16 for 2); truncating that would compare pixels one off, so
// values within a billionth below a whole number count as that number.
double wholePixels(double v) { return std::trunc(v + 1e-9); }

// The fetched pixel blocks, kept between calls.
std::vector<uint8_t> pixelsA;
std::vector<uint8_t> pixelsB;

// Exactly width x height pixels of the bitmap's region, 4 bytes each (alpha
// first), row by row; pixels outside the bitmap read as transparent, so the
// scan below never reads past the block whatever the sprites' boxes say.
void fetch(const platform::BitmapData& bitmap, const platform::Rectangle& r, std::vector<uint8_t>& out) {
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  // Only a block wholly inside the bitmap takes the direct read; otherwise it is built pixel by
  // pixel below in the same layout.
  if (x0 >= 0 && y0 >= 0 && x0 + w <= bitmap.width() && y0 + h <= bitmap.height()) {
    bitmap.getPixels(r, out);
    return;
  }
  // Sized from the request, not from the bitmap, so both sprites' blocks have equal length and the
  // same index means the same spot of the overlap.
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  size_t i = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x, i += 4) {
      const uint32_t argb = bitmap.getPixel32(x, y);
      out[i] = static_cast<uint8_t>(argb >> 24);
      out[i + 1] = static_cast<uint8_t>(argb >> 16);
      out[i + 2] = static_cast<uint8_t>(argb >> 8);
      out[i + 3] = static_cast<uint8_t>(argb);
    }
  }
}

// The sprite's frame drawn turned and scaled about its origin, centred in a
// pooled canvas of its screen box; null when the box is too big for a bitmap.
Ref<platform::BitmapData> drawTransformed(FlxSprite& sprite, platform::BitmapData& pixels, const FlxRect& box) {
  FlxMatrix& m = FlxCollision::testMatrix;
  m.identity();
  // The steps must keep this order: the origin moves to 0,0 so that turning and scaling happen
  // about it, and the last translation puts it in the middle of the canvas. Scaling comes after
  // the rotation, so it acts along the canvas axes.
  m.translate(-sprite.origin->get_x(), -sprite.origin->get_y());
  m.rotate(sprite.get_angle() * M_PI / 180);
  m.scale(sprite.scale->get_x(), sprite.scale->get_y());
  m.translate(box.width / 2, box.height / 2);
  const double w = std::floor(box.width), h = std::floor(box.height);
  // The negated form also refuses NaN, before the conversions to integers are made.
  if (!(w >= 0 && h >= 0 && platform::BitmapData::sizeAllowed(static_cast<int64_t>(w), static_cast<int64_t>(h))))
    return nullptr;
  // The canvas is borrowed from the pool; the caller has to hand it back with `put`.
  Ref<platform::BitmapData> canvas =
      FlxBitmapDataPool::get(static_cast<int32_t>(w), static_cast<int32_t>(h), true, 0x00000000u, false);
  if (canvas) canvas->draw(pixels, &m, nullptr, platform::BlendMode::NORMAL, nullptr, false);
  return canvas;
}

}  // namespace

// Safe to repeat: rectangles that already exist are kept.
void FlxCollision::initClass() {
  if (!boundsA) boundsA = make<FlxRect>();
  if (!boundsB) boundsB = make<FlxRect>();
  if (!intersect) intersect = make<FlxRect>();
}

// Compares the two frames only where the screen boxes overlap. Null sprites, an overlap of less
// than one pixel, and missing or disposed frame pixels all count as no hit.
bool FlxCollision::pixelPerfectCheck(FlxSprite* contact, FlxSprite* target, int32_t alphaTolerance,
                                     FlxCamera* camera) {
  if (!contact || !target) return false;
  initClass();
  // Holds a reference to both sprites so that they outlive the calls made on them below.
  Ref<FlxSprite> keepContact(contact), keepTarget(target);
  // One turned or scaled sprite is enough to send both through a canvas, so that both blocks are
  // then measured from the corner of a canvas matching the screen box.
  const bool advanced = contact->get_angle() != 0 || target->get_angle() != 0 || contact->scale->get_x() != 1 ||
                        contact->scale->get_y() != 1 || target->scale->get_x() != 1 || target->scale->get_y() != 1;
  contact->getScreenBounds(boundsA, camera);
  target->getScreenBounds(boundsB, camera);
  intersect->set(0, 0, 0, 0);
  boundsA->intersection(boundsB, intersect);
  // Also refuses NaN sizes (every comparison with NaN is false).
  if (!(wholePixels(intersect->width) >= 1 && wholePixels(intersect->height) >= 1)) return false;

  matrixA.identity();
  // Example: box A at x 10 and box B at x 25 overlap from x 25, so matrixA.tx is -15 and
  // matrixB.tx is 0.
  matrixA.translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
  matrixB.identity();
  matrixB.translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));

  // Frames are drawn before `framePixels` is read, so the test uses the pixels these calls leave
  // there.
  contact->drawFrame();
  target->drawFrame();
  Ref<platform::BitmapData> testA = contact->framePixels;
  Ref<platform::BitmapData> testB = target->framePixels;
  if (!testA || !testB || testA->disposed() || testB->disposed()) return false;

  const double overlapWidth = wholePixels(intersect->width);
  const double overlapHeight = wholePixels(intersect->height);

  Ref<platform::BitmapData> canvasA, canvasB;
  if (advanced) {
    // Needs the full screen boxes, so it must come before both bounds are overwritten with the
    // overlap's local position.
    canvasA = drawTransformed(*contact, *testA, *boundsA);
    canvasB = drawTransformed(*target, *testB, *boundsB);
  }
  bool hit = false;
  // If either canvas could not be made, the scan is skipped and the answer is false, but the other
  // canvas still reaches the pool below.
  if (!advanced || (canvasA && canvasB)) {
    if (advanced) {
      testA = canvasA;
      testB = canvasB;
    }
    // From here the bounds no longer hold screen boxes but the overlap's place inside each bitmap;
    // a tx of -15 becomes x 15.
    boundsA->set(wholePixels(-matrixA.tx), wholePixels(-matrixA.ty), overlapWidth, overlapHeight);
    boundsB->set(wholePixels(-matrixB.tx), wholePixels(-matrixB.ty), overlapWidth, overlapHeight);
    boundsA->copyToFlash(flashRect);
    // Must finish before `flashRect` is refilled for the second sprite, as both fetches share it.
    fetch(*testA, flashRect, pixelsA);
    boundsB->copyToFlash(flashRect);
    fetch(*testB, flashRect, pixelsB);

    // Even pixels first, then odd ones: a solid overlap is found after a
    // few reads.
    const size_t n = std::min(pixelsA.size(), pixelsB.size()) / 4;
    // A tolerance of 0 or less makes even transparent pixels solid, so any overlap of a whole
    // pixel hits; above 255 nothing does.
    const auto solid = [alphaTolerance](uint8_t alpha) { return alpha >= alphaTolerance; };
    // A step of 8 bytes is two pixels, and alpha is each pixel's first byte. For n = 5 this reads
    // pixels 0, 2 and 4, and the second loop reads 1 and 3.
    for (size_t i = 0; i < (n + 1) / 2 && !hit; ++i) {
      hit = solid(pixelsA[8 * i]) && solid(pixelsB[8 * i]);
    }
    for (size_t i = 0; i < n / 2 && !hit; ++i) {
      hit = solid(pixelsA[8 * i + 4]) && solid(pixelsB[8 * i + 4]);
    }
  }
  // Reached on a hit as well as a miss; returning from inside the scan would keep the canvases
  // from the pool.
  if (canvasA) FlxBitmapDataPool::put(canvasA);
  if (canvasB) FlxBitmapDataPool::put(canvasB);
  return hit;
}

bool FlxCollision::pixelPerfectPointCheck(int32_t pointX, int32_t pointY, FlxSprite* target,
                                          int32_t alphaTolerance) {
  if (!target) return false;
  Ref<FlxSprite> keep(target);
  // The cheap box test comes first, so points outside the sprite never cause a frame to be drawn.
  if (!FlxMath::pointInCoordinates(std::floor(pointX), std::floor(pointY), std::floor(target->get_x()),
                                   std::floor(target->get_y()), std::trunc(target->get_width()),
                                   std::trunc(target->get_height())))
    return false;
  if (FlxG::renderTile) target->drawFrame();
  const platform::BitmapData* pixels = target->framePixels.get();
  if (!pixels) return false;
  // Position within the frame, rounded down: point 10 on a sprite at 7.5 reads column 2. The
  // sprite's angle and scale play no part.
  const double px = std::floor(pointX - target->get_x()), py = std::floor(pointY - target->get_y());
  uint32_t alpha = pixels->getPixel32(static_cast<int>(px), static_cast<int>(py)) >> 24;
  // In this mode the sprite's own alpha is applied here: a pixel of 200 on a half transparent
  // sprite counts as 100.
  if (FlxG::renderTile) alpha = static_cast<uint32_t>(alpha * target->get_alpha());
  // Compared as signed 64-bit numbers, so a negative tolerance is not turned into a huge unsigned
  // one.
  return static_cast<int64_t>(alpha) >= alphaTolerance;
}

Ref<FlxTypedGroup<FlxTileblock>> FlxCollision::createCameraWall(FlxCamera* camera, bool placeOutside,
                                                                 int32_t thickness, bool adjustWorldBounds) {
  auto walls = make<FlxTypedGroup<FlxTileblock>>();
  // Without a camera the caller still gets a group, only an empty one.
  if (!camera) return walls;
  const double x = camera->get_x(), y = camera->get_y();
  const double w = camera->get_width(), h = camera->get_height(), t = thickness;
  const auto wall = [&walls](double wx, double wy, double ww, double wh) {
    const auto whole = [](double v) { return toInt32(std::floor(v)); };
    // Sizes are held at 0 or more, since thick walls can use up the whole height: h 20 and t 16
    // give 20 - 32 = -12, which becomes 0.
    walls->add(make<FlxTileblock>(whole(wx), whole(wy), std::max(0, whole(ww)), std::max(0, whole(wh))));
  };
  if (placeOutside) {
    wall(x - t, y + t, t, h - 2 * t);
    wall(x + w, y + t, t, h - 2 * t);
    wall(x - t, y - t, w + 2 * t, t);
    wall(x - t, y + h, w + 2 * t, t);
    // The world grows by the thickness on all four sides, so that it takes in the walls outside
    // the view.
    if (adjustWorldBounds && FlxG::worldBounds) FlxG::worldBounds->set(x - t, y - t, w + 2 * t, h + 2 * t);
  } else {
    // Top and bottom walls take the full width and the side walls fill the height between them: a
    // 640 by 480 view with t 16 has sides of 16 by 448.
    wall(x, y + t, t, h - 2 * t);
    wall(x + w - t, y + t, t, h - 2 * t);
    wall(x, y, w, t);
    wall(x, y + h - t, w, t);
    if (adjustWorldBounds && FlxG::worldBounds) FlxG::worldBounds->set(x, y, w, h);
  }
  return walls;
}

// Gives the first point of the rectangle met on the way from `start` to `end`, or null when they
// do not meet.
Ref<FlxPoint> FlxCollision::calcRectEntry(const Ref<FlxRect>& rect, const Ref<FlxPoint>& start,
                                          const Ref<FlxPoint>& end, Ref<FlxPoint> result) {
  // Weak arguments go back to their pools however this ends.
  struct GiveBack {
    const Ref<FlxRect>& r;
    const Ref<FlxPoint>& s;
    const Ref<FlxPoint>& e;
    // Declared ahead of the first return, so it also runs when an argument is null, which is why
    // each one is tested.
    ~GiveBack() {
      if (r) r->putWeak();
      if (s) s->putWeak();
      if (e) e->putWeak();
    }
  } giveBack{rect, start, end};
  if (!rect || !start || !end) return nullptr;

  const double sx = start->get_x(), sy = start->get_y(), ex = end->get_x(), ey = end->get_y();
  const double left = rect->x, right = rect->x + rect->width, top = rect->y, bottom = rect->y + rect->height;
  // A segment or rectangle with a NaN or infinite number meets nothing (the
  // slope below would carry NaN into the answer).
  for (double v : {sx, sy, ex, ey, left, right, top, bottom}) {
    if (!std::isfinite(v)) return nullptr;
  }
  double px = 0, py = 0;
  // A start inside the rectangle is its own entry point.
  if (FlxMath::pointInFlxRect(sx, sy, rect)) {
    px = sx;
    py = sy;
  } else if ((sy < top && ey < top) || (sy > bottom && ey > bottom) || (sx > right && ex > right) ||
             (sx < left && ex < left)) {
    return nullptr;
  } else if (sx == ex) {
    px = sx;
    py = sy >= top ? bottom : top;
  } else {
    const double m = (sy - ey) / (sx - ex);
    const double b = sy - sx * m;
    const double yl = left * m + b, yr = right * m + b;
    // Both crossings lie above or both lie below, so the line passes the rectangle by.
    if ((yl < top && yr < top) || (yl > bottom && yr > bottom)) return nullptr;
    // Moving right it enters through the left side, moving left through the right.
    const double ySide = sx < ex ? yl : yr;
    // Example: rectangle 0,0 to 10,10 with a segment from -4,-12 to 10,16 has m 2 and b -4. It
    // meets the left side's line at y -4, above the top, so it enters at x (0 + 4) / 2 = 2, y 0.
    // The slope cannot be 0 here, since a level line this high was already refused.
    if (ySide < top) {
      px = (top - b) / m;
      py = top;
    } else if (ySide > bottom) {
      px = (bottom - b) / m;
      py = bottom;
    } else {
      px = sx < ex ? left : right;
      py = ySide;
    }
  }
  // A point passed in is filled and returned; one is taken with `FlxPoint::get` only when there is
  // a meeting point to report.
  if (!result) result = FlxPoint::get();
  result->set(px, py);
  return result;
}

Ref<FlxPoint> FlxCollision::calcRectExit(const Ref<FlxRect>& rect, const Ref<FlxPoint>& start,
                                         const Ref<FlxPoint>& end, Ref<FlxPoint> result) {
  // Leaving forwards is entering backwards, so the ends are swapped. An `end` inside the rectangle
  // is therefore returned as the exit, and weak arguments are released once, by the inner call.
  return calcRectEntry(rect, end, start, std::move(result));
}

BT_REFLECT(FlxCollision, "engine.util.FlxCollision") {
  c.scriptable();
  c.staticProperty("boundsA", [] { return FlxCollision::boundsA; });
  c.staticProperty("boundsB", [] { return FlxCollision::boundsB; });
  c.staticProperty("intersect", [] { return FlxCollision::intersect; });
  // Scripts that omit the tolerance get 1, so any pixel that is not fully transparent counts as
  // solid.
  c.staticMethod("pixelPerfectCheck", &FlxCollision::pixelPerfectCheck, defaults(1, nullptr));
  c.staticMethod("pixelPerfectPointCheck", &FlxCollision::pixelPerfectPointCheck, defaults(1));
  c.staticMethod("createCameraWall", &FlxCollision::createCameraWall, defaults(true, 0, false));
  c.staticMethod("calcRectEntry", &FlxCollision::calcRectEntry);
  c.staticMethod("calcRectExit", &FlxCollision::calcRectExit);
}

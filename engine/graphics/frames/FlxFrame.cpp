/*
 * Describes one picture as a rectangle of a parent graphic's pixels plus the quarter turn, flips
 * and offset that place it inside a picture of sourceSize. set_frame derives the texture
 * coordinates and cacheFrameMatrix the stored matrices, which the drawing methods then load, so
 * cacheFrameMatrix has to run after the rectangle, angle or offset changes. The paint methods pick
 * or create a target bitmap through checkInputBitmap, then copy or draw the parent's pixels into
 * it. clipTo, subFrameTo and setBorderTo cut smaller frames through cutInto without touching
 * pixels. Painting works in the scratch objects matrix, rect, point1 and point2, whose contents do
 * not last from one call to the next.
 */
#include "engine/graphics/frames/FlxFrame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/FlxG.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace {

// loadMatrix reads the six values back in this same order, so the two have to change together.
void storeMatrix(const FlxMatrix& m, std::array<double, 6>& out) {
  out = {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

void loadMatrix(const std::array<double, 6>& in, FlxMatrix& m) {
  m.setTo(in[0], in[1], in[2], in[3], in[4], in[5]);
}

bool isUnit(double v) { return v == 0 || v == 1 || v == -1; }
// The finite test is needed because infinity equals its own floor and would pass as whole.
bool isWhole(double v) { return std::isfinite(v) && v == std::floor(v); }

// A quarter turn or mirroring with a whole-pixel move: every source pixel
// lands on exactly one target pixel, so it is copied instead of rendered.
bool isPixelExact(const platform::Matrix& m) {
  // A quarter turn with a = 0, b = 1, c = -1, d = 0 has determinant 1 and passes. A scale of 2
  // fails isUnit, and a move of 0.5 fails isWhole.
  return isUnit(m.a) && isUnit(m.b) && isUnit(m.c) && isUnit(m.d) && std::fabs(m.a * m.d - m.b * m.c) == 1 &&
         isWhole(m.tx) && isWhole(m.ty);
}

// The number in `part` as sortByName reads it: "0x" + hex digits, or
// optional white space, sign and decimal digits; 0 when there is none.
int64_t nameNumber(const std::string& part) {
  constexpr int64_t limit = int64_t(1) << 40;  // far beyond any frame number; keeps the sum finite
  size_t i = 0;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    int64_t v = 0;
    for (i = 2; i < part.size() && std::isxdigit(static_cast<unsigned char>(part[i])); ++i) {
      const char ch = part[i];
      // Setting bit 0x20 lowers the letter, so both cases share one formula: "0x1F" gives 1, then
      // 1 * 16 + 15 = 31.
      v = std::min(limit, v * 16 + (std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : (ch | 0x20) - 'a' + 10));
    }
    return v;
  }
  while (i < part.size() && std::isspace(static_cast<unsigned char>(part[i]))) ++i;
  bool negative = false;
  // The sign is accepted only on this decimal path: " -012ab" gives -12, while "-0x10" stops at
  // the x and gives 0.
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  int64_t v = 0;
  for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) v = std::min(limit, v * 10 + (part[i] - '0'));
  return negative ? -v : v;
}

// Cuts the prefix and postfix off the name, counted in UTF-16 units, and reads the rest as a
// number. "run12.png" with prefix 3 and postfix 4 keeps units 3 to 5, "12". An unnamed frame
// counts as 0.
int64_t frameNameNumber(const FlxFrame& f, int32_t prefixLength, int32_t postfixLength) {
  if (!f.name) return 0;
  const int32_t len = utf16::length(*f.name);
  int32_t start = std::clamp(prefixLength, 0, len), end = std::clamp(len - postfixLength, 0, len);
  // When prefix and postfix overlap, the ends are exchanged, so the overlapping part is read
  // instead of a negative range.
  if (start > end) std::swap(start, end);
  return nameNumber(utf16::substring(*f.name, start, end));
}

}  // namespace

FlxFrame::FlxFrame(Ref<FlxGraphic> parentGraphic, FlxFrameAngle frameAngle, bool flipX_, bool flipY_)
    : parent(std::move(parentGraphic)), angle(frameAngle), flipX(flipX_), flipY(flipY_) {
  sourceSize = FlxPoint::get(0, 0);
  offset = FlxPoint::get(0, 0);
  // In tile mode the flag is set from the start, so prepareMatrix loads tileMatrix without
  // building it. Run cacheFrameMatrix before relying on that.
  hasTileMatrix = FlxG::renderTile;
}

FlxFrame::~FlxFrame() = default;

// Keeps the given rectangle itself and derives uv from it once, so editing the rectangle later
// does not refresh uv. The previous rectangle is not returned to its pool; that is left to the
// caller. A null value leaves uv unchanged.
Ref<FlxRect> FlxFrame::set_frame(Ref<FlxRect> value) {
  if (value) {
    // A graphic of no size has no texture coordinates: they read 0 instead of dividing by 0.
    const double w = parent ? parent->width : 0, h = parent ? parent->height : 0;
    auto ratio = [](double v, double size) { return size > 0 ? v / size : 0.0; };
    if (!uv) uv = FlxRect::get();
    // uv holds left, top, right and bottom, not a width and height. On a 100x50 graphic, the frame
    // (10, 5, 20, 10) gives (0.1, 0.1, 0.3, 0.3).
    uv->set(ratio(value->x, w), ratio(value->y, h), ratio(value->x + value->width, w),
            ratio(value->y + value->height, h));
  }
  frame_ = value;
  return value;
}

// Builds the map from stored pixels to their place in the source picture. With useFrameRect the
// input is in the parent's coordinates; without it, the frame's own corner is already (0, 0).
FlxMatrix& FlxFrame::prepareBlitMatrix(FlxMatrix& m, bool useFrameRect) const {
  m.identity();
  if (useFrameRect && frame_) m.translate(-frame_->x, -frame_->y);
  const double fw = frame_ ? frame_->width : 0, fh = frame_ ? frame_->height : 0;
  // A turn about the origin leaves the picture on the negative side of one axis, and the move
  // after it brings it back. A stored 30x10 frame at 90 degrees covers x from -10 to 0, so it
  // moves right by its height, 10, and ends as 10x30.
  if (angle == FlxFrameAngle::ANGLE_90) {
    m.rotateByPositive90();
    m.translate(fh, 0);
  } else if (angle == FlxFrameAngle::ANGLE_NEG_90) {
    m.rotateByNegative90();
    m.translate(0, fw);
  }
  // The offset is added after the turn because it is measured in the upright picture, not in the
  // stored pixels.
  if (offset) m.translate(offset->get_x(), offset->get_y());
  return m;
}

// The member matrix is only a workspace here. The two stored arrays are the result, and they go
// stale when the rectangle, angle or offset is changed afterwards.
void FlxFrame::cacheFrameMatrix() {
  prepareBlitMatrix(matrix, true);
  storeMatrix(matrix, blitMatrix);
  if (FlxG::renderTile) {
    prepareBlitMatrix(matrix, false);
    storeMatrix(matrix, tileMatrix);
    hasTileMatrix = true;
  }
}

FlxMatrix& FlxFrame::fillBlitMatrix(FlxMatrix& m) const {
  loadMatrix(blitMatrix, m);
  return m;
}

// Turns and mirrors the whole source picture, not just the stored part, so trimmed margins move
// along with the pixels.
FlxMatrix& FlxFrame::rotateAndFlip(FlxMatrix& m, FlxFrameAngle rotation, bool fx, bool fy) const {
  const double sw = sourceSize ? sourceSize->get_x() : 0, sh = sourceSize ? sourceSize->get_y() : 0;
  int32_t w = static_cast<int32_t>(sw), h = static_cast<int32_t>(sh);
  // The flips below act after the turn, so they need the turned size. For a 40x20 picture turned
  // by 90 degrees, a horizontal flip sends x to 20 - x.
  if (rotation != FlxFrameAngle::ANGLE_0) std::swap(w, h);
  if (rotation == FlxFrameAngle::ANGLE_90) {
    m.rotateByPositive90();
    m.translate(sh, 0);
  } else if (rotation == FlxFrameAngle::ANGLE_NEG_90) {
    m.rotateByNegative90();
    m.translate(0, sw);
  }
  if (fx) {
    m.scale(-1, 1);
    m.translate(w, 0);
  }
  if (fy) {
    m.scale(1, -1);
    m.translate(0, h);
  }
  return m;
}

FlxMatrix& FlxFrame::prepareMatrix(FlxMatrix& m, FlxFrameAngle rotation, bool fx, bool fy) const {
  if (FlxG::renderBlit) {
    m.identity();
    return m;
  }
  // A frame cached before the tile path was chosen builds its matrix here.
  if (hasTileMatrix) loadMatrix(tileMatrix, m);
  else prepareBlitMatrix(m, false);
  // The wanted flips are compared with those the frame already has, and only a difference mirrors
  // it. A frame with flipX set that is asked for fx = true needs no mirroring; asked for false, it
  // is mirrored once.
  if (rotation == FlxFrameAngle::ANGLE_0 && fx == flipX && fy == flipY) return m;
  return rotateAndFlip(m, rotation, fx != flipX, fy != flipY);
}

// Applies fx and fy exactly as given. Allowing for the frame's own flips is left to the caller, as
// paintRotatedAndFlipped does.
FlxMatrix& FlxFrame::prepareTransformedBlitMatrix(FlxMatrix& m, FlxFrameAngle rotation, bool fx, bool fy) const {
  fillBlitMatrix(m);
  return rotateAndFlip(m, rotation, fx, fy);
}

// Returns the bitmap to paint into, which may not be the one passed in, or null when the source
// size cannot be a bitmap. Callers must go on with the returned one.
Ref<platform::BitmapData> FlxFrame::checkInputBitmap(Ref<platform::BitmapData> bitmap, const platform::Point* point,
                                                     FlxFrameAngle rotation, bool mergeAlpha,
                                                     bool disposeIfNotEqual) {
  const double sw = sourceSize ? sourceSize->get_x() : 0, sh = sourceSize ? sourceSize->get_y() : 0;
  // Sizes from content may be anything: NaN, negative and huge sizes are refused below.
  int64_t w = std::isfinite(sw) ? static_cast<int64_t>(std::clamp(sw, -1e12, 1e12)) : -1;
  // Converting a double outside the integer's range is undefined, so the value is clamped before
  // the cast, and a value that is not finite becomes -1.
  int64_t h = std::isfinite(sh) ? static_cast<int64_t>(std::clamp(sh, -1e12, 1e12)) : -1;
  if (rotation != FlxFrameAngle::ANGLE_0) std::swap(w, h);
  // A bitmap of another size is disposed and comes back null, so the branch below creates a
  // replacement. Swapping w and h first makes the comparison use the turned size.
  if (bitmap && disposeIfNotEqual) bitmap = FlxDestroyUtil::disposeIfNotEqual(bitmap, double(w), double(h));
  if (!bitmap) {
    if (!platform::BitmapData::sizeAllowed(w, h)) {
      BT_TRACE("frame " + toString() + ": source size " + std::to_string(w) + "x" + std::to_string(h) +
               " is not a bitmap size; nothing painted");
      return nullptr;
    }
    return platform::BitmapData::create(static_cast<int>(w), static_cast<int>(h), true, 0);
  }
  // Clearing the full source area, not just the frame's part, keeps old pixels from showing in the
  // trimmed margins. A new bitmap starts at 0 and does not need it.
  if (!mergeAlpha) {
    rect.setTo(point ? point->x : 0, point ? point->y : 0, double(w), double(h));
    bitmap->fillRect(rect, 0);
  }
  return bitmap;
}

// Maps two opposite corners and sorts them, which bounds the frame for mirrors and quarter turns
// but not for free angles. With a = -1 and tx = 100, a frame spanning x 10 to 30 maps to 90 and
// 70, giving x 70 and width 20. The result lives in the shared rect.
const platform::Rectangle& FlxFrame::getDrawFrameRect(const platform::Matrix& m) {
  const double x1 = frame_ ? frame_->x : 0, y1 = frame_ ? frame_->y : 0;
  const double x2 = frame_ ? frame_->x + frame_->width : 0, y2 = frame_ ? frame_->y + frame_->height : 0;
  const double ax = m.a * x1 + m.c * y1 + m.tx, ay = m.b * x1 + m.d * y1 + m.ty;
  const double bx = m.a * x2 + m.c * y2 + m.tx, by = m.b * x2 + m.d * y2 + m.ty;
  rect.setTo(std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay));
  return rect;
}

void FlxFrame::drawParentInto(platform::BitmapData& target, const platform::Matrix& m) {
  // An evicted graphic's bitmap is disposed: there is nothing to read.
  if (!parent || parent->isDestroyed || !parent->get_bitmap() || parent->get_bitmap()->disposed() || !frame_) return;
  // Copied by value because getDrawFrameRect returns a reference to the scratch rect.
  const platform::Rectangle clip = getDrawFrameRect(m);
  platform::BitmapData& source = *parent->get_bitmap();
  if (!isPixelExact(m)) {
    // The source is the parent's whole bitmap, so the clip is what keeps neighbouring pictures out
    // of the target.
    target.draw(source, &m, nullptr, platform::BlendMode::NORMAL, &clip, false);
    return;
  }
  // Rendering through the GPU would give the same pixels for a quarter turn;
  // copying them is exact and cheap. Source-over, as `draw` blends.
  const int sx0 = std::max(0, static_cast<int>(std::floor(frame_->x)));
  const int sy0 = std::max(0, static_cast<int>(std::floor(frame_->y)));
  const int sx1 = std::min(source.width(), static_cast<int>(std::ceil(frame_->x + frame_->width)));
  const int sy1 = std::min(source.height(), static_cast<int>(std::ceil(frame_->y + frame_->height)));
  // Limits the clip to the target. The test in the loop then guarantees that the coordinates are
  // not negative and lie inside the bitmap before they become an index.
  const double cx0 = std::max(0.0, clip.x), cy0 = std::max(0.0, clip.y);
  const double cx1 = std::min<double>(target.width(), clip.x + clip.width);
  const double cy1 = std::min<double>(target.height(), clip.y + clip.height);
  const uint32_t* src = source.data();
  uint32_t* dst = target.mutableData();
  const int tw = target.width();
  bool changed = false;
  for (int sy = sy0; sy < sy1; ++sy) {
    for (int sx = sx0; sx < sx1; ++sx) {
      // Pixel centres are mapped, not corners. When mirrored with a = -1 and tx = 10, pixel 0 goes
      // from 0.5 to 9.5 and lands in column 9; its corner would map to 10, one column too far.
      const double px = sx + 0.5, py = sy + 0.5;
      const double dx = m.a * px + m.c * py + m.tx, dy = m.b * px + m.d * py + m.ty;
      if (dx < cx0 || dy < cy0 || dx >= cx1 || dy >= cy1) continue;
      uint32_t& out = dst[static_cast<size_t>(std::floor(dy)) * tw + static_cast<size_t>(std::floor(dx))];
      out = platform::blendOverARGB(src[static_cast<size_t>(sy) * source.width() + sx], out);
      changed = true;
    }
  }
  if (changed) target.pixelsChanged();
}

Ref<platform::BitmapData> FlxFrame::paint(Ref<platform::BitmapData> bitmap, const platform::Point* point,
                                          bool mergeAlpha, bool disposeIfNotEqual) {
  // A destroyed frame has lost its offset and size, so the bitmap is handed back untouched before
  // either is read.
  if (destroyed_) return bitmap;
  if (!point) {
    point1.setTo(0, 0);
    point = &point1;
  }
  bitmap = checkInputBitmap(bitmap, point, FlxFrameAngle::ANGLE_0, mergeAlpha, disposeIfNotEqual);
  // The target has already been created or cleared by now, so an empty frame still yields a blank
  // picture of the source size.
  if (!bitmap || type == FlxFrameType::EMPTY) return bitmap;
  // A turned frame needs the matrix stored by cacheFrameMatrix; an upright one is a plain copy
  // below. Neither path looks at flipX or flipY, which paintRotatedAndFlipped takes into account.
  if (angle != FlxFrameAngle::ANGLE_0) {
    fillBlitMatrix(matrix);
    matrix.translate(point->x, point->y);
    drawParentInto(*bitmap, matrix);
    return bitmap;
  }
  if (!parent || parent->isDestroyed || !parent->get_bitmap() || !frame_) return bitmap;
  // The offset puts the trimmed pixels back in their place: with an offset of (3, 2) and a point
  // of (10, 10), they are copied to (13, 12).
  point2.setTo(offset->get_x() + point->x, offset->get_y() + point->y);
  rect.setTo(frame_->x, frame_->y, frame_->width, frame_->height);
  bitmap->copyPixels(*parent->get_bitmap(), rect, point2, nullptr, nullptr, mergeAlpha);
  return bitmap;
}

Ref<platform::BitmapData> FlxFrame::paintRotatedAndFlipped(Ref<platform::BitmapData> bitmap,
                                                           const platform::Point* point, FlxFrameAngle rotation,
                                                           bool fx, bool fy, bool mergeAlpha,
                                                           bool disposeIfNotEqual) {
  if (destroyed_) return bitmap;
  // Only the unturned case can be left to paint. A turned empty frame still needs a target with
  // width and height exchanged, so it continues below.
  if (type == FlxFrameType::EMPTY && rotation == FlxFrameAngle::ANGLE_0)
    return paint(bitmap, point, mergeAlpha, disposeIfNotEqual);
  if (!point) {
    point1.setTo(0, 0);
    point = &point1;
  }
  bitmap = checkInputBitmap(bitmap, point, rotation, mergeAlpha, disposeIfNotEqual);
  if (!bitmap || type == FlxFrameType::EMPTY) return bitmap;
  prepareTransformedBlitMatrix(matrix, rotation, fx != flipX, fy != flipY);
  // The target position is added last; earlier, the turn and the flips would have moved it too.
  matrix.translate(point->x, point->y);
  drawParentInto(*bitmap, matrix);
  return bitmap;
}

// Prepares an existing frame to receive a cut or a copy of source. It must be a different frame,
// because its own rectangle is let go here before the caller reads the source's.
void FlxFrame::takeParentOf(FlxFrame& source) {
  parent = source.parent;
  angle = source.angle;
  if (frame_) {
    Ref<FlxRect> old = frame_;
    frame_ = nullptr;
    old->put();
  }
  // A destroyed frame given as the result is brought back to life.
  if (!sourceSize) sourceSize = FlxPoint::get(0, 0);
  if (!offset) offset = FlxPoint::get(0, 0);
  destroyed_ = false;
}

// Intersects r with the stored part, seen upright, and writes what remains into result. r arrives
// in the caller's space and is shifted in place, then shifted back, so it leaves unchanged.
// Returns false when nothing overlaps, leaving result EMPTY with a zero rectangle.
bool FlxFrame::cutInto(FlxRect& r, double shiftX, double shiftY, FlxFrame& result, double offsetX, double offsetY) {
  const bool turned = angle != FlxFrameAngle::ANGLE_0;
  const double fw = frame_ ? frame_->width : 0, fh = frame_ ? frame_->height : 0;
  // A quarter turn exchanges the sides: a stored 30x10 frame is clipped as 10x30.
  Ref<FlxRect> clip = FlxRect::get(0, 0, turned ? fh : fw, turned ? fw : fh);
  r.offset(-shiftX, -shiftY);
  Ref<FlxRect> inter = clip->intersection(Ref<FlxRect>(&r));
  clip->put();
  r.offset(shiftX, shiftY);
  const bool empty = inter->width == 0 || inter->height == 0;
  if (empty) {
    result.type = FlxFrameType::EMPTY;
    result.set_frame(FlxRect::get(0, 0, 0, 0));
    result.offset->set(0, 0);
  } else {
    result.type = FlxFrameType::REGULAR;
    result.offset->set(inter->x + offsetX, inter->y + offsetY);
    double x1 = inter->x, y1 = inter->y, x2 = inter->x + inter->width, y2 = inter->y + inter->height;
    // Takes a point of the upright picture back to the stored pixels, undoing the turn made in
    // prepareBlitMatrix.
    auto back = [&](double& px, double& py) {
      const double ox = px, oy = py;
      if (angle == FlxFrameAngle::ANGLE_NEG_90) {
        px = fw - oy;
        py = ox;
      } else if (angle == FlxFrameAngle::ANGLE_90) {
        px = oy;
        py = fh - ox;
      }
    };
    back(x1, y1);
    back(x2, y2);
    // The corners may have changed order, so they are sorted again. Cutting (0, 0, 10, 15) from a
    // frame stored at (100, 50, 30, 10) with ANGLE_90 maps the corners to (0, 10) and (15, 0),
    // which gives (100, 50, 15, 10). frame_ is present here, since without it the clip is 0x0 and
    // the part above is empty.
    result.set_frame(FlxRect::get(std::min(x1, x2) + frame_->x, std::min(y1, y2) + frame_->y, std::fabs(x2 - x1),
                                  std::fabs(y2 - y1)));
    result.cacheFrameMatrix();
  }
  inter->put();
  return !empty;
}

// Hides what lies outside r but keeps the source size and name, so the visible part stays where it
// was.
Ref<FlxFrame> FlxFrame::clipTo(const Ref<FlxRect>& r, Ref<FlxFrame> result) {
  if (!result) result = make<FlxFrame>(parent, angle);
  else result->takeParentOf(*this);
  result->sourceSize->set(sourceSize ? sourceSize->get_x() : 0, sourceSize ? sourceSize->get_y() : 0);
  result->name = name;
  if (type == FlxFrameType::EMPTY || !r || destroyed_) {
    result->type = FlxFrameType::EMPTY;
    result->offset->set(0, 0);
    return result;
  }
  // The offset moves the rectangle into the stored pixels' space; the same
  // offset is added back to the part found.
  const double ox = offset->get_x(), oy = offset->get_y();
  // With an offset of (5, 5) and a stored 20x20 frame, r = (0, 0, 10, 10) shifts to (-5, -5, 10,
  // 10). The overlap is (0, 0, 5, 5), and adding the offset back puts it at (5, 5).
  cutInto(*r, ox, oy, *result, ox, oy);
  return result;
}

// Unlike clipTo, makes r the whole new picture: its size becomes the source size and its corner
// the new origin. The name is not carried over.
Ref<FlxFrame> FlxFrame::subFrameTo(const Ref<FlxRect>& r, Ref<FlxFrame> result) {
  if (!result) result = make<FlxFrame>(parent, angle);
  else result->takeParentOf(*this);
  result->sourceSize->set(r ? r->width : 0, r ? r->height : 0);
  if (type == FlxFrameType::EMPTY || !r || destroyed_) {
    result->type = FlxFrameType::EMPTY;
    result->offset->set(0, 0);
    return result;
  }
  // A negative offset clips as if it were 0, but still moves the result.
  const double ox = std::max(offset->get_x(), 0.0), oy = std::max(offset->get_y(), 0.0);
  cutInto(*r, ox, oy, *result, 0, 0);
  if (result->type == FlxFrameType::REGULAR) {
    // The part found sits at its place inside R: (I.x − R.x + offset.x, ...), I in the shifted space.
    result->offset->set(result->offset->get_x() - r->x + offset->get_x(), result->offset->get_y() - r->y + offset->get_y());
    // cutInto stored matrices for its interim offset, so they have to be built again after the
    // correction above.
    result->cacheFrameMatrix();
  }
  return result;
}

Ref<FlxFrame> FlxFrame::setBorderTo(const Ref<FlxPoint>& border, Ref<FlxFrame> result) {
  const double bx = border ? border->get_x() : 0, by = border ? border->get_y() : 0;
  const double sw = sourceSize ? sourceSize->get_x() : 0, sh = sourceSize ? sourceSize->get_y() : 0;
  // The border comes off both sides of each axis: a 32x32 picture with border (2, 3) leaves (2, 3,
  // 28, 26).
  Ref<FlxRect> inner = FlxRect::get(bx, by, sw - 2 * bx, sh - 2 * by);
  result = subFrameTo(inner, result);
  result->name = name;
  inner->put();
  return result;
}

Ref<FlxFrame> FlxFrame::copyTo(Ref<FlxFrame> result) {
  if (!result) result = make<FlxFrame>(parent, angle);
  else result->takeParentOf(*this);
  result->offset->set(offset ? offset->get_x() : 0, offset ? offset->get_y() : 0);
  result->flipX = flipX;
  result->flipY = flipY;
  result->sourceSize->set(sourceSize ? sourceSize->get_x() : 0, sourceSize ? sourceSize->get_y() : 0);
  // Points and rectangle are copied, not shared, so changing or destroying one frame leaves the
  // other whole. Only the parent graphic is common to both.
  result->set_frame(frame_ ? FlxRect::get(frame_->x, frame_->y, frame_->width, frame_->height) : nullptr);
  result->type = destroyed_ ? FlxFrameType::EMPTY : type;
  result->name = name;
  // Comes last because the matrices are rebuilt from the angle, offset and rectangle set above.
  result->cacheFrameMatrix();
  return result;
}

// Returns the pooled points and rectangles and leaves sourceSize and offset null, which is why
// other methods test them or destroyed_ first. takeParentOf can make the frame usable again.
void FlxFrame::destroy() {
  name.reset();
  parent = nullptr;
  sourceSize = FlxDestroyUtil::put(sourceSize);
  offset = FlxDestroyUtil::put(offset);
  // set_frame drops the reference without returning the rectangle to its pool, so it is held here
  // and put back afterwards.
  Ref<FlxRect> oldFrame = frame_;
  set_frame(nullptr);
  FlxDestroyUtil::put(oldFrame);
  uv = FlxDestroyUtil::put(uv);
  // With the flag off, prepareMatrix builds a matrix from the empty state instead of loading the
  // zeroed one below.
  hasTileMatrix = false;
  blitMatrix = {};
  tileMatrix = {};
  // Nothing is left to draw: drawing code skips empty frames.
  type = FlxFrameType::EMPTY;
  destroyed_ = true;
}

std::string FlxFrame::toString() const {
  return "(name: " + (name ? *name : std::string("null")) + ")";
}

int32_t FlxFrame::sortByName(const FlxFrame& f1, const FlxFrame& f2, int32_t prefixLength, int32_t postfixLength) {
  const int64_t d = frameNameNumber(f1, prefixLength, postfixLength) - frameNameNumber(f2, prefixLength, postfixLength);
  // Clamping keeps the sign of a large difference. Plain truncation would turn 2^40 into 0 and
  // make the two frames look equal.
  return static_cast<int32_t>(std::clamp<int64_t>(d, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Orders by the number in the name, so 2 comes before 10. The sort is stable, so frames with equal
// numbers, including those without one, keep their order.
void FlxFrame::sort(std::vector<Ref<FlxFrame>>& frames, int32_t prefixLength, int32_t postfixLength) {
  std::stable_sort(frames.begin(), frames.end(), [&](const Ref<FlxFrame>& a, const Ref<FlxFrame>& b) {
    // Two absent entries compare as equal, which the sort needs for a consistent order.
    if (!a || !b) return !b && a;  // absent entries go last
    return sortByName(*a, *b, prefixLength, postfixLength) < 0;
  });
}

BT_REFLECT(FlxFrame, "engine.graphics.frames.FlxFrame") {
  c.scriptable();
  c.field("name", &FlxFrame::name);
  // Assigning through set_frame keeps uv in step with the rectangle. The stored matrices are not
  // refreshed, so a script calls cacheFrameMatrix itself.
  c.property("frame", &FlxFrame::get_frame, &FlxFrame::set_frame, &FlxFrame::frame_);
  c.field("uv", &FlxFrame::uv);
  c.field("parent", &FlxFrame::parent);
  c.property(
      "angle", [](FlxFrame& f) { return static_cast<int32_t>(f.angle); },
      [](FlxFrame& f, int32_t v) {
        using A = FlxFrameAngle;
        // Changes only the angle; the cached matrices keep the old turn until cacheFrameMatrix
        // runs.
        f.angle = enumFromCode(v, {A::ANGLE_0, A::ANGLE_90, A::ANGLE_NEG_90}, "FlxFrame.angle", "FlxFrameAngle");
      });
  c.field("flipX", &FlxFrame::flipX);
  c.field("flipY", &FlxFrame::flipY);
  c.field("sourceSize", &FlxFrame::sourceSize);
  c.field("offset", &FlxFrame::offset);
  c.property(
      "type", [](FlxFrame& f) { return static_cast<int32_t>(f.type); },
      [](FlxFrame& f, int32_t v) {
        f.type = enumFromCode(v, {FlxFrameType::REGULAR, FlxFrameType::EMPTY}, "FlxFrame.type", "FlxFrameType");
      });
  c.method("cacheFrameMatrix", &FlxFrame::cacheFrameMatrix);
  // Both arguments may be left out: without a rectangle the result is an EMPTY frame, and without
  // a result frame a new one is made.
  c.method("clipTo", [](FlxFrame& f, Args a) -> Dynamic {
    Ref<FlxRect> r;
    Ref<FlxFrame> result;
    if (a.size() > 0) fromDynamic(a[0], r);
    if (a.size() > 1) fromDynamic(a[1], result);
    return toDynamic(f.clipTo(r, result));
  });
  c.method("subFrameTo", [](FlxFrame& f, Args a) -> Dynamic {
    Ref<FlxRect> r;
    Ref<FlxFrame> result;
    if (a.size() > 0) fromDynamic(a[0], r);
    if (a.size() > 1) fromDynamic(a[1], result);
    return toDynamic(f.subFrameTo(r, result));
  });
  c.method("copyTo", [](FlxFrame& f, Args a) -> Dynamic {
    Ref<FlxFrame> result;
    if (!a.empty()) fromDynamic(a[0], result);
    return toDynamic(f.copyTo(result));
  });
  c.method("destroy", &FlxFrame::destroy);
  c.method("toString", &FlxFrame::toString);
}

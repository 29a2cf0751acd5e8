/*
 * Implements the pool handling, rounding, hit tests, set operations and rotated bounds of a
 * rectangle stored as a corner plus a size. Rectangles come out of one shared static pool and go
 * back through `put`; two flags on the instance record whether it is in the pool and whether it is
 * to go back after one use. Methods that take a rectangle or point call `putWeak` on it once they
 * are done with it, so a caller must not keep using a weak argument. The block at the end exposes
 * the operations to scripts by name.
 */
#include "engine/math/FlxRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FlxMath.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

Ref<FlxPool<FlxRect>> FlxRect::_pool;

namespace {
// Passes the value through a 32-bit integer and back, so the rounding methods store whole numbers
// in double fields.
inline double whole(double v) { return static_cast<double>(toInt32(v)); }
}  // namespace

void FlxRect::initClass() {
  _pool = make<FlxPool<FlxRect>>([] { return make<FlxRect>(); });
}

FlxPool<FlxRect>* FlxRect::get_pool() {
  // Created on first use, so `get` works before `initClass` has run, and again after a script has
  // set `_pool` to null.
  if (!_pool) initClass();
  return _pool.get();
}

Ref<FlxRect> FlxRect::get(double x, double y, double width, double height) {
  Ref<FlxRect> rect = get_pool()->get();
  rect->set(x, y, width, height);
  // Only `_inPool` is cleared here; `_weak` is already false because `put` resets it on the way
  // in.
  rect->_inPool = false;
  return rect;
}

Ref<FlxRect> FlxRect::weak(double x, double y, double width, double height) {
  Ref<FlxRect> rect = get(x, y, width, height);
  rect->_weak = true;
  return rect;
}

void FlxRect::put() {
  // A second `put` does nothing; otherwise the pool could hold the same instance twice and hand it
  // to two owners.
  if (_inPool) return;
  _inPool = true;
  _weak = false;
  get_pool()->putUnsafe(Ref<FlxRect>(this));
}

FlxRect* FlxRect::copyFrom(const Ref<FlxRect>& rect) {
  set(rect->x, rect->y, rect->width, rect->height);
  // Given back only after the copy: once in the pool, the next `get` may overwrite its fields.
  rect->putWeak();
  return this;
}

Ref<FlxRect> FlxRect::copyTo(const Ref<FlxRect>& rect) {
  rect->set(x, y, width, height);
  rect->putWeak();
  return rect;
}

// Position and size are rounded separately, so the right edge is not the floor of the old one: x
// 0.6 and width 1.6 become 0 and 1, moving the edge from 2.2 to 1.
FlxRect* FlxRect::floor() {
  return set(whole(std::floor(x)), whole(std::floor(y)), whole(std::floor(width)), whole(std::floor(height)));
}

FlxRect* FlxRect::ceil() {
  return set(whole(std::ceil(x)), whole(std::ceil(y)), whole(std::ceil(width)), whole(std::ceil(height)));
}

// Halves go up, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
FlxRect* FlxRect::round() {
  return set(whole(std::floor(x + 0.5)), whole(std::floor(y + 0.5)), whole(std::floor(width + 0.5)),
             whole(std::floor(height + 0.5)));
}

bool FlxRect::overlaps(const Ref<FlxRect>& rect) {
  // Strict comparisons: rectangles that only share an edge do not overlap. With x 0 and width 10,
  // one starting at x 10 fails 10 < 10.
  bool result = rect->x + rect->width > x && rect->x < x + width && rect->y + rect->height > y &&
                rect->y < y + height;
  rect->putWeak();
  return result;
}

bool FlxRect::containsPoint(const Ref<FlxPoint>& point) {
  bool result = FlxMath::pointInCoordinates(point->get_x(), point->get_y(), x, y, width, height);
  point->putWeak();
  return result;
}

bool FlxRect::equals(const Ref<FlxRect>& rect) {
  bool result = FlxMath::equal(x, rect->x) && FlxMath::equal(y, rect->y) && FlxMath::equal(width, rect->width) &&
                FlxMath::equal(height, rect->height);
  rect->putWeak();
  return result;
}

// The result also covers any gap between the two: (0, 0, 10, 10) with (20, 5, 5, 5) gives (0, 0,
// 25, 10). A zero-sized rectangle still counts by its position.
FlxRect* FlxRect::unionRect(const Ref<FlxRect>& rect) {
  double minX = std::min(x, rect->x);
  double minY = std::min(y, rect->y);
  double maxX = std::max(get_right(), rect->get_right());
  double maxY = std::max(get_bottom(), rect->get_bottom());
  rect->putWeak();
  // The size is taken from the far edges saved above, since `set` overwrites the fields that
  // `get_right` and `get_bottom` read.
  return set(minX, minY, maxX - minX, maxY - minY);
}

// Grows just enough to reach the point: (0, 0, 10, 10) with (15, -5) becomes (0, -5, 15, 15).
FlxRect* FlxRect::unionWithPoint(const Ref<FlxPoint>& point) {
  double minX = std::min(x, point->get_x());
  double minY = std::min(y, point->get_y());
  double maxX = std::max(get_right(), point->get_x());
  double maxY = std::max(get_bottom(), point->get_y());
  point->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

// Replaces the old bounds entirely. The points may be any two opposite corners: (8, 2) and (3, 7)
// give (3, 2, 5, 5), so the size is not negative.
FlxRect* FlxRect::fromTwoPoints(const Ref<FlxPoint>& point1, const Ref<FlxPoint>& point2) {
  double minX = std::min(point1->get_x(), point2->get_x());
  double minY = std::min(point1->get_y(), point2->get_y());
  double maxX = std::max(point1->get_x(), point2->get_x());
  double maxY = std::max(point1->get_y(), point2->get_y());
  point1->putWeak();
  point2->putWeak();
  return set(minX, minY, maxX - minX, maxY - minY);
}

Ref<FlxRect> FlxRect::intersection(const Ref<FlxRect>& rect, const Ref<FlxRect>& result) {
  Ref<FlxRect> out = result ? result : get(0, 0, 0, 0);
  // The overlap runs from the larger left edge to the smaller right edge. All four bounds are
  // locals before `out` is written, so `result` may be this rectangle or `rect`.
  double x0 = x < rect->x ? rect->x : x;
  double x1 = get_right() > rect->get_right() ? rect->get_right() : get_right();
  if (x0 >= x1) {
    rect->putWeak();
    return out;
  }
  double y0 = y < rect->y ? rect->y : y;
  double y1 = get_bottom() > rect->get_bottom() ? rect->get_bottom() : get_bottom();
  if (y0 >= y1) {
    rect->putWeak();
    return out;
  }
  rect->putWeak();
  out->set(x0, y0, x1 - x0, y1 - y0);
  return out;
}

Ref<FlxRect> FlxRect::getRotatedBounds(double degrees, const Ref<FlxPoint>& origin, const Ref<FlxRect>& newRect) {
  Ref<FlxPoint> pivot = origin ? origin : FlxPoint::weak(0, 0);
  Ref<FlxRect> out = newRect ? newRect : get(0, 0, 0, 0);
  // Brings the angle into one turn, keeping its sign: 450 becomes 90, and -90 stays -90 until 360
  // is added below to make 270.
  double d = std::fmod(degrees, 360.0);
  // Whole turns copy the bounds exactly, without rounding errors from sine and cosine.
  if (d == 0) {
    pivot->putWeak();
    out->set(x, y, width, height);
    return out;
  }
  if (d < 0) d += 360;
  const double radians = d * M_PI / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  const double ox = pivot->get_x(), oy = pivot->get_y();
  // Edges relative to the pivot, because the rotation below turns about (0, 0) and adds the pivot
  // back afterwards.
  const double left = -ox, top = -oy, right = width - ox, bottom = height - oy;
  // Copied before anything is written, since `out` may be this rectangle.
  const double w = width, h = height, px = x, py = y;
  double nx, ny;
  // Each quarter turn has its own leftmost and topmost corner, so only those two are rotated. A 10
  // by 4 rectangle at (0, 0), turned 90 degrees about its corner, takes the second branch: the
  // bottom-right corner gives x -4, the bottom-left gives y 0, and the size becomes 4 by 10.
  if (d < 90) {
    nx = px + ox + c * left - s * bottom;
    ny = py + oy + s * left + c * top;
  } else if (d < 180) {
    nx = px + ox + c * right - s * bottom;
    ny = py + oy + s * left + c * bottom;
  } else if (d < 270) {
    nx = px + ox + c * right - s * top;
    ny = py + oy + s * right + c * bottom;
  } else {
    nx = px + ox + c * left - s * top;
    ny = py + oy + s * right + c * top;
  }
  out->x = nx;
  out->y = ny;
  out->width = std::fabs(s * h) + std::fabs(c * w);
  out->height = std::fabs(c * h) + std::fabs(s * w);
  pivot->putWeak();
  return out;
}

std::string FlxRect::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                        LabelValuePair::weak("w", width), LabelValuePair::weak("h", height)});
}

BT_REFLECT(FlxRect, "engine.math.FlxRect") {
  c.scriptable();
  c.ctor<double, double, double, double>();
  c.implements<IFlxPooled>();
  c.field("x", &FlxRect::x);
  c.field("y", &FlxRect::y);
  c.field("width", &FlxRect::width);
  c.field("height", &FlxRect::height);
  c.field("_weak", &FlxRect::_weak).scriptWritable();
  c.field("_inPool", &FlxRect::_inPool).scriptWritable();
  c.property("left", &FlxRect::get_left, &FlxRect::set_left);
  c.property("right", &FlxRect::get_right, &FlxRect::set_right);
  c.property("top", &FlxRect::get_top, &FlxRect::set_top);
  c.property("bottom", &FlxRect::get_bottom, &FlxRect::set_bottom);
  c.property("isEmpty", &FlxRect::get_isEmpty);
  // Read-only, and creates the pool if needed, while `_pool` below shows the field as it is.
  c.staticProperty("pool", +[]() -> Dynamic { return Dynamic(static_cast<Object*>(FlxRect::get_pool())); });
  c.staticProperty("_pool", +[]() -> Dynamic { return Dynamic(FlxRect::_pool); },
                   +[](const Dynamic& v) {
                     auto* p = v.objectAs<FlxPool<FlxRect>>();
                     // Null is accepted and clears the pool; any other value that is not a
                     // rectangle pool raises an error before the field changes.
                     if (!v.isNull() && !p) throw Error("FlxRect._pool: a rectangle pool is expected");
                     FlxRect::_pool = Ref<FlxPool<FlxRect>>(p);
                   }).scriptWritable();
  c.staticMethod("get", &FlxRect::get);
  c.staticMethod("weak", &FlxRect::weak);
  c.method("put", &FlxRect::put);
  c.method("putWeak", &FlxRect::putWeak);
  c.method("set", &FlxRect::set);
  c.method("setPosition", &FlxRect::setPosition);
  c.method("setSize", &FlxRect::setSize);
  c.method("offset", &FlxRect::offset);
  c.method("copyFrom", &FlxRect::copyFrom);
  c.method("copyTo", &FlxRect::copyTo);
  c.method("floor", &FlxRect::floor);
  c.method("ceil", &FlxRect::ceil);
  c.method("round", &FlxRect::round);
  c.method("overlaps", &FlxRect::overlaps);
  c.method("containsPoint", &FlxRect::containsPoint);
  c.method("equals", &FlxRect::equals);
  // Registered under the name `union`, which is a C++ keyword and so cannot name the method
  // itself.
  c.method("union", &FlxRect::unionRect);
  c.method("unionWithPoint", &FlxRect::unionWithPoint);
  c.method("fromTwoPoints", &FlxRect::fromTwoPoints);
  c.method("intersection", &FlxRect::intersection);
  c.method("getRotatedBounds", &FlxRect::getRotatedBounds);
  c.method("destroy", &FlxRect::destroy);
  c.method("toString", &FlxRect::toString);
}

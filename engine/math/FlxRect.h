#pragma once
// The engine's axis-aligned rectangle: top-left corner (x, y) in y-down
// coordinates and a size that may be zero or negative, with edges, tests,
// set operations, rounding and rotated bounds. Pooled like points: taken
// with `get`/`weak`, given back with `put`; a weak rectangle goes back after
// its first use as an argument. Operations change this rectangle and return
// it unless they say otherwise.

#include <cstdint>
#include <string>

#include "engine/util/FlxPool.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;

class FlxRect : public Object, public IFlxPooled {
  BT_CLASS(FlxRect, Object)

 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool _weak = false;
  bool _inPool = false;

  static Ref<FlxPool<FlxRect>> _pool;
  static void initClass();
  static FlxPool<FlxRect>* get_pool();

  explicit FlxRect(double x = 0, double y = 0, double width = 0, double height = 0)
      : x(x), y(y), width(width), height(height) {}

  // Pool access.
  static Ref<FlxRect> get(double x = 0, double y = 0, double width = 0, double height = 0);
  static Ref<FlxRect> weak(double x = 0, double y = 0, double width = 0, double height = 0);
  void put() override;
  void putWeak() {
    if (_weak) put();
  }
  // Nothing for a rectangle (the quad tree overrides it).
  void destroy() override {}

  // Edges.
  double get_left() const { return x; }
  double set_left(double value) {
    width -= value - x;
    x = value;
    return value;
  }
  double get_right() const { return x + width; }
  double set_right(double value) {
    width = value - x;
    return value;
  }
  double get_top() const { return y; }
  double set_top(double value) {
    height -= value - y;
    y = value;
    return value;
  }
  double get_bottom() const { return y + height; }
  double set_bottom(double value) {
    height = value - y;
    return value;
  }
  bool get_isEmpty() const { return width == 0 || height == 0; }

  // Setting and copying.
  FlxRect* set(double x = 0, double y = 0, double width = 0, double height = 0) {
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
    return this;
  }
  FlxRect* setPosition(double x = 0, double y = 0) {
    this->x = x;
    this->y = y;
    return this;
  }
  FlxRect* setSize(double width = 0, double height = 0) {
    this->width = width;
    this->height = height;
    return this;
  }
  FlxRect* offset(double dx = 0, double dy = 0) {
    x += dx;
    y += dy;
    return this;
  }
  FlxRect* copyFrom(const Ref<FlxRect>& rect);
  Ref<FlxRect> copyTo(const Ref<FlxRect>& rect);
  FlxRect* copyFromFlash(const platform::Rectangle& rect) {
    return set(rect.x, rect.y, rect.width, rect.height);
  }
  platform::Rectangle& copyToFlash(platform::Rectangle& rect) const {
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    return rect;
  }
  platform::Rectangle copyToFlash() const { return platform::Rectangle(x, y, width, height); }
  FlxRect* floor();
  FlxRect* ceil();
  FlxRect* round();

  // Tests; a weak argument is given back.
  bool overlaps(const Ref<FlxRect>& rect);
  bool containsPoint(const Ref<FlxPoint>& point);
  bool equals(const Ref<FlxRect>& rect);

  // Combining. (`union` by name.)
  FlxRect* unionRect(const Ref<FlxRect>& rect);
  FlxRect* unionWithPoint(const Ref<FlxPoint>& point);
  FlxRect* fromTwoPoints(const Ref<FlxPoint>& point1, const Ref<FlxPoint>& point2);
  Ref<FlxRect> intersection(const Ref<FlxRect>& rect, const Ref<FlxRect>& result = nullptr);
  // Bounding box of this rectangle rotated by `degrees` about `origin`
  // (relative to the top-left corner); `newRect` may be this rectangle.
  Ref<FlxRect> getRotatedBounds(double degrees, const Ref<FlxPoint>& origin = nullptr,
                                const Ref<FlxRect>& newRect = nullptr);

  // "(x: 0 | y: 0 | w: 10 | h: 10)".
  std::string toString() const override;
};

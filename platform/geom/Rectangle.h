#pragma once
// An axis-aligned rectangle (x, y, width, height) with double coordinates.
// A plain value. A rectangle whose width or height is not above 0 is empty.

#include "platform/geom/Point.h"

namespace platform {

class Rectangle {
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  constexpr Rectangle() = default;
  constexpr Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  // Moving an edge keeps the opposite edge where it is.
  void setLeft(double v) {
    width -= v - x;
    x = v;
  }
  void setTop(double v) {
    height -= v - y;
    y = v;
  }
  void setRight(double v) { width = v - x; }
  void setBottom(double v) { height = v - y; }
  Point topLeft() const { return {x, y}; }
  Point bottomRight() const { return {x + width, y + height}; }
  Point size() const { return {width, height}; }

  void setTo(double x_, double y_, double w, double h) {
    x = x_;
    y = y_;
    width = w;
    height = h;
  }
  void copyFrom(const Rectangle& o) { *this = o; }
  Rectangle clone() const { return *this; }
  bool equals(const Rectangle& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool operator==(const Rectangle& o) const { return equals(o); }

  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  void setEmpty() { x = y = width = height = 0; }

  // Left and top edges inside, right and bottom edges outside.
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
  // True when `r` lies wholly inside (an empty `r` is never contained).
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const;
  // The overlap, or an empty (0, 0, 0, 0) rectangle when there is none.
  Rectangle intersection(const Rectangle& r) const;
  // The smallest rectangle holding both; an empty side is ignored.
  Rectangle union_(const Rectangle& r) const;

  void inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
  }
  void inflatePoint(const Point& p) { inflate(p.x, p.y); }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  void offsetPoint(const Point& p) { offset(p.x, p.y); }
};

}  // namespace platform

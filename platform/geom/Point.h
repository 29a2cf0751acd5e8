#pragma once
// A two-dimensional point or vector with double coordinates. A plain value:
// copy it freely; callers that need "no point" pass a null pointer.

namespace platform {

class Point {
 public:
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr Point(double x_, double y_) : x(x_), y(y_) {}

  // Distance from (0, 0).
  double length() const;

  void setTo(double x_, double y_) {
    x = x_;
    y = y_;
  }
  void copyFrom(const Point& o) { *this = o; }
  Point clone() const { return *this; }
  bool equals(const Point& o) const { return x == o.x && y == o.y; }
  bool operator==(const Point& o) const { return equals(o); }

  Point add(const Point& o) const { return {x + o.x, y + o.y}; }
  Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  // Scales the vector to the given length; a zero vector stays zero.
  void normalize(double thickness);

  static double distance(const Point& a, const Point& b);
  // The point at fraction f of the way from b to a (f = 1 gives a, 0 gives b).
  static Point interpolate(const Point& a, const Point& b, double f);
  // The point at the given length and angle (radians) from (0, 0).
  static Point polar(double len, double angle);
};

}  // namespace platform

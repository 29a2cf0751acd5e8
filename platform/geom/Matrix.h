#pragma once
// A 2-D affine transform
//   | a  c  tx |
//   | b  d  ty |
// mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty). Every operation that
// combines (translate, scale, rotate, concat) applies its transform after
// the existing one. A plain value; identity by default.

#include "platform/geom/Point.h"

namespace platform {

class Matrix {
 public:
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Matrix() = default;
  constexpr Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  void identity() { *this = Matrix(); }
  void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    tx = tx_;
    ty = ty_;
  }
  void copyFrom(const Matrix& m) { *this = m; }
  Matrix clone() const { return *this; }
  bool equals(const Matrix& m) const {
    return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
  }
  bool operator==(const Matrix& m) const { return equals(m); }

  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  // In line: every sprite's draw scales its matrix.
  void scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
  }
  // Rotation by an angle in radians (positive turns x towards y).
  void rotate(double angle);
  // Rotation by a precomputed cosine and sine.
  void rotateWithTrig(double cosA, double sinA);
  // this = this followed by m.
  void concat(const Matrix& m);

  // True when the determinant is not 0 (and not NaN).
  bool isInvertible() const;
  // Replaces the matrix by its inverse. A singular matrix has no inverse:
  // it becomes (0, 0, 0, 0, -tx, -ty), so it maps everything to one point
  // instead of producing infinities; returns false in that case.
  bool invert();

  // identity, rotate(rotation), scale(sx, sy), translate(tx, ty).
  void createBox(double sx, double sy, double rotation = 0, double tx_ = 0, double ty_ = 0);
  // The transform that maps the gradient square -819.2..819.2 onto the box
  // (tx, ty, width, height), rotated about the box centre.
  void createGradientBox(double width, double height, double rotation = 0, double tx_ = 0,
                         double ty_ = 0);

  Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The same without the translation.
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  double transformX(double px, double py) const { return a * px + c * py + tx; }
  double transformY(double px, double py) const { return b * px + d * py + ty; }
};

}  // namespace platform

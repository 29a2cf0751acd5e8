/*
 * Rotates, concatenates and inverts the affine matrix and sets up box transforms. Operations that
 * mix fields compute the results in locals and store them together with setTo, since later
 * formulas still need the old values.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

namespace platform {

void Matrix::rotate(double angle) { rotateWithTrig(std::cos(angle), std::sin(angle)); }

void Matrix::rotateWithTrig(double k, double s) {
  double a1 = a * k - b * s;
  double b1 = a * s + b * k;
  double c1 = c * k - d * s;
  double d1 = c * s + d * k;
  double tx1 = tx * k - ty * s;
  double ty1 = tx * s + ty * k;
  setTo(a1, b1, c1, d1, tx1, ty1);
}

void Matrix::concat(const Matrix& m) {
  double a1 = a * m.a + b * m.c;
  double b1 = a * m.b + b * m.d;
  double c1 = c * m.a + d * m.c;
  double d1 = c * m.b + d * m.d;
  double tx1 = tx * m.a + ty * m.c + m.tx;
  double ty1 = tx * m.b + ty * m.d + m.ty;
  setTo(a1, b1, c1, d1, tx1, ty1);
}

bool Matrix::isInvertible() const {
  double det = a * d - b * c;
  return det != 0 && !std::isnan(det);
}

bool Matrix::invert() {
  double det = a * d - b * c;
  if (det == 0 || std::isnan(det)) {
    setTo(0, 0, 0, 0, -tx, -ty);
    return false;
  }
  double a1 = d / det;
  double b1 = -b / det;
  double c1 = -c / det;
  double d1 = a / det;
  // The new translation is the old one sent through the inverted 2×2 part and negated: scale 2
  // with tx 10 gives a1 = 0.5 and tx1 = -5, so 10 maps back to 0.
  double tx1 = -(a1 * tx + c1 * ty);
  double ty1 = -(b1 * tx + d1 * ty);
  setTo(a1, b1, c1, d1, tx1, ty1);
  return true;
}

void Matrix::createBox(double sx, double sy, double rotation, double tx_, double ty_) {
  identity();
  rotate(rotation);
  scale(sx, sy);
  translate(tx_, ty_);
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx_, double ty_) {
  // 1638.4 is the side of the gradient square. Unrotated and with width 200, its edge at -819.2
  // scales to -100, and the half-width shift puts it at tx_.
  createBox(width / 1638.4, height / 1638.4, rotation, tx_ + width / 2, ty_ + height / 2);
}

}  // namespace platform

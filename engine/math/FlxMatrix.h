#pragma once
// The drawing transform: the platform matrix plus rotation by a known cosine
// and sine, exact quarter and half turns, and single-coordinate transforms.
// Rotations are appended after the existing transform; positive angles turn
// towards +y (clockwise on screen).

#include "platform/geom/Matrix.h"

class FlxMatrix : public platform::Matrix {
 public:
  FlxMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0) {
    setTo(a, b, c, d, tx, ty);
  }

  FlxMatrix& rotateWithTrig(double cos, double sin) {
    const double a1 = a * cos - b * sin, b1 = a * sin + b * cos;
    const double c1 = c * cos - d * sin, d1 = c * sin + d * cos;
    const double tx1 = tx * cos - ty * sin, ty1 = tx * sin + ty * cos;
    setTo(a1, b1, c1, d1, tx1, ty1);
    return *this;
  }
  FlxMatrix& rotateBy180() {
    setTo(-a, -b, -c, -d, -tx, -ty);
    return *this;
  }
  FlxMatrix& rotateByPositive90() {
    setTo(-b, a, -d, c, -ty, tx);
    return *this;
  }
  FlxMatrix& rotateByNegative90() {
    setTo(b, -a, d, -c, ty, -tx);
    return *this;
  }
  double transformX(double px, double py) const { return px * a + py * c + tx; }
  double transformY(double px, double py) const { return px * b + py * d + ty; }
};

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// A matrix as a shared object, the form reachable by name
// ("engine.math.FlxMatrix"): the draw path keeps `FlxMatrix` as a plain
// value inside sprites, cameras and frames, and scripts work on this box.
// Names other than the engine's own operations reach the platform matrix's.
class FlxMatrixObject : public Object {
  BT_CLASS(FlxMatrixObject, Object)

 public:
  FlxMatrixObject() = default;
  explicit FlxMatrixObject(const FlxMatrix& m) : matrix(m) {}

  FlxMatrix matrix;
};

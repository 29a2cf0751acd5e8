/*
 * Makes the boxed matrix reachable by name: the entries registered here unwrap a FlxMatrixObject
 * and forward to the FlxMatrix value inside it. The four engine rotations hand back the same box,
 * so calls can be chained on one object, while clone makes a second box. Entries that need another
 * matrix go through matrixArg, except equals, which does its own lookup.
 */
#include "engine/math/FlxMatrix.h"

#include "runtime/Reflect.h"

namespace {
using M = FlxMatrixObject;

// One matrix argument by name: another boxed matrix.
const FlxMatrix& matrixArg(Args a, size_t i, const char* op) {
  // A missing argument and one of another type both end as null here, so both raise the same error
  // naming the operation.
  FlxMatrixObject* m = i < a.size() ? a[i].objectAs<FlxMatrixObject>() : nullptr;
  if (!m) throw Error(std::string("FlxMatrix.") + op + ": a matrix is expected");
  return m->matrix;
}
}  // namespace

BT_REFLECT(FlxMatrixObject, "engine.math.FlxMatrix") {
  c.scriptable();
  // Arguments left out fall back to the identity matrix.
  c.factory(+[](double a, double b, double c, double d, double tx, double ty) {
    return make<FlxMatrixObject>(FlxMatrix(a, b, c, d, tx, ty));
  }, defaults(1.0, 0.0, 0.0, 1.0, 0.0, 0.0));
  c.property("a", [](M& m) { return m.matrix.a; }, [](M& m, double v) { m.matrix.a = v; });
  c.property("b", [](M& m) { return m.matrix.b; }, [](M& m, double v) { m.matrix.b = v; });
  c.property("c", [](M& m) { return m.matrix.c; }, [](M& m, double v) { m.matrix.c = v; });
  c.property("d", [](M& m) { return m.matrix.d; }, [](M& m, double v) { m.matrix.d = v; });
  c.property("tx", [](M& m) { return m.matrix.tx; }, [](M& m, double v) { m.matrix.tx = v; });
  c.property("ty", [](M& m) { return m.matrix.ty; }, [](M& m, double v) { m.matrix.ty = v; });

  // The engine's operations; rotations return the matrix itself.
  c.method("rotateWithTrig", +[](M& m, double cos, double sin) {
    // The cosine comes first here; FlxPoint::rotateWithTrig takes the sine first.
    m.matrix.rotateWithTrig(cos, sin);
    return &m;
  });
  c.method("rotateBy180", [](M& m, Args) -> Dynamic {
    m.matrix.rotateBy180();
    return Dynamic(&m);
  });
  c.method("rotateByPositive90", [](M& m, Args) -> Dynamic {
    // A quarter turn only swaps and negates, so it adds no rounding: translation (5, 2) becomes
    // (-2, 5).
    m.matrix.rotateByPositive90();
    return Dynamic(&m);
  });
  c.method("rotateByNegative90", [](M& m, Args) -> Dynamic {
    m.matrix.rotateByNegative90();
    return Dynamic(&m);
  });
  c.method("transformX", +[](M& m, double px, double py) { return m.matrix.transformX(px, py); });
  c.method("transformY", +[](M& m, double px, double py) { return m.matrix.transformY(px, py); });

  // The platform matrix's.
  c.method("identity", [](M& m, Args) { m.matrix.identity(); });
  c.method("setTo", +[](M& m, double a, double b, double c, double d, double tx, double ty) {
    m.matrix.setTo(a, b, c, d, tx, ty);
  });
  c.method("translate", +[](M& m, double dx, double dy) { m.matrix.translate(dx, dy); });
  c.method("scale", +[](M& m, double sx, double sy) { m.matrix.scale(sx, sy); });
  c.method("rotate", +[](M& m, double angle) { m.matrix.rotate(angle); });
  c.method("concat", [](M& m, Args a) { m.matrix.concat(matrixArg(a, 0, "concat")); });
  c.method("copyFrom", [](M& m, Args a) {
    const FlxMatrix& source = matrixArg(a, 0, "copyFrom");
    m.matrix.copyFrom(source);
  });
  // The value is copied into a new box, so later changes to either one do not show in the other.
  c.method("clone", [](M& m, Args) -> Dynamic { return Dynamic(make<FlxMatrixObject>(m.matrix)); });
  c.method("equals", [](M& m, Args a) -> Dynamic {
    // Unlike concat and copyFrom, a missing or non-matrix argument is not an error here: the
    // answer is false.
    FlxMatrixObject* o = a.empty() ? nullptr : a[0].objectAs<FlxMatrixObject>();
    return o != nullptr && m.matrix.equals(o->matrix);
  });
  c.method("invert", [](M& m, Args) { m.matrix.invert(); });
  c.method("createBox", +[](M& m, double sx, double sy, double rotation, double tx, double ty) {
    m.matrix.createBox(sx, sy, rotation, tx, ty);
  });
}

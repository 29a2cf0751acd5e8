/*
 * Vector mathematics on the coordinate pair held by the base class, with short operations inline
 * and the longer ones in FlxPoint.cpp. In-place operations mostly end in set, which performs two
 * separate writes, so new values are computed in full before it is called. Several products and
 * tests come in pairs: the Weak form only reads its argument, and the plain form calls it and then
 * putWeak. Callers that still need the argument use the Weak form.
 */
#pragma once
// The point type the engine names everywhere: vector arithmetic, rotation,
// angles, distances, products, normals, projections, line intersections and
// reflections over an `FlxBasePoint`.
//
// Coordinates are y-down screen coordinates; radians follow atan2(y, x), so
// positive angles turn clockwise on screen. Writes go through the virtual
// `set_x`/`set_y` (x first), so callback points see them. Every operation
// states which point arguments it gives back when weak; see FlxBasePoint.h.
// Operations that change this point return it; optional results that are
// absent are taken from the pool and belong to the caller.

#include <cmath>
#include <cstdint>

#include "engine/math/FlxBasePoint.h"

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"

// A declaration is enough because inRect takes only a reference to a Ref; FlxPoint.cpp includes
// the full type.
class FlxRect;

// P borrows the caller's Ref without taking a new reference. Arguments typed P are dereferenced
// unchecked, except the optional results, which may be null.
class FlxPoint : public FlxBasePoint {
  BT_CLASS(FlxPoint, FlxBasePoint)

 public:
  using P = const Ref<FlxPoint>&;

  // Bound on a single coordinate, as used by isZero: (5e-8, 0) counts as zero.
  static constexpr double EPSILON = 1e-7;
  // Bound on products of coordinates and on squared lengths, about 1e-14.
  static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

  // Scratch points of the composite operations (class initialisation).
  static Ref<FlxPoint> _point1;
  static Ref<FlxPoint> _point2;
  static Ref<FlxPoint> _point3;

  // A point outside the pool.
  explicit FlxPoint(double x = 0, double y = 0) { setBoth(x, y); }

 protected:
  // A point at (0, 0) that tells of its writes (see FlxBasePoint).
  explicit FlxPoint(Observed o) : FlxBasePoint(o) {}

 public:

  // Creating and setting.
  FlxPoint* set(double x = 0, double y = 0) {
    // Between the two writes a callback point holds the new x with the old y.
    set_x(x);
    set_y(y);
    return this;
  }
  FlxPoint* zero() {
    // Here y is written before x, the reverse of set, which matters to callback points.
    set_y(0);
    set_x(0);
    return this;
  }
  FlxPoint* copyFrom(P p) {
    // The values are copied out before p is handed back, since a pooled point may be given new
    // coordinates.
    double px = p->get_x(), py = p->get_y();
    p->putWeak();
    return set(px, py);
  }
  Ref<FlxPoint> copyTo(P p = nullptr);
  Ref<FlxPoint> clone(P p = nullptr) { return copyTo(p); }
  // Platform points are plain values, never given back.
  FlxPoint* copyFromFlash(const platform::Point& p) { return setBoth(p.x, p.y); }
  // Fills the caller's point and returns that same reference, so no platform point is created.
  platform::Point& copyToFlash(platform::Point& p) const {
    p.x = get_x();
    p.y = get_y();
    return p;
  }
  platform::Point copyToFlash() const { return platform::Point(get_x(), get_y()); }
  platform::Point& addToFlash(platform::Point& p) const {
    p.x += get_x();
    p.y += get_y();
    return p;
  }
  platform::Point& subtractFromFlash(platform::Point& p) const {
    p.x -= get_x();
    p.y -= get_y();
    return p;
  }

  // Arithmetic on this point.
  FlxPoint* add(double x = 0, double y = 0) { return set(this->get_x() + x, this->get_y() + y); }
  FlxPoint* addPoint(P p) {
    double px = p->get_x(), py = p->get_y();
    p->putWeak();
    return add(px, py);
  }
  FlxPoint* subtract(double x = 0, double y = 0) { return set(this->get_x() - x, this->get_y() - y); }
  FlxPoint* subtractPoint(P p) {
    double px = p->get_x(), py = p->get_y();
    p->putWeak();
    return subtract(px, py);
  }
  FlxPoint* scale(double kx) { return scale(kx, kx); }
  FlxPoint* scale(double kx, double ky) { return set(get_x() * kx, get_y() * ky); }
  FlxPoint* scalePoint(P p) {
    double px = p->get_x(), py = p->get_y();
    p->putWeak();
    return scale(px, py);
  }
  FlxPoint* negate() { return set(get_x() * -1, get_y() * -1); }
  FlxPoint* floor();
  FlxPoint* ceil();
  FlxPoint* round();
  FlxPoint* normalize() {
    // A point within EPSILON of zero is left as it is, because dividing by its length would give
    // huge or non-finite values.
    if (isZero()) return this;
    return scale(1 / get_length());
  }
  FlxPoint* truncate(double max);
  // Applies the same formulas as FlxMatrix::transformX and transformY, translation included, so it
  // suits positions rather than directions. Both results are needed before set, as ny still uses
  // the old x.
  FlxPoint* transform(const platform::Matrix& m) {
    const double nx = get_x() * m.a + get_y() * m.c + m.tx;
    const double ny = get_x() * m.b + get_y() * m.d + m.ty;
    return set(nx, ny);
  }

  // New points from this one.
  Ref<FlxPoint> addNew(P p);
  Ref<FlxPoint> subtractNew(P p);
  Ref<FlxPoint> scaleNew(double k) { return get(get_x() * k, get_y() * k); }
  Ref<FlxPoint> negateNew() { return get(-get_x(), -get_y()); }

  // Operators by name (a and b in this order; new points unless stated).
  static Ref<FlxPoint> plusOp(P a, P b);
  static Ref<FlxPoint> minusOp(P a, P b);
  static Ref<FlxPoint> scaleOp(P a, double k);
  static Ref<FlxPoint> divideOp(P a, double k);
  // The compound operators change a and return a itself, not a new point. Only b is handed back
  // when weak, by addPoint or subtractPoint.
  static Ref<FlxPoint> plusEqualOp(P a, P b) { return a->addPoint(b); }
  static Ref<FlxPoint> minusEqualOp(P a, P b) { return a->subtractPoint(b); }
  static Ref<FlxPoint> scaleEqualOp(P a, double k) { return a->scale(k); }
  static Ref<FlxPoint> plusFlashOp(P a, const platform::Point& b);
  static Ref<FlxPoint> minusFlashOp(P a, const platform::Point& b);
  static Ref<FlxPoint> minusFlashOp2(const platform::Point& a, P b);
  static Ref<FlxPoint> plusEqualFlashOp(P a, const platform::Point& b) { return a->add(b.x, b.y); }
  static Ref<FlxPoint> minusEqualFlashOp(P a, const platform::Point& b) { return a->subtract(b.x, b.y); }

  // Rotation.
  FlxPoint* rotateByRadians(double radians) {
    double s = std::sin(radians), c = std::cos(radians);
    return rotateWithTrig(s, c);
  }
  FlxPoint* rotateByDegrees(double degrees) { return rotateByRadians(degrees * M_PI / 180); }
  // The sine comes first, the reverse of FlxMatrix::rotateWithTrig; swapped arguments compile
  // without complaint. With sin 1 and cos 0, (1, 0) becomes (0, 1).
  FlxPoint* rotateWithTrig(double sin, double cos) {
    double nx = get_x() * cos - get_y() * sin;
    double ny = get_x() * sin + get_y() * cos;
    return set(nx, ny);
  }
  FlxPoint* pivotRadians(P pivot, double radians);
  FlxPoint* pivotDegrees(P pivot, double degrees) { return pivotRadians(pivot, degrees * M_PI / 180); }
  // Takes degrees, like pivotDegrees, and hands the pivot back when weak.
  FlxPoint* rotate(P pivot, double degrees) { return pivotDegrees(pivot, degrees); }
  // The old coordinates play no part. A negative length gives the point opposite to the angle.
  FlxPoint* setPolarRadians(double length, double radians) {
    return set(length * std::cos(radians), length * std::sin(radians));
  }
  FlxPoint* setPolarDegrees(double length, double degrees) {
    return setPolarRadians(length, degrees * M_PI / 180);
  }

  // Distances and angles.
  double distanceTo(P p) { return std::sqrt(distSquared(p)); }
  double dist(P p) { return distanceTo(p); }
  double distSquared(P p) {
    double dx = p->get_x() - get_x(), dy = p->get_y() - get_y();
    p->putWeak();
    return dx * dx + dy * dy;
  }
  // This and the next three angle queries leave a weak p alone, unlike distanceTo and
  // angleBetween, so the caller still has to release it.
  double radiansTo(P p) const { return std::atan2(p->get_y() - get_y(), p->get_x() - get_x()); }
  // Measures the direction from p to this point, half a turn away from radiansTo.
  double radiansFrom(P p) const { return std::atan2(get_y() - p->get_y(), get_x() - p->get_x()); }
  double degreesTo(P p) const { return radiansTo(p) * 180 / M_PI; }
  double degreesFrom(P p) const { return radiansFrom(p) * 180 / M_PI; }
  double angleBetween(P p);
  double radiansBetween(P v);
  double degreesBetween(P v) { return radiansBetween(v) * 180 / M_PI; }

  // Products and tests.
  double dot(P v) { return dotProduct(v); }
  double dotProduct(P v) {
    double r = dotProductWeak(v);
    v->putWeak();
    return r;
  }
  double dotProductWeak(P v) const { return get_x() * v->get_x() + get_y() * v->get_y(); }
  double dotProdWithNormalizing(P v);
  double crossProductLength(P v) {
    double r = crossProductLengthWeak(v);
    v->putWeak();
    return r;
  }
  // The result is signed despite the name: (1, 0) with (0, 1) gives 1, and swapping the two gives
  // -1.
  double crossProductLengthWeak(P v) const { return get_x() * v->get_y() - get_y() * v->get_x(); }
  double perpProduct(P v) {
    double r = perpProductWeak(v);
    v->putWeak();
    return r;
  }
  // The dot product of the left normal with v, which equals crossProductLengthWeak with the sign
  // reversed.
  double perpProductWeak(P v) const { return get_lx() * v->get_x() + get_ly() * v->get_y(); }
  bool isPerpendicular(P v) {
    // The limit applies to the raw product and is not scaled by the lengths, so a zero vector
    // passes as perpendicular to any finite one.
    bool r = std::fabs(get_x() * v->get_x() + get_y() * v->get_y()) < EPSILON_SQUARED;
    v->putWeak();
    return r;
  }
  bool isParallel(P v) {
    bool r = isParallelWeak(v);
    v->putWeak();
    return r;
  }
  // A zero vector also counts as parallel; ratioWeak relies on this test to keep its divisor away
  // from zero.
  bool isParallelWeak(P v) const { return std::fabs(get_x() * v->get_y() - get_y() * v->get_x()) < EPSILON_SQUARED; }
  bool isZero() const { return std::fabs(get_x()) < EPSILON && std::fabs(get_y()) < EPSILON; }
  // Compares the squared length with 1, within about 1e-14.
  bool isNormalized() const { return std::fabs(get_x() * get_x() + get_y() * get_y() - 1) < EPSILON_SQUARED; }
  // False for infinite or NaN coordinates, which is how to detect that findIntersection found no
  // crossing.
  bool isValid() const { return std::isfinite(get_x()) && std::isfinite(get_y()); }
  bool inCoords(double xCoord, double yCoord, double width, double height) const;
  bool inRect(const Ref<FlxRect>& rect) const;
  int32_t sign(P a, P b);

  // Normals and projections.
  Ref<FlxPoint> rightNormal(P result = nullptr);
  Ref<FlxPoint> leftNormal(P result = nullptr);
  Ref<FlxPoint> projectTo(P v, P proj = nullptr);
  Ref<FlxPoint> projectToNormalized(P v, P proj = nullptr);
  Ref<FlxPoint> projectToNormalizedWeak(P v, P proj = nullptr);

  // Intersections and reflections.
  double ratioWeak(P a, P b, P v);
  double ratio(P a, P b, P v);
  Ref<FlxPoint> findIntersection(P a, P b, P v, P intersection = nullptr);
  Ref<FlxPoint> findIntersectionInBounds(P a, P b, P v, P intersection = nullptr);
  FlxPoint* bounce(P normal, double bounceCoeff = 1);
  FlxPoint* bounceWithFriction(P normal, double bounceCoeff = 1, double friction = 0);

  // Properties.
  double get_dx() const { return isZero() ? 0 : get_x() / get_length(); }
  double get_dy() const { return isZero() ? 0 : get_y() / get_length(); }
  double get_length() const { return std::sqrt(get_x() * get_x() + get_y() * get_y()); }
  double set_length(double length);
  double get_lengthSquared() const { return get_x() * get_x() + get_y() * get_y(); }
  double get_degrees() const { return std::atan2(get_y(), get_x()) * 180 / M_PI; }
  // Returns the angle as given, not one read back: 450 returns 450, while get_degrees then gives
  // about 90.
  double set_degrees(double degrees) {
    set_radians(degrees * M_PI / 180);
    return degrees;
  }
  double get_radians() const { return std::atan2(get_y(), get_x()); }
  double set_radians(double radians);
  // The rx and ry pair matches rightNormal, and lx and ly match leftNormal, without taking a point
  // from the pool.
  double get_rx() const { return -get_y(); }
  double get_ry() const { return get_x(); }
  double get_lx() const { return get_y(); }
  double get_ly() const { return -get_x(); }
};

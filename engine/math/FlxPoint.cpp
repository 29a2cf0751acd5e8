/*
 * Carries out the larger vector operations, such as rounding, turning about a pivot, projections,
 * line intersections and bounces, and registers the type by name. Operations that consume a point
 * read its coordinates before calling putWeak, since a weak point that was handed back may be
 * reused. The Weak variants skip that step, so findIntersection and bounceWithFriction can go on
 * using their arguments after calling them. Composite operations share static scratch points, so
 * one must not run inside another while a scratch value is still needed.
 */
#include "engine/math/FlxPoint.h"

#include <cmath>
#include <limits>

#include "engine/math/FlxMath.h"
#include "engine/math/FlxRect.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

// Shared by pivotRadians, dotProdWithNormalizing, ratioWeak and bounceWithFriction. The first
// three dereference it unchecked, so it has to be filled before they run.
Ref<FlxPoint> FlxPoint::_point1;
// This one and _point3 serve bounceWithFriction, which needs three vectors alive at once.
Ref<FlxPoint> FlxPoint::_point2;
Ref<FlxPoint> FlxPoint::_point3;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Takes a value through a 32-bit integer and back, so floor, ceil and round store whole numbers
// within the int32 range.
inline double whole(double v) { return static_cast<double>(toInt32(v)); }
}  // namespace

// Writes into p when one is given and otherwise into a pooled point; the target is returned either
// way and is not handed back when weak.
Ref<FlxPoint> FlxPoint::copyTo(P p) {
  Ref<FlxPoint> target = p ? p : get();
  target->set(get_x(), get_y());
  return target;
}

FlxPoint* FlxPoint::floor() { return set(whole(std::floor(get_x())), whole(std::floor(get_y()))); }
FlxPoint* FlxPoint::ceil() { return set(whole(std::ceil(get_x())), whole(std::ceil(get_y()))); }
// Adding 0.5 and flooring sends halves upwards: 2.5 becomes 3 and -2.5 becomes -2, where
// std::round would give -3.
FlxPoint* FlxPoint::round() { return set(whole(std::floor(get_x() + 0.5)), whole(std::floor(get_y() + 0.5))); }

// Caps the length and keeps the direction: (3, 4) with max 2.5 becomes about (1.5, 2). A negative
// max also counts as exceeded and turns the vector round.
FlxPoint* FlxPoint::truncate(double max) {
  double length = get_length();
  // The coordinates are rewritten even when the length is within the limit, so callback points
  // still see writes. A NaN max is passed on instead of being ignored.
  set_length(length > max || std::isnan(max) ? max : length);
  return this;
}

Ref<FlxPoint> FlxPoint::addNew(P p) {
  Ref<FlxPoint> result = get(get_x() + p->get_x(), get_y() + p->get_y());
  // Only after the sum is stored may p go back; released earlier, it could be the very point that
  // get hands out.
  p->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::subtractNew(P p) {
  Ref<FlxPoint> result = get(get_x() - p->get_x(), get_y() - p->get_y());
  p->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::plusOp(P a, P b) {
  Ref<FlxPoint> result = get(a->get_x() + b->get_x(), a->get_y() + b->get_y());
  a->putWeak();
  b->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::minusOp(P a, P b) {
  Ref<FlxPoint> result = get(a->get_x() - b->get_x(), a->get_y() - b->get_y());
  a->putWeak();
  b->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::scaleOp(P a, double k) {
  Ref<FlxPoint> result = get(a->get_x() * k, a->get_y() * k);
  a->putWeak();
  return result;
}

// A zero divisor is not trapped: the coordinates become infinite or NaN, which isValid reports.
Ref<FlxPoint> FlxPoint::divideOp(P a, double k) {
  Ref<FlxPoint> result = get(a->get_x() / k, a->get_y() / k);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::plusFlashOp(P a, const platform::Point& b) {
  Ref<FlxPoint> result = get(a->get_x() + b.x, a->get_y() + b.y);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::minusFlashOp(P a, const platform::Point& b) {
  Ref<FlxPoint> result = get(a->get_x() - b.x, a->get_y() - b.y);
  a->putWeak();
  return result;
}

// The platform point is the left operand here, so this is not minusFlashOp with its sign kept: the
// result is a minus b.
Ref<FlxPoint> FlxPoint::minusFlashOp2(const platform::Point& a, P b) {
  Ref<FlxPoint> result = get(a.x - b->get_x(), a.y - b->get_y());
  b->putWeak();
  return result;
}

// Moves the pivot to the origin, turns in polar form and moves back. Turning (2, 0) about (1, 0)
// by a quarter turn takes the offset (1, 0) to (0, 1), giving about (1, 1).
FlxPoint* FlxPoint::pivotRadians(P pivot, double radians) {
  double px = pivot->get_x(), py = pivot->get_y();
  FlxPoint* w = _point1.get();
  w->set(get_x() - px, get_y() - py);
  double angle = std::atan2(w->get_y(), w->get_x()) + radians;
  double length = std::sqrt(w->get_x() * w->get_x() + w->get_y() * w->get_y());
  w->set(length * std::cos(angle), length * std::sin(angle));
  double nx = px + w->get_x(), ny = py + w->get_y();
  set(nx, ny);
  pivot->putWeak();
  return this;
}

// Approximates the bearing to p in degrees without atan2, with 0 pointing up the screen, 90 right,
// 180 down and -90 left. It is exact at multiples of 45 degrees and a few degrees off between
// them: an offset of (2, 1) gives 120, where the true bearing is about 116.6.
double FlxPoint::angleBetween(P p) {
  double dx = p->get_x() - get_x(), dy = p->get_y() - get_y();
  p->putWeak();
  // Coinciding points have no bearing, and the quotients below would be 0/0.
  if (dx == 0 && dy == 0) return 0;
  const double c1 = M_PI * 0.25;
  const double c2 = c1 * 3;
  const double ay = dy < 0 ? -dy : dy;
  double a;
  if (dx >= 0)
    a = c1 - c1 * ((dx - ay) / (dx + ay));
  else
    a = c2 - c1 * ((dx + ay) / (ay - dx));
  // The quotients used the absolute dy, so the upper half of the screen is mirrored here.
  if (dy < 0) a = -a;
  double degrees = a * 180 / M_PI;
  // Shifts zero from right to up and keeps the result above -180 and at most 180: 135 becomes
  // -135, while 45 becomes 135.
  return degrees > 90 ? degrees - 270 : degrees + 90;
}

double FlxPoint::radiansBetween(P v) {
  // If either vector has zero length the quotient is 0/0 and the result is NaN.
  double r = std::acos((get_x() * v->get_x() + get_y() * v->get_y()) / (get_length() * v->get_length()));
  v->putWeak();
  return r;
}

double FlxPoint::dotProdWithNormalizing(P v) {
  FlxPoint* n = _point1.get();
  // Normalises a copy in the scratch point, so v keeps its length: (3, 4) with v (0, 10) gives 4.
  n->set(v->get_x(), v->get_y())->normalize();
  double r = get_x() * n->get_x() + get_y() * n->get_y();
  v->putWeak();
  return r;
}

bool FlxPoint::inCoords(double xCoord, double yCoord, double width, double height) const {
  return FlxMath::pointInCoordinates(get_x(), get_y(), xCoord, yCoord, width, height);
}

bool FlxPoint::inRect(const Ref<FlxRect>& rect) const { return FlxMath::pointInFlxRect(get_x(), get_y(), rect); }

// Tells on which side b lies of the line from this point through a, from the sign of a cross
// product. From (0, 0) with a (1, 0) and b (0, 1) it is 1; swapping a and b gives -1, and three
// points on one line give 0.
int32_t FlxPoint::sign(P a, P b) {
  double s = (a->get_x() - get_x()) * (b->get_y() - get_y()) - (a->get_y() - get_y()) * (b->get_x() - get_x());
  a->putWeak();
  b->putWeak();
  if (s == 0) return 0;
  return toInt32(std::floor(s / std::fabs(s) + 0.5));
}

// Passing this point as result works, because both new coordinates are computed before set writes
// either.
Ref<FlxPoint> FlxPoint::rightNormal(P result) {
  Ref<FlxPoint> r = result ? result : get();
  r->set(-get_y(), get_x());
  return r;
}

Ref<FlxPoint> FlxPoint::leftNormal(P result) {
  Ref<FlxPoint> r = result ? result : get();
  r->set(get_y(), -get_x());
  return r;
}

// Dividing by the squared length of v lets v have any nonzero length: (3, 4) onto (10, 0) gives d
// 30, q 100 and the result (3, 0). A zero v makes 0/0, so the result is NaN.
Ref<FlxPoint> FlxPoint::projectTo(P v, P proj) {
  double d = get_x() * v->get_x() + get_y() * v->get_y();
  double q = v->get_x() * v->get_x() + v->get_y() * v->get_y();
  Ref<FlxPoint> r = proj ? proj : get();
  r->set(d * v->get_x() / q, d * v->get_y() / q);
  v->putWeak();
  return r;
}

Ref<FlxPoint> FlxPoint::projectToNormalized(P v, P proj) {
  Ref<FlxPoint> r = projectToNormalizedWeak(v, proj);
  v->putWeak();
  return r;
}

// Leaves out the division of projectTo, so the result is right only when v already has length 1.
Ref<FlxPoint> FlxPoint::projectToNormalizedWeak(P v, P proj) {
  double d = get_x() * v->get_x() + get_y() * v->get_y();
  double vx = v->get_x(), vy = v->get_y();
  Ref<FlxPoint> r = proj ? proj : get();
  r->set(d * vx, d * vy);
  return r;
}

// Finds t such that a + t * this lies on the line through b along v. With this (4, 0), a (0, 0), b
// (2, -1) and v (0, 2), the quotient is -4 / -8, so t is 0.5. NaN means there is no single
// crossing.
double FlxPoint::ratioWeak(P a, P b, P v) {
  if (isParallelWeak(v)) return kNaN;
  if (get_lengthSquared() < EPSILON_SQUARED || v->get_lengthSquared() < EPSILON_SQUARED) return kNaN;
  FlxPoint* w = _point1.get();
  // Overwrites _point1 before v is read below, so v must not be that scratch point.
  w->set(b->get_x() - a->get_x(), b->get_y() - a->get_y());
  double wx = w->get_x(), wy = w->get_y();
  return (v->get_x() * wy - v->get_y() * wx) / (v->get_x() * get_y() - v->get_y() * get_x());
}

double FlxPoint::ratio(P a, P b, P v) {
  double t = ratioWeak(a, b, v);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return t;
}

// Treats both lines as endless, so t may be negative or above 1; parallel lines give a point of
// two NaNs.
Ref<FlxPoint> FlxPoint::findIntersection(P a, P b, P v, P intersection) {
  double t = ratioWeak(a, b, v);
  Ref<FlxPoint> r = intersection ? intersection : get();
  if (std::isnan(t))
    r->set(kNaN, kNaN);
  else
    r->set(a->get_x() + t * get_x(), a->get_y() + t * get_y());
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return r;
}

Ref<FlxPoint> FlxPoint::findIntersectionInBounds(P a, P b, P v, P intersection) {
  Ref<FlxPoint> r = intersection ? intersection : get();
  double t1 = ratioWeak(a, b, v);
  // The roles are swapped to get the position along v, measured from b.
  double t2 = v->ratioWeak(b, a, Ref<FlxPoint>(this));
  // Starts are excluded and ends included, so t must be above 0 and at most 1 on both segments.
  if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
    r->set(a->get_x() + t1 * get_x(), a->get_y() + t1 * get_y());
  else
    r->set(kNaN, kNaN);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return r;
}

// Removes the part along the normal (1 + bounceCoeff) times; the normal must have length 1.
// Velocity (3, 4) on normal (0, -1) becomes (3, -4) with coefficient 1 and (3, 0) with 0.
FlxPoint* FlxPoint::bounce(P normal, double bounceCoeff) {
  double nx = normal->get_x(), ny = normal->get_y();
  double d = (get_x() * nx + get_y() * ny) * (1 + bounceCoeff);
  set_x(get_x() - d * nx);
  set_y(get_y() - d * ny);
  normal->putWeak();
  return this;
}

// Splits the velocity along a unit normal and across it, and scales the parts separately. The
// friction value is the share of the sideways part that is kept: 1 keeps it all and the default 0
// drops it.
FlxPoint* FlxPoint::bounceWithFriction(P normal, double bounceCoeff, double friction) {
  Ref<FlxPoint> across = normal->rightNormal(_point3);
  Ref<FlxPoint> p1 = projectToNormalizedWeak(across, _point1);
  Ref<FlxPoint> p2 = projectToNormalizedWeak(normal, _point2);
  double nx = -p2->get_x() * bounceCoeff + p1->get_x() * friction;
  double ny = -p2->get_y() * bounceCoeff + p1->get_y() * friction;
  set(nx, ny);
  normal->putWeak();
  return this;
}

double FlxPoint::set_length(double length) {
  // A point this close to zero has no usable direction, so it stays unchanged, yet the requested
  // length is still returned.
  if (!isZero()) {
    double a = std::atan2(get_y(), get_x());
    set(length * std::cos(a), length * std::sin(a));
  }
  return length;
}

double FlxPoint::set_radians(double radians) {
  // The length is read before the write, so a zero point stays at zero and its angle is not
  // remembered.
  double length = get_length();
  set(length * std::cos(radians), length * std::sin(radians));
  return radians;
}

BT_REFLECT(FlxPoint, "engine.math.FlxPoint") {
  c.scriptable();
  c.ctor<double, double>();
  c.staticField("EPSILON", &FlxPoint::EPSILON);
  c.staticField("EPSILON_SQUARED", &FlxPoint::EPSILON_SQUARED);
  c.staticMethod("get", &FlxBasePoint::get);
  c.staticMethod("weak", &FlxBasePoint::weak);
  // Properties registered with a getter alone have no setter to call.
  c.property("dx", &FlxPoint::get_dx);
  c.property("dy", &FlxPoint::get_dy);
  c.property("length", &FlxPoint::get_length, &FlxPoint::set_length);
  c.property("lengthSquared", &FlxPoint::get_lengthSquared);
  c.property("degrees", &FlxPoint::get_degrees, &FlxPoint::set_degrees);
  c.property("radians", &FlxPoint::get_radians, &FlxPoint::set_radians);
  c.property("rx", &FlxPoint::get_rx);
  c.property("ry", &FlxPoint::get_ry);
  c.property("lx", &FlxPoint::get_lx);
  c.property("ly", &FlxPoint::get_ly);
  c.method("set", &FlxPoint::set);
  c.method("zero", &FlxPoint::zero);
  c.method("copyFrom", &FlxPoint::copyFrom);
  c.method("copyTo", &FlxPoint::copyTo);
  c.method("clone", &FlxPoint::clone);
  c.method("add", &FlxPoint::add);
  c.method("addPoint", &FlxPoint::addPoint);
  c.method("subtract", &FlxPoint::subtract);
  c.method("subtractPoint", &FlxPoint::subtractPoint);
  // The C++ overloads of scale are merged here: without a second argument the first factor is used
  // for both axes.
  c.method("scale", [](FlxPoint& p, Args a) -> Dynamic {
    double kx = argOr(a, 0, 0.0);
    return Dynamic(static_cast<Object*>(p.scale(kx, argOr(a, 1, kx))));
  });
  c.method("scalePoint", &FlxPoint::scalePoint);
  c.method("negate", &FlxPoint::negate);
  c.method("floor", &FlxPoint::floor);
  c.method("ceil", &FlxPoint::ceil);
  c.method("round", &FlxPoint::round);
  c.method("normalize", &FlxPoint::normalize);
  c.method("truncate", &FlxPoint::truncate);
  c.method("addNew", &FlxPoint::addNew);
  c.method("subtractNew", &FlxPoint::subtractNew);
  c.method("scaleNew", &FlxPoint::scaleNew);
  c.method("negateNew", &FlxPoint::negateNew);
  c.staticMethod("plusOp", &FlxPoint::plusOp);
  c.staticMethod("minusOp", &FlxPoint::minusOp);
  c.staticMethod("scaleOp", &FlxPoint::scaleOp);
  c.staticMethod("divideOp", &FlxPoint::divideOp);
  c.staticMethod("plusEqualOp", &FlxPoint::plusEqualOp);
  c.staticMethod("minusEqualOp", &FlxPoint::minusEqualOp);
  c.staticMethod("scaleEqualOp", &FlxPoint::scaleEqualOp);
  c.method("rotateByRadians", &FlxPoint::rotateByRadians);
  c.method("rotateByDegrees", &FlxPoint::rotateByDegrees);
  c.method("rotateWithTrig", &FlxPoint::rotateWithTrig);
  c.method("pivotRadians", &FlxPoint::pivotRadians);
  c.method("pivotDegrees", &FlxPoint::pivotDegrees);
  c.method("rotate", &FlxPoint::rotate);
  c.method("setPolarRadians", &FlxPoint::setPolarRadians);
  c.method("setPolarDegrees", &FlxPoint::setPolarDegrees);
  c.method("distanceTo", &FlxPoint::distanceTo);
  c.method("dist", &FlxPoint::dist);
  c.method("distSquared", &FlxPoint::distSquared);
  c.method("radiansTo", &FlxPoint::radiansTo);
  c.method("radiansFrom", &FlxPoint::radiansFrom);
  c.method("degreesTo", &FlxPoint::degreesTo);
  c.method("degreesFrom", &FlxPoint::degreesFrom);
  c.method("angleBetween", &FlxPoint::angleBetween);
  c.method("radiansBetween", &FlxPoint::radiansBetween);
  c.method("degreesBetween", &FlxPoint::degreesBetween);
  c.method("dot", &FlxPoint::dot);
  c.method("dotProduct", &FlxPoint::dotProduct);
  c.method("dotProductWeak", &FlxPoint::dotProductWeak);
  c.method("dotProdWithNormalizing", &FlxPoint::dotProdWithNormalizing);
  c.method("crossProductLength", &FlxPoint::crossProductLength);
  c.method("crossProductLengthWeak", &FlxPoint::crossProductLengthWeak);
  c.method("perpProduct", &FlxPoint::perpProduct);
  c.method("perpProductWeak", &FlxPoint::perpProductWeak);
  c.method("isPerpendicular", &FlxPoint::isPerpendicular);
  c.method("isParallel", &FlxPoint::isParallel);
  c.method("isParallelWeak", &FlxPoint::isParallelWeak);
  c.method("isZero", &FlxPoint::isZero);
  c.method("isNormalized", &FlxPoint::isNormalized);
  c.method("isValid", &FlxPoint::isValid);
  c.method("inCoords", &FlxPoint::inCoords);
  c.method("inRect", &FlxPoint::inRect);
  c.method("sign", &FlxPoint::sign);
  c.method("rightNormal", &FlxPoint::rightNormal);
  c.method("leftNormal", &FlxPoint::leftNormal);
  c.method("projectTo", &FlxPoint::projectTo);
  c.method("projectToNormalized", &FlxPoint::projectToNormalized);
  c.method("projectToNormalizedWeak", &FlxPoint::projectToNormalizedWeak);
  c.method("ratioWeak", &FlxPoint::ratioWeak);
  c.method("ratio", &FlxPoint::ratio);
  c.method("findIntersection", &FlxPoint::findIntersection);
  c.method("findIntersectionInBounds", &FlxPoint::findIntersectionInBounds);
  // A member pointer carries no C++ default arguments, so they are restated here and must match
  // the header.
  c.method("bounce", &FlxPoint::bounce, defaults(1.0));
  c.method("bounceWithFriction", &FlxPoint::bounceWithFriction, defaults(1.0, 0.0));
}

#include "engine/math/FlxPoint.h"

#include <cmath>
#include <limits>

#include "engine/math/FlxMath.h"
#include "engine/math/FlxRect.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

Ref<FlxPoint> FlxPoint::_point1;
Ref<FlxPoint> FlxPoint::_point2;
Ref<FlxPoint> FlxPoint::_point3;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline double whole(double v) { return static_cast<double>(toInt32(v)); }
}  // namespace

Ref<FlxPoint> FlxPoint::copyTo(P p) {
  Ref<FlxPoint> target = p ? p : get();
  target->set(x, y);
  return target;
}

FlxPoint* FlxPoint::floor() { return set(whole(std::floor(x)), whole(std::floor(y))); }
FlxPoint* FlxPoint::ceil() { return set(whole(std::ceil(x)), whole(std::ceil(y))); }
FlxPoint* FlxPoint::round() { return set(whole(std::floor(x + 0.5)), whole(std::floor(y + 0.5))); }

FlxPoint* FlxPoint::truncate(double max) {
  double length = get_length();
  set_length(length > max || std::isnan(max) ? max : length);
  return this;
}

Ref<FlxPoint> FlxPoint::addNew(P p) {
  Ref<FlxPoint> result = get(x + p->x, y + p->y);
  p->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::subtractNew(P p) {
  Ref<FlxPoint> result = get(x - p->x, y - p->y);
  p->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::plusOp(P a, P b) {
  Ref<FlxPoint> result = get(a->x + b->x, a->y + b->y);
  a->putWeak();
  b->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::minusOp(P a, P b) {
  Ref<FlxPoint> result = get(a->x - b->x, a->y - b->y);
  a->putWeak();
  b->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::scaleOp(P a, double k) {
  Ref<FlxPoint> result = get(a->x * k, a->y * k);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::divideOp(P a, double k) {
  Ref<FlxPoint> result = get(a->x / k, a->y / k);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::plusFlashOp(P a, const platform::Point& b) {
  Ref<FlxPoint> result = get(a->x + b.x, a->y + b.y);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::minusFlashOp(P a, const platform::Point& b) {
  Ref<FlxPoint> result = get(a->x - b.x, a->y - b.y);
  a->putWeak();
  return result;
}

Ref<FlxPoint> FlxPoint::minusFlashOp2(const platform::Point& a, P b) {
  Ref<FlxPoint> result = get(a.x - b->x, a.y - b->y);
  b->putWeak();
  return result;
}

FlxPoint* FlxPoint::pivotRadians(P pivot, double radians) {
  double px = pivot->x, py = pivot->y;
  FlxPoint* w = _point1.get();
  w->set(x - px, y - py);
  double angle = std::atan2(w->y, w->x) + radians;
  double length = std::sqrt(w->x * w->x + w->y * w->y);
  w->set(length * std::cos(angle), length * std::sin(angle));
  double nx = px + w->x, ny = py + w->y;
  set(nx, ny);
  pivot->putWeak();
  return this;
}

double FlxPoint::angleBetween(P p) {
  double dx = p->x - x, dy = p->y - y;
  p->putWeak();
  if (dx == 0 && dy == 0) return 0;
  const double c1 = M_PI * 0.25;
  const double c2 = c1 * 3;
  const double ay = dy < 0 ? -dy : dy;
  double a;
  if (dx >= 0)
    a = c1 - c1 * ((dx - ay) / (dx + ay));
  else
    a = c2 - c1 * ((dx + ay) / (ay - dx));
  if (dy < 0) a = -a;
  double degrees = a * 180 / M_PI;
  return degrees > 90 ? degrees - 270 : degrees + 90;
}

double FlxPoint::radiansBetween(P v) {
  double r = std::acos((x * v->x + y * v->y) / (get_length() * v->get_length()));
  v->putWeak();
  return r;
}

double FlxPoint::dotProdWithNormalizing(P v) {
  FlxPoint* n = _point1.get();
  n->set(v->x, v->y)->normalize();
  double r = x * n->x + y * n->y;
  v->putWeak();
  return r;
}

bool FlxPoint::inCoords(double xCoord, double yCoord, double width, double height) const {
  return FlxMath::pointInCoordinates(x, y, xCoord, yCoord, width, height);
}

bool FlxPoint::inRect(const Ref<FlxRect>& rect) const { return FlxMath::pointInFlxRect(x, y, rect); }

int32_t FlxPoint::sign(P a, P b) {
  double s = (a->x - x) * (b->y - y) - (a->y - y) * (b->x - x);
  a->putWeak();
  b->putWeak();
  if (s == 0) return 0;
  return toInt32(std::floor(s / std::fabs(s) + 0.5));
}

Ref<FlxPoint> FlxPoint::rightNormal(P result) {
  Ref<FlxPoint> r = result ? result : get();
  r->set(-y, x);
  return r;
}

Ref<FlxPoint> FlxPoint::leftNormal(P result) {
  Ref<FlxPoint> r = result ? result : get();
  r->set(y, -x);
  return r;
}

Ref<FlxPoint> FlxPoint::projectTo(P v, P proj) {
  double d = x * v->x + y * v->y;
  double q = v->x * v->x + v->y * v->y;
  Ref<FlxPoint> r = proj ? proj : get();
  r->set(d * v->x / q, d * v->y / q);
  v->putWeak();
  return r;
}

Ref<FlxPoint> FlxPoint::projectToNormalized(P v, P proj) {
  Ref<FlxPoint> r = projectToNormalizedWeak(v, proj);
  v->putWeak();
  return r;
}

Ref<FlxPoint> FlxPoint::projectToNormalizedWeak(P v, P proj) {
  double d = x * v->x + y * v->y;
  double vx = v->x, vy = v->y;
  Ref<FlxPoint> r = proj ? proj : get();
  r->set(d * vx, d * vy);
  return r;
}

double FlxPoint::ratioWeak(P a, P b, P v) {
  if (isParallelWeak(v)) return kNaN;
  if (get_lengthSquared() < EPSILON_SQUARED || v->get_lengthSquared() < EPSILON_SQUARED) return kNaN;
  FlxPoint* w = _point1.get();
  w->set(b->x - a->x, b->y - a->y);
  double wx = w->x, wy = w->y;
  return (v->x * wy - v->y * wx) / (v->x * y - v->y * x);
}

double FlxPoint::ratio(P a, P b, P v) {
  double t = ratioWeak(a, b, v);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return t;
}

Ref<FlxPoint> FlxPoint::findIntersection(P a, P b, P v, P intersection) {
  double t = ratioWeak(a, b, v);
  Ref<FlxPoint> r = intersection ? intersection : get();
  if (std::isnan(t))
    r->set(kNaN, kNaN);
  else
    r->set(a->x + t * x, a->y + t * y);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return r;
}

Ref<FlxPoint> FlxPoint::findIntersectionInBounds(P a, P b, P v, P intersection) {
  Ref<FlxPoint> r = intersection ? intersection : get();
  double t1 = ratioWeak(a, b, v);
  double t2 = v->ratioWeak(b, a, Ref<FlxPoint>(this));
  if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1)
    r->set(a->x + t1 * x, a->y + t1 * y);
  else
    r->set(kNaN, kNaN);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return r;
}

FlxPoint* FlxPoint::bounce(P normal, double bounceCoeff) {
  double nx = normal->x, ny = normal->y;
  double d = (x * nx + y * ny) * (1 + bounceCoeff);
  set_x(x - d * nx);
  set_y(y - d * ny);
  normal->putWeak();
  return this;
}

FlxPoint* FlxPoint::bounceWithFriction(P normal, double bounceCoeff, double friction) {
  Ref<FlxPoint> across = normal->rightNormal(_point3);
  Ref<FlxPoint> p1 = projectToNormalizedWeak(across, _point1);
  Ref<FlxPoint> p2 = projectToNormalizedWeak(normal, _point2);
  double nx = -p2->x * bounceCoeff + p1->x * friction;
  double ny = -p2->y * bounceCoeff + p1->y * friction;
  set(nx, ny);
  normal->putWeak();
  return this;
}

double FlxPoint::set_length(double length) {
  if (!isZero()) {
    double a = std::atan2(y, x);
    set(length * std::cos(a), length * std::sin(a));
  }
  return length;
}

double FlxPoint::set_radians(double radians) {
  double length = get_length();
  set(length * std::cos(radians), length * std::sin(radians));
  return radians;
}

BT_REFLECT(FlxPoint, "engine.math.FlxPoint") {
  c.ctor<double, double>();
  c.staticField("EPSILON", &FlxPoint::EPSILON);
  c.staticField("EPSILON_SQUARED", &FlxPoint::EPSILON_SQUARED);
  c.staticMethod("get", &FlxBasePoint::get);
  c.staticMethod("weak", &FlxBasePoint::weak);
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
  c.method("bounce", &FlxPoint::bounce, defaults(1.0));
  c.method("bounceWithFriction", &FlxPoint::bounceWithFriction, defaults(1.0, 0.0));
}

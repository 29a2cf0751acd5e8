/*
 * Hands out points from one shared pool and takes them back, with two flags on each point
 * recording whether it lies in the pool and whether its consumer should return it. The pool is
 * made on first need by `get` or `put`. An operation that consumes a weak argument, as `equals`
 * does, must finish reading it before giving it back.
 */
#include "engine/math/FlxBasePoint.h"

#include <cmath>

#include "engine/math/FlxPoint.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Reflect.h"

Ref<FlxPool<FlxPoint>> FlxBasePoint::pool;

void FlxBasePoint::initClass() {
  pool = make<FlxPool<FlxPoint>>([] { return make<FlxPoint>(); });
  FlxPoint::_point1 = make<FlxPoint>();
  FlxPoint::_point2 = make<FlxPoint>();
  FlxPoint::_point3 = make<FlxPoint>();
}

Ref<FlxPoint> FlxBasePoint::get(double x, double y) {
  if (!pool) initClass();
  Ref<FlxPoint> point = pool->get();
  point->setBoth(x, y);
  // A reused point still carries the flag from its last `put`; left set, it would make the next
  // `put` return early. `_weak` needs no reset here, because `put` has cleared it.
  point->_inPool = false;
  return point;
}

Ref<FlxPoint> FlxBasePoint::weak(double x, double y) {
  Ref<FlxPoint> point = get(x, y);
  point->_weak = true;
  return point;
}

FlxPoint* FlxBasePoint::setBoth(double x, double y) {
  set_x(x);
  set_y(y);
  return self();
}

void FlxBasePoint::put() {
  // Keeps a second `put` from giving the pool the same point again, which could then reach two
  // callers at once.
  if (_inPool) return;
  _inPool = true;
  _weak = false;
  if (!pool) initClass();
  pool->putUnsafe(Ref<FlxPoint>(self()));
}

bool FlxBasePoint::equals(const Ref<FlxPoint>& point) {
  bool result = std::fabs(x_ - point->get_x()) <= FlxPoint::EPSILON && std::fabs(y_ - point->get_y()) <= FlxPoint::EPSILON;
  point->putWeak();
  return result;
}

std::string FlxBasePoint::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("x", x_), LabelValuePair::weak("y", y_)});
}

// Defined here because the cast needs the complete `FlxPoint` type, which the header only forward
// declares.
FlxPoint* FlxBasePoint::self() { return static_cast<FlxPoint*>(this); }

BT_REFLECT(FlxBasePoint, "engine.math.FlxBasePoint") {
  c.scriptable();
  c.implements<IFlxPooled>();
  c.property("x", &FlxBasePoint::get_x, &FlxBasePoint::set_x, &FlxBasePoint::x_);
  c.property("y", &FlxBasePoint::get_y, &FlxBasePoint::set_y, &FlxBasePoint::y_);
  c.field("_weak", &FlxBasePoint::_weak).scriptWritable();
  c.field("_inPool", &FlxBasePoint::_inPool).scriptWritable();
  c.staticProperty("pool", +[]() -> Dynamic { return Dynamic(FlxBasePoint::pool); },
                   +[](const Dynamic& v) {
                     auto* p = v.objectAs<FlxPool<FlxPoint>>();
                     // Null is accepted: the next `get` or `put` then runs `initClass` again,
                     // which also replaces the three scratch points.
                     if (!v.isNull() && !p) throw Error("FlxBasePoint.pool: a point pool is expected");
                     FlxBasePoint::pool = Ref<FlxPool<FlxPoint>>(p);
                   });
  c.staticMethod("get", &FlxBasePoint::get);
  c.staticMethod("weak", &FlxBasePoint::weak);
  c.method("set", &FlxBasePoint::setBoth);
  c.method("put", &FlxBasePoint::put);
  c.method("putWeak", &FlxBasePoint::putWeak);
  c.method("equals", &FlxBasePoint::equals);
  c.method("destroy", &FlxBasePoint::destroy);
  c.method("toString", &FlxBasePoint::toString);
  c.method("set_x", &FlxBasePoint::set_x);
  c.method("set_y", &FlxBasePoint::set_y);
}

#pragma once
// The engine's two-dimensional point and vector, taken from and given back
// to one class-wide pool.
//
// A point taken with `weak` is a temporary meant to be passed once as an
// argument: the operation that consumes it gives it back (`putWeak`), so
// callers may write `a->addPoint(FlxPoint::weak(1, 2))` without holding on to
// it. Results, the point an operation is called on and non-weak arguments are
// never given back.
//
// Every point in existence is an `FlxPoint` (this base cannot be built on its
// own), so any `FlxBasePoint` may be used where an `FlxPoint` is expected.

#include <cstdint>
#include <string>

#include "engine/util/FlxPool.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;

class FlxBasePoint : public Object, public IFlxPooled {
  BT_CLASS(FlxBasePoint, Object)

 public:
  bool _weak = false;
  bool _inPool = false;

  // The one point pool; its factory builds the point (0, 0).
  static Ref<FlxPool<FlxPoint>> pool;

  // Creates the pool and the scratch points (class initialisation).
  static void initClass();

  // A point from the pool (or a new one) set to (x, y) through the virtual
  // pair write; not in the pool, not weak.
  static Ref<FlxPoint> get(double x = 0, double y = 0);
  // As `get`, marked weak.
  static Ref<FlxPoint> weak(double x = 0, double y = 0);

  // The virtual pair write: `set_x(x)` then `set_y(y)`. Callback points add
  // their pair callback. (The point type's own `FlxPoint::set` writes through
  // the setters without this.)
  virtual FlxPoint* setBoth(double x = 0, double y = 0);
  // Back to the pool, once: does nothing while the point lies in it.
  void put() override;
  // Nothing for a point.
  void destroy() override {}
  // Reads and writes are in line: points are read and written on every
  // per-sprite path. A point that tells an owner of its writes (a callback
  // point) is marked, and only its writes take the virtual call.
  double get_x() const { return x_; }
  double get_y() const { return y_; }
  double set_x(double value) {
    x_ = value;
    if (_observed) changedX();
    return value;
  }
  double set_y(double value) {
    y_ = value;
    if (_observed) changedY();
    return value;
  }

  // `put` when the point is weak.
  void putWeak() {
    if (_weak) put();
  }

  // Both coordinates within 1e-7; a weak argument is given back.
  bool equals(const Ref<FlxPoint>& point);

  // "(x: 1 | y: 2)".
  std::string toString() const override;

  FlxPoint* self();

 protected:
  FlxBasePoint() = default;
  // Marks the point as one whose writes call `changedX` / `changedY` (after
  // the store), for the subclasses that tell an owner.
  struct Observed {};
  explicit FlxBasePoint(Observed) : _observed(true) {}
  virtual void changedX() {}
  virtual void changedY() {}
  // Stores both coordinates without telling anyone.
  void store(double x, double y) {
    x_ = x;
    y_ = y;
  }

 private:
  const bool _observed = false;
  double x_ = 0;
  double y_ = 0;
};

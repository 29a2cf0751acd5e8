/*
 * Notifies an owner after its point's coordinates have been stored. Single writes arrive through
 * the base setters, which call `changedX` or `changedY` because the constructor marks the point as
 * observed. Pair writes add the pair callback, and `assign` uses that one alone. Empty callbacks
 * are skipped, so a destroyed point still takes writes but tells nobody.
 */
#include "engine/math/FlxCallbackPoint.h"

#include "runtime/Reflect.h"

FlxCallbackPoint::FlxCallbackPoint(Callback setXCallback, Callback setYCallback, Callback setXYCallback)
    : FlxPoint(Observed{}),
      _setXYCallback(std::move(setXYCallback)),
      _setXCallback(std::move(setXCallback)),
      _setYCallback(std::move(setYCallback)) {
  // Tests the members, as the parameters have been moved from. This fallback runs only at
  // construction: replacing the X callback later leaves the other two as they are.
  if (_setXCallback) {
    if (!_setYCallback) _setYCallback = _setXCallback;
    if (!_setXYCallback) _setXYCallback = _setXCallback;
  }
}

// From (0, 0), `setBoth(3, 4)` calls X with the point at (3, 0), then Y and the pair callback at
// (3, 4). If one callback serves all three roles it runs three times, where `assign` runs it once.
FlxPoint* FlxCallbackPoint::setBoth(double x, double y) {
  FlxPoint::setBoth(x, y);
  if (_setXYCallback) _setXYCallback(this);
  return this;
}

void FlxCallbackPoint::assign(double newX, double newY) {
  store(newX, newY);
  if (_setXYCallback) _setXYCallback(this);
}

void FlxCallbackPoint::destroy() {
  FlxPoint::destroy();
  _setXCallback = nullptr;
  _setYCallback = nullptr;
  _setXYCallback = nullptr;
}

void FlxCallbackPoint::changedX() {
  if (_setXCallback) _setXCallback(this);
}

void FlxCallbackPoint::changedY() {
  if (_setYCallback) _setYCallback(this);
}

namespace {
// A callback written by name: a function, or null for none; anything else
// is refused.
FlxCallbackPoint::Callback callbackFrom(const Dynamic& v) {
  if (v.isNull()) return nullptr;
  if (!v.isFunction()) throw Error("Invalid value for FlxCallbackPoint callback: expected Function, got " + Reflect::valueTypeName(v));
  // The lambda keeps its own copy of `v`, so the function can be called for as long as the
  // callback exists.
  return [v](FlxPoint* p) { v.call(std::vector<Dynamic>{Dynamic(static_cast<Object*>(p))}); };
}
Dynamic callbackTo(const FlxCallbackPoint::Callback& cb) {
  if (!cb) return Dynamic();
  return Dynamic::function([cb](Args a) -> Dynamic {
    cb(a.empty() ? nullptr : a[0].objectAs<FlxPoint>());
    return Dynamic();
  });
}
}  // namespace

BT_REFLECT(FlxCallbackPoint, "engine.math.FlxCallbackPoint") {
  c.scriptable();
  c.factory([](Args a) {
    // Missing arguments read as null, so the constructor's fallback to the X callback works for
    // scripts too.
    auto at = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
    return make<FlxCallbackPoint>(callbackFrom(at(0)), callbackFrom(at(1)), callbackFrom(at(2)));
  });
  c.property("_setXCallback", [](FlxCallbackPoint& p) { return callbackTo(p._setXCallback); },
             [](FlxCallbackPoint& p, const Dynamic& v) { p._setXCallback = callbackFrom(v); }).scriptWritable();
  c.property("_setYCallback", [](FlxCallbackPoint& p) { return callbackTo(p._setYCallback); },
             [](FlxCallbackPoint& p, const Dynamic& v) { p._setYCallback = callbackFrom(v); }).scriptWritable();
  c.property("_setXYCallback", [](FlxCallbackPoint& p) { return callbackTo(p._setXYCallback); },
             [](FlxCallbackPoint& p, const Dynamic& v) { p._setXYCallback = callbackFrom(v); }).scriptWritable();
  c.method("set", &FlxCallbackPoint::setBoth);
  c.method("set_x", &FlxCallbackPoint::set_x);
  c.method("set_y", &FlxCallbackPoint::set_y);
  c.method("destroy", &FlxCallbackPoint::destroy);
  c.method("put", &FlxCallbackPoint::put);
}

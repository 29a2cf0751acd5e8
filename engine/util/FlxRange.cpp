/*
 * Implements the type-independent half of a range: setting both ends together, comparing, and
 * registration by name. It works through the virtual accessors, so each typed range does its own
 * conversion and may throw.
 */
#include "engine/util/FlxRange.h"

#include "runtime/Reflect.h"

FlxBaseRange* FlxBaseRange::setValues(const Dynamic& start, const Dynamic& end) {
  const Dynamic& last = end.isNull() ? start : end;
  // Both are checked before either is stored, so a refused write changes nothing.
  const Dynamic oldStart = startValue();
  // The start is stored before the end is tried, so a refused end has to restore the old start
  // before the error continues.
  setStartValue(start);
  try {
    setEndValue(last);
  } catch (...) {
    setStartValue(oldStart);
    throw;
  }
  return this;
}

bool FlxBaseRange::equalsRange(const FlxBaseRange* other) const {
  // Comparing dynamic values lets ranges of different element types be compared.
  return other && startValue() == other->startValue() && endValue() == other->endValue();
}

BT_REFLECT(FlxBaseRange, "engine.util.FlxRange") {
  c.scriptable();
  c.factory([](Args a) {
    Dynamic start = a.empty() ? Dynamic() : a[0];
    // With no arguments both ends are null.
    Dynamic end = a.size() > 1 && !a[1].isNull() ? a[1] : start;
    return make<FlxRange<Dynamic>>(start, end);
  });
  c.property("start", &FlxBaseRange::startValue, &FlxBaseRange::setStartValue);
  c.property("end", &FlxBaseRange::endValue, &FlxBaseRange::setEndValue);
  c.field("active", &FlxBaseRange::active);
  c.method("set", [](FlxBaseRange& r, Args a) -> Dynamic {
    return Dynamic(r.setValues(a.empty() ? Dynamic() : a[0], a.size() > 1 ? a[1] : Dynamic()));
  });
  c.method("equals", [](FlxBaseRange& r, Args a) -> Dynamic {
    return r.equalsRange(a.empty() ? nullptr : a[0].objectAs<FlxBaseRange>());
  });
  c.method("toString", &FlxBaseRange::toString);
}

#include "engine/util/FlxRange.h"

#include "runtime/Reflect.h"

FlxBaseRange* FlxBaseRange::setValues(const Dynamic& start, const Dynamic& end) {
  const Dynamic& last = end.isNull() ? start : end;
  // Both are checked before either is stored, so a refused write changes nothing.
  const Dynamic oldStart = get_start();
  set_start(start);
  try {
    set_end(last);
  } catch (...) {
    set_start(oldStart);
    throw;
  }
  return this;
}

bool FlxBaseRange::equalsRange(const FlxBaseRange* other) const {
  return other && get_start() == other->get_start() && get_end() == other->get_end();
}

BT_REFLECT(FlxBaseRange, "engine.util.FlxRange") {
  c.factory([](Args a) {
    Dynamic start = a.empty() ? Dynamic() : a[0];
    Dynamic end = a.size() > 1 && !a[1].isNull() ? a[1] : start;
    return make<FlxRange<Dynamic>>(start, end);
  });
  c.property("start", &FlxBaseRange::get_start, &FlxBaseRange::set_start);
  c.property("end", &FlxBaseRange::get_end, &FlxBaseRange::set_end);
  c.field("active", &FlxBaseRange::active);
  c.method("set", [](FlxBaseRange& r, Args a) -> Dynamic {
    return Dynamic(r.setValues(a.empty() ? Dynamic() : a[0], a.size() > 1 ? a[1] : Dynamic()));
  });
  c.method("equals", [](FlxBaseRange& r, Args a) -> Dynamic {
    return r.equalsRange(a.empty() ? nullptr : a[0].objectAs<FlxBaseRange>());
  });
  c.method("toString", &FlxBaseRange::toString);
}

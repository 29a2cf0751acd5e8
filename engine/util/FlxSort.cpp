/*
 * Exposes the sort orders and comparisons to scripts; the scripted `byY` looks `y` up by name, so
 * its operands need not share a type.
 */
#include "engine/util/FlxSort.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxSort, "engine.util.FlxSort") {
  c.scriptable();
  c.staticField("ASCENDING", &FlxSort::ASCENDING);
  c.staticField("DESCENDING", &FlxSort::DESCENDING);
  c.staticMethod("byValues", &FlxSort::byValues);
  c.staticMethod("byY", [](Args a) -> Dynamic {
    auto y = [&](size_t i) { return Reflect::field(i < a.size() ? a[i] : Dynamic(), "y").asNumber(); };
    return FlxSort::byValues(argOr(a, 0, 0), y(1), y(2));
  });
}

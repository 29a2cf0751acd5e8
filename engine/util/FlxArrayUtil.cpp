/*
 * Exposes the templates of `FlxArrayUtil` to callers by name, where every list is a `Dynamic`
 * holding a `DynArray`. Each entry checks its list argument through `list`, which raises on null,
 * or `listOrNull`, which lets null through for operations that give null a meaning, and then hands
 * the `items` vector to the template. Optional arguments get their defaults here, since a by-name
 * call may pass fewer than the template takes.
 */
#include "engine/util/FlxArrayUtil.h"

#include <string>

#include "runtime/Reflect.h"

namespace {
using Items = std::vector<Dynamic>;

// The list argument `i`, or null when it is null or absent; anything else
// is refused.
DynArray* listOrNull(Args a, size_t i, const char* op) {
  // An absent argument and an explicit null look the same to the caller; the bounds test has to
  // come first, as `a[i]` is read right after it.
  if (i >= a.size() || a[i].isNull()) return nullptr;
  if (!a[i].isArray()) throw Error(std::string("FlxArrayUtil.") + op + ": a list is expected, not " + a[i].toString());
  return a[i].arrayBox();
}
// The list argument `i`, which must be present.
DynArray& list(Args a, size_t i, const char* op) {
  DynArray* l = listOrNull(a, i, op);
  if (!l) throw Error(std::string("FlxArrayUtil.") + op + ": a list is expected");
  return *l;
}
Dynamic arg(Args a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }
}  // namespace

BT_REFLECT(FlxArrayUtil, "engine.util.FlxArrayUtil") {
  c.scriptable();
  // Each operation that changes a list returns the same list value.
  c.staticMethod("setLength", [](Args a) -> Dynamic {
    // Without a length the default 0 applies, which empties the list.
    FlxArrayUtil::setLength(list(a, 0, "setLength").items, argOr(a, 1, 0));
    return a[0];
  });
  c.staticMethod("swapAndPop", [](Args a) -> Dynamic {
    // Order is not kept: index 1 of [a, b, c, d] leaves [a, d, c].
    FlxArrayUtil::swapAndPop(list(a, 0, "swapAndPop").items, argOr(a, 1, 0));
    return a[0];
  });
  c.staticMethod("fastSplice", [](Args a) -> Dynamic {
    // Only the first equal element goes: removing 5 from [5, 6, 5, 7] gives [7, 6, 5].
    FlxArrayUtil::fastSplice(list(a, 0, "fastSplice").items, arg(a, 1));
    return a[0];
  });
  c.staticMethod("swapByIndex", [](Args a) -> Dynamic {
    FlxArrayUtil::swapByIndex(list(a, 0, "swapByIndex").items, argOr(a, 1, 0), argOr(a, 2, 0));
    return a[0];
  });
  c.staticMethod("safeSwapByIndex", [](Args a) -> Dynamic {
    FlxArrayUtil::safeSwapByIndex(list(a, 0, "safeSwapByIndex").items, argOr(a, 1, 0), argOr(a, 2, 0));
    return a[0];
  });
  c.staticMethod("swap", [](Args a) -> Dynamic {
    // An item that is not in the list gets index -1, which the bounds test in `safeSwapByIndex`
    // turns into no change.
    FlxArrayUtil::swap(list(a, 0, "swap").items, arg(a, 1), arg(a, 2));
    return a[0];
  });
  c.staticMethod("safeSwap", [](Args a) -> Dynamic {
    FlxArrayUtil::safeSwap(list(a, 0, "safeSwap").items, arg(a, 1), arg(a, 2));
    return a[0];
  });
  c.staticMethod("clearArray", [](Args a) -> Dynamic {
    DynArray* l = listOrNull(a, 0, "clearArray");
    if (!l) return Dynamic();
    // With `recursive`, nested lists are emptied in place, so other holders of them see them empty
    // too.
    FlxArrayUtil::clearArray(&l->items, argOr(a, 1, false));
    return a[0];
  });
  c.staticMethod("flatten2DArray", [](Args a) -> Dynamic {
    // Rows are `Dynamic` values rather than vectors, so the template cannot take them; the result
    // is a new list and the rows stay as they were.
    Items out;
    for (const Dynamic& row : list(a, 0, "flatten2DArray").items) {
      if (!row.isArray()) throw Error("FlxArrayUtil.flatten2DArray: rows must be lists, not " + row.toString());
      const Items& items = row.arrayBox()->items;
      out.insert(out.end(), items.begin(), items.end());
    }
    return Dynamic::array(std::move(out));
  });
  c.staticMethod("equals", [](Args a) -> Dynamic {
    DynArray* l1 = listOrNull(a, 0, "equals");
    DynArray* l2 = listOrNull(a, 1, "equals");
    // Null equals only null: a null list and an empty one differ.
    return FlxArrayUtil::equals(l1 ? &l1->items : nullptr, l2 ? &l2->items : nullptr);
  });
  c.staticMethod("last", [](Args a) -> Dynamic {
    DynArray* l = listOrNull(a, 0, "last");
    return FlxArrayUtil::last(l ? &l->items : nullptr).value_or(Dynamic());
  });
  c.staticMethod("contains", [](Args a) -> Dynamic {
    return FlxArrayUtil::contains(list(a, 0, "contains").items, arg(a, 1));
  });
  c.staticMethod("safeContains", [](Args a) -> Dynamic {
    DynArray* l = listOrNull(a, 0, "safeContains");
    return FlxArrayUtil::safeContains(l ? &l->items : nullptr, arg(a, 1));
  });
  c.staticMethod("safePush", [](Args a) -> Dynamic {
    // A null list cannot be extended in place, so the caller must keep the returned value to see
    // the pushed element.
    Dynamic result = listOrNull(a, 0, "safePush") ? a[0] : Dynamic::array();
    result.push(arg(a, 1));
    return result;
  });
}

/*
 * Implements the bitmap and display-list helpers and registers the release calls by name. The
 * typed templates serve C++ callers, while the named versions work on dynamic values and find the
 * method at run time. Both give null, and the list versions empty the caller's list in place.
 */
#include "engine/util/FlxDestroyUtil.h"

#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"
#include "runtime/Reflect.h"

Ref<platform::BitmapData> FlxDestroyUtil::dispose(const Ref<platform::BitmapData>& bitmap) {
  if (bitmap) bitmap->dispose();
  return nullptr;
}

Ref<platform::BitmapData> FlxDestroyUtil::disposeIfNotEqual(const Ref<platform::BitmapData>& bitmap, double width,
                                                            double height) {
  if (!bitmap) return nullptr;
  // The size must match exactly; a difference in one dimension is enough to dispose the bitmap.
  if (bitmap->width() != width || bitmap->height() != height) {
    bitmap->dispose();
    return nullptr;
  }
  return bitmap;
}

std::nullptr_t FlxDestroyUtil::removeChild(platform::DisplayObjectContainer* parent, platform::DisplayObject* child) {
  if (parent && child && parent->contains(child)) parent->removeChild(child);
  return nullptr;
}

BT_REFLECT(IFlxDestroyable, "engine.util.IFlxDestroyable") {
  c.scriptable();
  c.method("destroy", &IFlxDestroyable::destroy);
}

namespace {
// Calls `name` on every present element of a dynamic list, then empties it.
void eachThenEmpty(const Dynamic& list, std::string_view name) {
  if (!list.isArray()) return;
  auto& items = list.arrayBox()->items;
  for (size_t i = 0; i < items.size(); ++i) {
    // The local copy keeps the element while its method runs, and the size is read again on each
    // pass, so the call may change the list.
    Dynamic element = items[i];
    if (!element.isNull()) Reflect::callMethod(element, name);
  }
  items.clear();
}
}  // namespace

BT_REFLECT(FlxDestroyUtil, "engine.util.FlxDestroyUtil") {
  c.scriptable();
  // A missing or null argument is skipped.
  c.staticMethod("destroy", [](Args a) -> Dynamic {
    if (!a.empty() && !a[0].isNull()) Reflect::callMethod(a[0], "destroy");
    return Dynamic();
  });
  c.staticMethod("destroyArray", [](Args a) -> Dynamic {
    if (!a.empty()) eachThenEmpty(a[0], "destroy");
    return Dynamic();
  });
  c.staticMethod("put", [](Args a) -> Dynamic {
    if (!a.empty() && !a[0].isNull()) Reflect::callMethod(a[0], "put");
    return Dynamic();
  });
  c.staticMethod("putArray", [](Args a) -> Dynamic {
    if (!a.empty()) eachThenEmpty(a[0], "put");
    return Dynamic();
  });
}

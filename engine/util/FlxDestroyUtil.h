#pragma once
// Destroyable objects, and null-safe helpers that destroy, give back or
// dispose an object (or every element of an array) and return null, so that
// a field is released and cleared in one assignment:
//
//   _offset = FlxDestroyUtil::put(_offset);
//   _children = FlxDestroyUtil::destroyArray(_children);  // array emptied

#include <cstddef>
#include <vector>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

// Everything that releases its resources on `destroy`.
namespace platform {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

class IFlxDestroyable {
  BT_INTERFACE(IFlxDestroyable)

 public:
  virtual ~IFlxDestroyable() = default;
  virtual void destroy() = 0;
};

class FlxDestroyUtil {
  BT_INTERFACE(FlxDestroyUtil)

 public:
  FlxDestroyUtil() = delete;

  // Calls `destroy()` on the object when present; returns null.
  template <class T>
  static Ref<T> destroy(const Ref<T>& object) {
    if (object) object->destroy();
    return nullptr;
  }
  template <class T>
  static T* destroy(T* object) {
    if (object) object->destroy();
    return nullptr;
  }

  // Destroys every present element (the length is read again before each
  // one), then empties the array in place. Returns null.
  template <class T>
  static std::nullptr_t destroyArray(std::vector<Ref<T>>* array) {
    return eachThenClear(array, [](T& element) { element.destroy(); });
  }
  template <class T>
  static std::nullptr_t destroyArray(std::vector<Ref<T>>& array) {
    return destroyArray(&array);
  }

  // Gives the object back to its pool (`put()`); returns null.
  template <class T>
  static Ref<T> put(const Ref<T>& object) {
    if (object) object->put();
    return nullptr;
  }
  template <class T>
  static T* put(T* object) {
    if (object) object->put();
    return nullptr;
  }

  // Gives back every present element, then empties the array. Returns null.
  template <class T>
  static std::nullptr_t putArray(std::vector<Ref<T>>* array) {
    return eachThenClear(array, [](T& element) { element.put(); });
  }
  template <class T>
  static std::nullptr_t putArray(std::vector<Ref<T>>& array) {
    return putArray(&array);
  }

  // Disposes a platform bitmap when present; returns null.
  static Ref<platform::BitmapData> dispose(const Ref<platform::BitmapData>& bitmap);
  // Keeps a bitmap of exactly width x height (returned as it is); disposes
  // one of another size and returns null (null also when absent).
  static Ref<platform::BitmapData> disposeIfNotEqual(const Ref<platform::BitmapData>& bitmap, double width,
                                                     double height);
  // Removes child from parent when parent contains it (anywhere below it);
  // returns null.
  static std::nullptr_t removeChild(platform::DisplayObjectContainer* parent, platform::DisplayObject* child);
 private:
  template <class T, class F>
  static std::nullptr_t eachThenClear(std::vector<Ref<T>>* array, F&& action) {
    if (!array) return nullptr;
    for (size_t i = 0; i < array->size(); ++i) {
      Ref<T> element = (*array)[i];
      if (element) action(*element);
    }
    array->clear();
    return nullptr;
  }
};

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
#include "runtime/Reflect.h"

// Everything that releases its resources on `destroy`.
class IFlxDestroyable {
  BT_INTERFACE(IFlxDestroyable)

 public:
  virtual ~IFlxDestroyable() = default;
  virtual void destroy() = 0;
};

class FlxDestroyUtil {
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
    if (!array) return nullptr;
    for (size_t i = 0; i < array->size(); ++i) {
      Ref<T> element = (*array)[i];
      if (element) element->destroy();
    }
    array->clear();
    return nullptr;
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
    if (!array) return nullptr;
    for (size_t i = 0; i < array->size(); ++i) {
      Ref<T> element = (*array)[i];
      if (element) element->put();
    }
    array->clear();
    return nullptr;
  }
  template <class T>
  static std::nullptr_t putArray(std::vector<Ref<T>>& array) {
    return putArray(&array);
  }
};

#pragma once
// In-place operations on the engine's growable arrays: cutting short,
// removal without shifting, swapping, emptying, flattening and searching.
// One template per operation serves every element type; elements compare by
// `==` (identity for `Ref`s, value for numbers and texts). By name the
// operations work on list values in place.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "runtime/ReflectDecl.h"

class FlxArrayUtil {
  BT_INTERFACE(FlxArrayUtil)

 public:
  FlxArrayUtil() = delete;

  template <class T>
  static int32_t indexOf(const std::vector<T>& array, const T& element) {
    auto it = std::find(array.begin(), array.end(), element);
    return it == array.end() ? -1 : static_cast<int32_t>(it - array.begin());
  }

  // Pops until the array has `newLength` elements; never grows it.
  template <class T>
  static std::vector<T>& setLength(std::vector<T>& array, int32_t newLength) {
    if (newLength < 0) return array;
    while (static_cast<int32_t>(array.size()) > newLength) array.pop_back();
    return array;
  }

  // Moves the last element into `index` and pops: removal without shifting.
  // An index outside the array changes nothing.
  template <class T>
  static std::vector<T>& swapAndPop(std::vector<T>& array, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(array.size())) return array;
    array[index] = array.back();
    array.pop_back();
    return array;
  }

  template <class T>
  static std::vector<T>& fastSplice(std::vector<T>& array, const T& element) {
    int32_t index = indexOf(array, element);
    if (index != -1) swapAndPop(array, index);
    return array;
  }

  // Exchanges two elements; indexes outside the array change nothing.
  template <class T>
  static std::vector<T>& swapByIndex(std::vector<T>& array, int32_t index1, int32_t index2) {
    return safeSwapByIndex(array, index1, index2);
  }
  template <class T>
  static std::vector<T>& safeSwapByIndex(std::vector<T>& array, int32_t index1, int32_t index2) {
    int32_t n = static_cast<int32_t>(array.size());
    if (index1 >= 0 && index1 < n && index2 >= 0 && index2 < n) std::swap(array[index1], array[index2]);
    return array;
  }
  template <class T>
  static std::vector<T>& swap(std::vector<T>& array, const T& item1, const T& item2) {
    return swapByIndex(array, indexOf(array, item1), indexOf(array, item2));
  }
  template <class T>
  static std::vector<T>& safeSwap(std::vector<T>& array, const T& item1, const T& item2) {
    return safeSwapByIndex(array, indexOf(array, item1), indexOf(array, item2));
  }

  // Pops every element; with `recursive`, nested arrays are emptied too
  // (before the next pop). Null for a null array.
  template <class T>
  static std::vector<T>* clearArray(std::vector<T>* array, bool recursive = false) {
    if (!array) return nullptr;
    while (!array->empty()) {
      T element = std::move(array->back());
      array->pop_back();
      if constexpr (isVector<T>::value) {
        if (recursive) clearArray(&element, true);
      } else if constexpr (requires(T& e) { e.isArray(); e.arrayBox(); }) {
        if (recursive && element.isArray()) clearArray(&element.arrayBox()->items, true);
      }
    }
    return array;
  }

  template <class T>
  static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& array) {
    std::vector<T> result;
    for (const auto& row : array) result.insert(result.end(), row.begin(), row.end());
    return result;
  }

  // True when both are null, or both hold equal elements at every index.
  template <class T>
  static bool equals(const std::vector<T>* array1, const std::vector<T>* array2) {
    if (!array1 || !array2) return array1 == array2;
    return *array1 == *array2;
  }

  // The last element; none for a null or empty array.
  template <class T>
  static std::optional<T> last(const std::vector<T>* array) {
    if (!array || array->empty()) return std::nullopt;
    return array->back();
  }

  template <class T>
  static bool contains(const std::vector<T>& array, const T& element) {
    return indexOf(array, element) != -1;
  }
  template <class T>
  static bool safeContains(const std::vector<T>* array, const T& element) {
    return array && contains(*array, element);
  }

  // Appends to the array, making one when there is none; returns it.
  template <class T>
  static std::vector<T>& safePush(std::optional<std::vector<T>>& array, const T& element) {
    if (!array) array.emplace();
    array->push_back(element);
    return *array;
  }

 private:
  template <class U>
  struct isVector : std::false_type {};
  template <class U>
  struct isVector<std::vector<U>> : std::true_type {};
};

#pragma once
// Sort orders and the comparison functions that group and array sorts take
// (the order comes first; sorting is stable).

#include <cstdint>

#include "runtime/ReflectDecl.h"

class FlxSort {
  BT_INTERFACE(FlxSort)

 public:
  FlxSort() = delete;

  static constexpr int32_t ASCENDING = -1;
  static constexpr int32_t DESCENDING = 1;

  static int32_t byValues(int32_t order, double value1, double value2) {
    if (value1 < value2) return order;
    if (value1 > value2) return -order;
    return 0;
  }
  // By the objects' `y` (game objects, or anything with a `y`).
  template <class T>
  static int32_t byY(int32_t order, const T* obj1, const T* obj2) {
    return byValues(order, obj1->y, obj2->y);
  }
};

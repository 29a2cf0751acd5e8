#pragma once
// The mouse in a recorded input frame: screen position, left-button state
// and wheel.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class MouseRecord : public Object {
  BT_CLASS(MouseRecord, Object)
 public:
  MouseRecord(int32_t x = 0, int32_t y = 0, int32_t button = 0, int32_t wheel = 0)
      : x(x), y(y), button(button), wheel(wheel) {}

  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;
};

#pragma once
// One keyboard key of a recorded input frame: its code and input state.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class CodeValuePair : public Object {
  BT_CLASS(CodeValuePair, Object)
 public:
  explicit CodeValuePair(int32_t code = 0, int32_t value = 0) : code(code), value(value) {}

  int32_t code = 0;
  int32_t value = 0;
};

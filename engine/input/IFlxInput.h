#pragma once
// The read-only view of one digital input (a key, a mouse button, a touch,
// a gamepad button): the four answers of its present state. Action inputs
// watch any kind of input through it.

#include "runtime/ReflectDecl.h"

class IFlxInput {
  BT_INTERFACE(IFlxInput)

 public:
  virtual ~IFlxInput() = default;
  virtual bool get_justReleased() const = 0;
  virtual bool get_released() const = 0;
  virtual bool get_pressed() const = 0;
  virtual bool get_justPressed() const = 0;
};

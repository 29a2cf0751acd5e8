#pragma once
// Marks a widget that the keyboard and gamepad widget cursor may point at.
// It has no members.

#include "runtime/ReflectDecl.h"

class ICursorPointable {
  BT_INTERFACE(ICursorPointable)

 public:
  virtual ~ICursorPointable() = default;
};

#pragma once
// A widget whose pointer input can be switched off: while `skipButtonUpdate`
// is true it ignores the mouse. A clickable container passes the value on
// to its clickable parts.

#include "runtime/ReflectDecl.h"

class IFlxUIClickable {
  BT_INTERFACE(IFlxUIClickable)

 public:
  virtual ~IFlxUIClickable() = default;
  virtual bool set_skipButtonUpdate(bool value) = 0;

  bool get_skipButtonUpdate() const { return skipButtonUpdate_; }

 protected:
  // Written by the implementers' set_skipButtonUpdate and by the plain
  // by-name store.
  bool skipButtonUpdate_ = false;
};

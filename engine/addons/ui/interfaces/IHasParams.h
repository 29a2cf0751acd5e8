#pragma once
// A widget carrying a list of parameters that travels with every event it
// sends. Widgets keep the caller's list itself, except the check box, which
// keeps a copy ending in its "checked" entry so that the caller's list never
// grows.

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class IHasParams {
  BT_INTERFACE(IHasParams)

 public:
  virtual ~IHasParams() = default;
  // Stores the list (each implementer may add to it) and returns it.
  virtual Ref<DynArray> set_params(Ref<DynArray> list) = 0;

  Ref<DynArray> get_params() const { return params_; }

 protected:
  // Written by the implementers' set_params (which may add to the list) and
  // by the plain by-name store.
  Ref<DynArray> params_;
};

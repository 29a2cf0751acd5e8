#pragma once
// A widget carrying a list of parameters that travels with every event it
// sends. The list is shared, never copied: a caller that keeps it sees what
// the widget appends (the check box appends its "checked" entry).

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

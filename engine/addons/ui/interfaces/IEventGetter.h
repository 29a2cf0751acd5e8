#pragma once
// A receiver of widget events and of requests by name (the screens, the root
// widget container, the tab menu). `getRequest` answers null for "no
// answer".

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class IEventGetter {
  BT_INTERFACE(IEventGetter)

 public:
  virtual ~IEventGetter() = default;
  virtual void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                        const Ref<DynArray>& params) = 0;
  virtual Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                             const Ref<DynArray>& params) = 0;
};

#pragma once
// A widget that can be given a new size: the layout code and owning widgets
// call `resize`; each implementer says what it changes.

#include "runtime/ReflectDecl.h"

class IResizable {
  BT_INTERFACE(IResizable)

 public:
  virtual ~IResizable() = default;
  virtual double get_width() const = 0;
  virtual double set_width(double value) = 0;
  virtual double get_height() const = 0;
  virtual double set_height(double value) = 0;
  virtual void resize(double width, double height) = 0;
};

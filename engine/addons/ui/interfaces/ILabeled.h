#pragma once
// A widget with a text label (the text button, the check box).

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxUIText;

class ILabeled {
  BT_INTERFACE(ILabeled)

 public:
  virtual ~ILabeled() = default;
  // The label, or null.
  virtual Ref<FlxUIText> getLabel() = 0;
  // Makes the text the widget's label; returns the label now held.
  virtual Ref<FlxUIText> setLabel(Ref<FlxUIText> label) = 0;
};

#pragma once
// Text fields as the debugger's windows, tool tips and completion rows show
// them: single-line, not wrapped, not selectable, in the debugger font, sized
// from their left edge, with the opacity taken from the colour's top byte.

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

namespace platform {
class BitmapData;
class TextField;
}  // namespace platform

class DebuggerUtil : public Object {
  BT_CLASS(DebuggerUtil, Object)

 public:
  DebuggerUtil() = delete;

  // A new text field at (x, y) in the debugger font of `size` points, its
  // text colour the low 24 bits of `color` and its alpha the top byte / 255.
  static Ref<platform::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFF,
                                                  int32_t size = 12);
  // The same set-up applied to a field the caller has; returns that field.
  static platform::TextField* initTextField(platform::TextField* textField, double x = 0, double y = 0,
                                            uint32_t color = 0xFFFFFFFF, int32_t size = 12);
  // Returns the bitmap as it is.
  static platform::BitmapData* fixSize(platform::BitmapData* bitmapData) { return bitmapData; }
};

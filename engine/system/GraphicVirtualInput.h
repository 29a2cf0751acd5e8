#pragma once
// The on-screen pad's picture (direction and action buttons, an analog
// stick's base and thumb), embedded in the program. Whatever size is asked
// for, the bitmap is the embedded 399 × 183 picture.

#include <cstdint>
#include <string>

#include "platform/BitmapData.h"
#include "runtime/ReflectDecl.h"

class GraphicVirtualInput : public platform::BitmapData {
 public:
  // The embedded resource the picture is read from.
  static std::string& resourceName();
  // The one it starts with; a constant, so no start-up order reads it unset.
  static constexpr const char* defaultResourceName = "__ASSET__:bitmap_engine_system_GraphicVirtualInput";

  // `width` and `height` are not used; a missing or undecodable resource
  // gives a 0 × 0 bitmap and a diagnostic.
  explicit GraphicVirtualInput(int width = 0, int height = 0, bool transparent = true,
                               uint32_t fillColor = 0xFFFFFFFF);

 private:
  GraphicVirtualInput(const Ref<platform::BitmapData>& decoded, bool transparent, uint32_t fillColor);
};

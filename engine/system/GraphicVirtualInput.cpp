/*
 * Decodes the picture before the bitmap exists and passes it to a second constructor, because the
 * base class needs the final size up front.
 */
#include "engine/system/GraphicVirtualInput.h"

#include "engine/system/FlxAssets.h"

std::string& GraphicVirtualInput::resourceName() {
  // Created on the first call, so start-up code elsewhere can already use it.
  static std::string name = defaultResourceName;
  return name;
}

GraphicVirtualInput::GraphicVirtualInput(int, int, bool transparent, uint32_t fillColor)
    : GraphicVirtualInput(decodeEngineImage(resourceName()), transparent, fillColor) {}

GraphicVirtualInput::GraphicVirtualInput(const Ref<platform::BitmapData>& decoded, bool transparent,
                                         uint32_t fillColor)
    : platform::BitmapData(decoded ? decoded->width() : 0, decoded ? decoded->height() : 0, transparent,
                           fillColor) {
  // A failed decode leaves nothing to copy.
  if (decoded && width() > 0)
    copyPixels(*decoded, decoded->rect(), platform::Point(0, 0));
}

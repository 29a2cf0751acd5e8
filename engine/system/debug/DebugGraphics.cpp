/*
 * Defines the debugger's picture classes from a single table of names, and fills bitmaps from
 * embedded PNG data. One macro turns each row of the table into the class's resource names and its
 * reflection entry; a second use of the same table resets the names. `adoptDebugImage` does the
 * loading: it registers the resources on first use, looks one up by name and hands the decoded
 * picture to the bitmap.
 */
#include "engine/system/debug/DebugGraphics.h"

#include <algorithm>

#include "platform/PngCodec.h"
#include "platform/Resources.h"
#include "runtime/Reflect.h"

void btRegisterResources_engine_debug();

void adoptDebugImage(platform::BitmapData& bitmap, const std::string& resourceName) {
  // The initializer of a function-local static runs once, so the resources are registered on the
  // first call and not again. The comma expression only gives the call a value to store.
  static const bool registered = (btRegisterResources_engine_debug(), true);
  (void)registered;
  size_t size = 0;
  const unsigned char* data = platform::Resources::data(resourceName, &size);
  // An unknown name, or data that does not decode, leaves the bitmap as it was passed in.
  if (!data) return;
  if (Ref<platform::BitmapData> decoded = platform::PngCodec::decode(data, size, true)) bitmap.adoptImage(*decoded);
}

namespace {

// Creation from the class: width, height, transparent, fill colour; missing
// or null entries take 0, 0, true and opaque white.
template <class T>
Ref<Object> createFromArgs(Args a) {
  // The fill colour travels as a signed 32-bit integer: opaque white is −1 there, and the cast to
  // `uint32_t` turns it back into 0xFFFFFFFF.
  return make<T>(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, true), uint32_t(argOr(a, 3, int32_t(0xFFFFFFFFu))));
}

std::string resourceOf(std::string fullName) {
  // Underscores already in the name stay, so "debug._Window.GraphicWindowHandle" becomes
  // "debug__Window_GraphicWindowHandle", with two in a row.
  std::replace(fullName.begin(), fullName.end(), '.', '_');
  return "__ASSET__:bitmap_" + fullName;
}

}  // namespace

// A picture's class: its resource is "__ASSET__:bitmap_" and its full name
// with '.' as '_', and it is created from width, height, transparent and
// fill colour like any bitmap.
#define BT_DEBUG_IMAGE_CLASS(Name, fullName)                             \
  const std::string Name::defaultResourceName = resourceOf(fullName);    \
  std::string Name::resourceName = Name::defaultResourceName;            \
  BT_REFLECT(Name, fullName) {                                           \
    c.scriptable();                                                      \
    c.factory(createFromArgs<Name>);                                     \
    c.staticField("resourceName", &Name::resourceName);                  \
  }

// Each row gives a class and its full reflected name. The resource name is derived from that full
// name, so changing it here also changes which embedded picture is looked up.
#define BT_DEBUG_IMAGES(X) \
  X(GraphicArrowLeft, "engine.system.debug.GraphicArrowLeft") \
  X(GraphicArrowRight, "engine.system.debug.GraphicArrowRight") \
  X(GraphicBitmapLog, "engine.system.debug.GraphicBitmapLog") \
  X(GraphicCloseButton, "engine.system.debug.GraphicCloseButton") \
  X(GraphicConsole, "engine.system.debug.GraphicConsole") \
  X(GraphicInteractive, "engine.system.debug.GraphicInteractive") \
  X(GraphicLog, "engine.system.debug.GraphicLog") \
  X(GraphicStats, "engine.system.debug.GraphicStats") \
  X(GraphicWatch, "engine.system.debug.GraphicWatch") \
  X(GraphicDrawDebug, "engine.system.debug._FlxDebugger.GraphicDrawDebug") \
  X(GraphicEngineLogo, "engine.system.debug._FlxDebugger.GraphicEngineLogo") \
  X(GraphicWindowHandle, "engine.system.debug._Window.GraphicWindowHandle") \
  X(GraphicCursorCross, "engine.system.debug.interaction.tools.GraphicCursorCross") \
  X(GraphicEraserTool, "engine.system.debug.interaction.tools._Eraser.GraphicEraserTool") \
  X(GraphicMoverTool, "engine.system.debug.interaction.tools._Mover.GraphicMoverTool") \
  X(GraphicTransformCursorDefault, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault") \
  X(GraphicTransformCursorRotate, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate") \
  X(GraphicTransformCursorScaleX, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX") \
  X(GraphicTransformCursorScaleXY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY") \
  X(GraphicTransformCursorScaleY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY") \
  X(GraphicTransformTool, "engine.system.debug.interaction.tools._Transform.GraphicTransformTool") \
  X(GraphicMaximizeButton, "engine.system.debug.stats._Stats.GraphicMaximizeButton") \
  X(GraphicMinimizeButton, "engine.system.debug.stats._Stats.GraphicMinimizeButton")

// In each expansion the default name is defined ahead of the current one that copies it; swapped,
// the copy would read a string not yet constructed.
BT_DEBUG_IMAGES(BT_DEBUG_IMAGE_CLASS)

void restoreDebugImageNames() {
// Walks the same table, so a class added there is restored here too. Only the names change;
// bitmaps that already exist keep their pictures.
#define BT_RESTORE_NAME(Name, fullName) Name::resourceName = Name::defaultResourceName;
  BT_DEBUG_IMAGES(BT_RESTORE_NAME)
#undef BT_RESTORE_NAME
}

#undef BT_DEBUG_IMAGES
#undef BT_DEBUG_IMAGE_CLASS

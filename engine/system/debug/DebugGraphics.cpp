#include "engine/system/debug/DebugGraphics.h"

#include <algorithm>

#include "platform/PngCodec.h"
#include "platform/Resources.h"
#include "runtime/Reflect.h"

void btRegisterResources_engine_debug();

void adoptDebugImage(platform::BitmapData& bitmap, const std::string& resourceName) {
  static const bool registered = (btRegisterResources_engine_debug(), true);
  (void)registered;
  size_t size = 0;
  const unsigned char* data = platform::Resources::data(resourceName, &size);
  if (!data) return;
  if (Ref<platform::BitmapData> decoded = platform::PngCodec::decode(data, size, true)) bitmap.adoptImage(*decoded);
}

namespace {

// Creation from the class: width, height, transparent, fill colour; missing
// or null entries take 0, 0, true and opaque white.
template <class T>
Ref<Object> createFromArgs(Args a) {
  return make<T>(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, true), uint32_t(argOr(a, 3, int32_t(0xFFFFFFFFu))));
}

std::string resourceOf(std::string fullName) {
  std::replace(fullName.begin(), fullName.end(), '.', '_');
  return "__ASSET__:bitmap_" + fullName;
}

}  // namespace

// A picture's class: its resource is "__ASSET__:bitmap_" and its full name
// with '.' as '_', and it is created from width, height, transparent and
// fill colour like any bitmap.
#define BT_DEBUG_IMAGE_CLASS(Name, fullName)                             \
  std::string Name::resourceName = resourceOf(fullName);                 \
  BT_REFLECT(Name, fullName) {                                           \
    c.factory(createFromArgs<Name>);                                     \
    c.staticField("resourceName", &Name::resourceName);                  \
  }

BT_DEBUG_IMAGE_CLASS(GraphicArrowLeft, "engine.system.debug.GraphicArrowLeft")
BT_DEBUG_IMAGE_CLASS(GraphicArrowRight, "engine.system.debug.GraphicArrowRight")
BT_DEBUG_IMAGE_CLASS(GraphicBitmapLog, "engine.system.debug.GraphicBitmapLog")
BT_DEBUG_IMAGE_CLASS(GraphicCloseButton, "engine.system.debug.GraphicCloseButton")
BT_DEBUG_IMAGE_CLASS(GraphicConsole, "engine.system.debug.GraphicConsole")
BT_DEBUG_IMAGE_CLASS(GraphicInteractive, "engine.system.debug.GraphicInteractive")
BT_DEBUG_IMAGE_CLASS(GraphicLog, "engine.system.debug.GraphicLog")
BT_DEBUG_IMAGE_CLASS(GraphicStats, "engine.system.debug.GraphicStats")
BT_DEBUG_IMAGE_CLASS(GraphicWatch, "engine.system.debug.GraphicWatch")
BT_DEBUG_IMAGE_CLASS(GraphicDrawDebug, "engine.system.debug._FlxDebugger.GraphicDrawDebug")
BT_DEBUG_IMAGE_CLASS(GraphicEngineLogo, "engine.system.debug._FlxDebugger.GraphicEngineLogo")
BT_DEBUG_IMAGE_CLASS(GraphicWindowHandle, "engine.system.debug._Window.GraphicWindowHandle")
BT_DEBUG_IMAGE_CLASS(GraphicCursorCross, "engine.system.debug.interaction.tools.GraphicCursorCross")
BT_DEBUG_IMAGE_CLASS(GraphicEraserTool, "engine.system.debug.interaction.tools._Eraser.GraphicEraserTool")
BT_DEBUG_IMAGE_CLASS(GraphicMoverTool, "engine.system.debug.interaction.tools._Mover.GraphicMoverTool")
BT_DEBUG_IMAGE_CLASS(GraphicTransformCursorDefault, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault")
BT_DEBUG_IMAGE_CLASS(GraphicTransformCursorRotate, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate")
BT_DEBUG_IMAGE_CLASS(GraphicTransformCursorScaleX, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX")
BT_DEBUG_IMAGE_CLASS(GraphicTransformCursorScaleXY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY")
BT_DEBUG_IMAGE_CLASS(GraphicTransformCursorScaleY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY")
BT_DEBUG_IMAGE_CLASS(GraphicTransformTool, "engine.system.debug.interaction.tools._Transform.GraphicTransformTool")
BT_DEBUG_IMAGE_CLASS(GraphicMaximizeButton, "engine.system.debug.stats._Stats.GraphicMaximizeButton")
BT_DEBUG_IMAGE_CLASS(GraphicMinimizeButton, "engine.system.debug.stats._Stats.GraphicMinimizeButton")

#undef BT_DEBUG_IMAGE_CLASS

#include "engine/system/debug/DebugGraphics.h"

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

}  // namespace

std::string GraphicArrowLeft::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicArrowLeft";
std::string GraphicArrowRight::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicArrowRight";
std::string GraphicBitmapLog::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicBitmapLog";
std::string GraphicCloseButton::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicCloseButton";
std::string GraphicConsole::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicConsole";
std::string GraphicInteractive::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicInteractive";
std::string GraphicLog::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicLog";
std::string GraphicStats::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicStats";
std::string GraphicWatch::resourceName = "__ASSET__:bitmap_engine_system_debug_GraphicWatch";
std::string GraphicDrawDebug::resourceName = "__ASSET__:bitmap_engine_system_debug__FlxDebugger_GraphicDrawDebug";
std::string GraphicEngineLogo::resourceName = "__ASSET__:bitmap_engine_system_debug__FlxDebugger_GraphicEngineLogo";
std::string GraphicWindowHandle::resourceName = "__ASSET__:bitmap_engine_system_debug__Window_GraphicWindowHandle";
std::string GraphicCursorCross::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools_GraphicCursorCross";
std::string GraphicEraserTool::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Eraser_GraphicEraserTool";
std::string GraphicMoverTool::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Mover_GraphicMoverTool";
std::string GraphicTransformCursorDefault::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault";
std::string GraphicTransformCursorRotate::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate";
std::string GraphicTransformCursorScaleX::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX";
std::string GraphicTransformCursorScaleXY::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY";
std::string GraphicTransformCursorScaleY::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY";
std::string GraphicTransformTool::resourceName = "__ASSET__:bitmap_engine_system_debug_interaction_tools__Transform_GraphicTransformTool";
std::string GraphicMaximizeButton::resourceName = "__ASSET__:bitmap_engine_system_debug_stats__Stats_GraphicMaximizeButton";
std::string GraphicMinimizeButton::resourceName = "__ASSET__:bitmap_engine_system_debug_stats__Stats_GraphicMinimizeButton";

BT_REFLECT(GraphicArrowLeft, "engine.system.debug.GraphicArrowLeft") {
  c.factory(createFromArgs<GraphicArrowLeft>);
  c.staticField("resourceName", &GraphicArrowLeft::resourceName);
}
BT_REFLECT(GraphicArrowRight, "engine.system.debug.GraphicArrowRight") {
  c.factory(createFromArgs<GraphicArrowRight>);
  c.staticField("resourceName", &GraphicArrowRight::resourceName);
}
BT_REFLECT(GraphicBitmapLog, "engine.system.debug.GraphicBitmapLog") {
  c.factory(createFromArgs<GraphicBitmapLog>);
  c.staticField("resourceName", &GraphicBitmapLog::resourceName);
}
BT_REFLECT(GraphicCloseButton, "engine.system.debug.GraphicCloseButton") {
  c.factory(createFromArgs<GraphicCloseButton>);
  c.staticField("resourceName", &GraphicCloseButton::resourceName);
}
BT_REFLECT(GraphicConsole, "engine.system.debug.GraphicConsole") {
  c.factory(createFromArgs<GraphicConsole>);
  c.staticField("resourceName", &GraphicConsole::resourceName);
}
BT_REFLECT(GraphicInteractive, "engine.system.debug.GraphicInteractive") {
  c.factory(createFromArgs<GraphicInteractive>);
  c.staticField("resourceName", &GraphicInteractive::resourceName);
}
BT_REFLECT(GraphicLog, "engine.system.debug.GraphicLog") {
  c.factory(createFromArgs<GraphicLog>);
  c.staticField("resourceName", &GraphicLog::resourceName);
}
BT_REFLECT(GraphicStats, "engine.system.debug.GraphicStats") {
  c.factory(createFromArgs<GraphicStats>);
  c.staticField("resourceName", &GraphicStats::resourceName);
}
BT_REFLECT(GraphicWatch, "engine.system.debug.GraphicWatch") {
  c.factory(createFromArgs<GraphicWatch>);
  c.staticField("resourceName", &GraphicWatch::resourceName);
}
BT_REFLECT(GraphicDrawDebug, "engine.system.debug._FlxDebugger.GraphicDrawDebug") {
  c.factory(createFromArgs<GraphicDrawDebug>);
  c.staticField("resourceName", &GraphicDrawDebug::resourceName);
}
BT_REFLECT(GraphicEngineLogo, "engine.system.debug._FlxDebugger.GraphicEngineLogo") {
  c.factory(createFromArgs<GraphicEngineLogo>);
  c.staticField("resourceName", &GraphicEngineLogo::resourceName);
}
BT_REFLECT(GraphicWindowHandle, "engine.system.debug._Window.GraphicWindowHandle") {
  c.factory(createFromArgs<GraphicWindowHandle>);
  c.staticField("resourceName", &GraphicWindowHandle::resourceName);
}
BT_REFLECT(GraphicCursorCross, "engine.system.debug.interaction.tools.GraphicCursorCross") {
  c.factory(createFromArgs<GraphicCursorCross>);
  c.staticField("resourceName", &GraphicCursorCross::resourceName);
}
BT_REFLECT(GraphicEraserTool, "engine.system.debug.interaction.tools._Eraser.GraphicEraserTool") {
  c.factory(createFromArgs<GraphicEraserTool>);
  c.staticField("resourceName", &GraphicEraserTool::resourceName);
}
BT_REFLECT(GraphicMoverTool, "engine.system.debug.interaction.tools._Mover.GraphicMoverTool") {
  c.factory(createFromArgs<GraphicMoverTool>);
  c.staticField("resourceName", &GraphicMoverTool::resourceName);
}
BT_REFLECT(GraphicTransformCursorDefault, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault") {
  c.factory(createFromArgs<GraphicTransformCursorDefault>);
  c.staticField("resourceName", &GraphicTransformCursorDefault::resourceName);
}
BT_REFLECT(GraphicTransformCursorRotate, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate") {
  c.factory(createFromArgs<GraphicTransformCursorRotate>);
  c.staticField("resourceName", &GraphicTransformCursorRotate::resourceName);
}
BT_REFLECT(GraphicTransformCursorScaleX, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX") {
  c.factory(createFromArgs<GraphicTransformCursorScaleX>);
  c.staticField("resourceName", &GraphicTransformCursorScaleX::resourceName);
}
BT_REFLECT(GraphicTransformCursorScaleXY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY") {
  c.factory(createFromArgs<GraphicTransformCursorScaleXY>);
  c.staticField("resourceName", &GraphicTransformCursorScaleXY::resourceName);
}
BT_REFLECT(GraphicTransformCursorScaleY, "engine.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY") {
  c.factory(createFromArgs<GraphicTransformCursorScaleY>);
  c.staticField("resourceName", &GraphicTransformCursorScaleY::resourceName);
}
BT_REFLECT(GraphicTransformTool, "engine.system.debug.interaction.tools._Transform.GraphicTransformTool") {
  c.factory(createFromArgs<GraphicTransformTool>);
  c.staticField("resourceName", &GraphicTransformTool::resourceName);
}
BT_REFLECT(GraphicMaximizeButton, "engine.system.debug.stats._Stats.GraphicMaximizeButton") {
  c.factory(createFromArgs<GraphicMaximizeButton>);
  c.staticField("resourceName", &GraphicMaximizeButton::resourceName);
}
BT_REFLECT(GraphicMinimizeButton, "engine.system.debug.stats._Stats.GraphicMinimizeButton") {
  c.factory(createFromArgs<GraphicMinimizeButton>);
  c.staticField("resourceName", &GraphicMinimizeButton::resourceName);
}

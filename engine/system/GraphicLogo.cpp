/*
 * Decodes the picture named by `resourceName` at construction, so a changed name affects only
 * logos made afterwards.
 */
#include "engine/system/GraphicLogo.h"

#include "engine/system/FlxAssets.h"
#include "runtime/Reflect.h"

// Must stay above `resourceName`, which copies it during start-up in order of definition.
const std::string GraphicLogo::defaultResourceName = "__ASSET__:bitmap_engine_system_GraphicLogo";
std::string GraphicLogo::resourceName = defaultResourceName;

GraphicLogo::GraphicLogo() : platform::BitmapData(0, 0, true, 0xFFFFFFFF) {
  if (Ref<platform::BitmapData> decoded = decodeEngineImage(resourceName)) adoptImage(*decoded);
}

BT_REFLECT(GraphicLogo, "engine.system.GraphicLogo") {
  c.scriptable();
  c.ctor<>();
  c.staticField("resourceName", &GraphicLogo::resourceName);
}

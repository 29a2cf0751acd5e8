/*
 * Fills `bytes` from the embedded resource named at construction, and traces the name when the
 * lookup fails.
 */
#include "engine/system/VirtualInputData.h"

#include "engine/system/FlxAssets.h"
#include "platform/Resources.h"
#include "runtime/Trace.h"

std::string& VirtualInputData::resourceName() {
  static std::string name = defaultResourceName;
  return name;
}

VirtualInputData::VirtualInputData(int32_t) {
  // Comes before the lookup, which can only find resources that are registered.
  ensureEngineResources();
  if (auto b = platform::Resources::getBytes(resourceName())) {
    bytes = std::move(*b);
  } else {
    BT_TRACE("embedded resource " + resourceName() + " not found");
  }
}

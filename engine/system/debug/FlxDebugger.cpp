/*
 * Registers the root sprite and the layout enum for reflection, listing the layouts in their
 * declared order.
 */
#include "engine/system/debug/FlxDebugger.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxDebugger, "engine.system.debug.FlxDebugger") { c.ctor<>(); }

BT_REFLECT_ENUM(FlxDebuggerLayout, "engine.system.debug.FlxDebuggerLayout") {
  e.values({"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"});
}

FlxDebugger::FlxDebugger() = default;
FlxDebugger::~FlxDebugger() = default;

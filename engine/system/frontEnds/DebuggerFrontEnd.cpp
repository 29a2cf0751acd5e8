/*
 * Publishes the debugger's settings by name and implements their setters. Precision lives in a
 * static of the string utility, while the two flags live in this object. The window operations are
 * registered as lambdas that ignore their argument list, so a call by name with any number of
 * arguments is accepted.
 */
#include "engine/system/frontEnds/DebuggerFrontEnd.h"

#include "engine/util/FlxStringUtil.h"
#include "runtime/Reflect.h"

BT_REFLECT(DebuggerFrontEnd, "engine.system.frontEnds.DebuggerFrontEnd") {
  c.ctor<>();
  c.property("precision", &DebuggerFrontEnd::get_precision, &DebuggerFrontEnd::set_precision);
  c.field("toggleKeys", &DebuggerFrontEnd::toggleKeys);
  c.property("drawDebug", &DebuggerFrontEnd::get_drawDebug, &DebuggerFrontEnd::set_drawDebug, &DebuggerFrontEnd::drawDebug_);
  c.property("drawDebugChanged", &DebuggerFrontEnd::drawDebugChanged);
  c.property("visibilityChanged", &DebuggerFrontEnd::visibilityChanged);
  c.property("visible", &DebuggerFrontEnd::get_visible, &DebuggerFrontEnd::set_visible, &DebuggerFrontEnd::visible_);
  // The debugger's window operations: accepted, without effect.
  c.method("track", [](DebuggerFrontEnd&, Args) {});
  c.method("setLayout", [](DebuggerFrontEnd&, Args) {});
  c.method("resetLayout", [](DebuggerFrontEnd&, Args) {});
  // The one window operation that hands back a result: the caller gets an empty Dynamic, so no
  // button object exists to configure.
  c.method("addButton", [](DebuggerFrontEnd&, Args) { return Dynamic(); });
  c.method("removeButton", [](DebuggerFrontEnd&, Args) {});
  c.method("addTrackerProfile", [](DebuggerFrontEnd&, Args) {});
}

// Both signals are created here so that listeners can be attached at once, although the setters
// below never dispatch them.
DebuggerFrontEnd::DebuggerFrontEnd() : drawDebugChanged(make<FlxSignal>()), visibilityChanged(make<FlxSignal>()) {}

int32_t DebuggerFrontEnd::get_precision() const { return FlxStringUtil::debugPrecision; }
// Writes straight through to the shared static, so the new precision applies to every reader of it
// and not just to this object.
int32_t DebuggerFrontEnd::set_precision(int32_t value) { return FlxStringUtil::debugPrecision = value; }

bool DebuggerFrontEnd::set_drawDebug(bool value) {
  if (drawDebug_ != value) drawDebug_ = value;
  return value;
}

bool DebuggerFrontEnd::set_visible(bool value) {
  if (visible_ != value) visible_ = value;
  return value;
}

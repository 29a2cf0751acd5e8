/*
 * Registers the value names for reflection, in the enum's own order.
 */
#include "engine/util/FlxVerticalAlign.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxVerticalAlign, "engine.util.FlxVerticalAlign") { e.values({"TOP", "CENTER", "BOTTOM"}); }

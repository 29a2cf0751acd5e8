/*
 * Registers the names in declaration order, matching the enum's indices.
 */
#include "engine/util/FlxHorizontalAlign.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxHorizontalAlign, "engine.util.FlxHorizontalAlign") { e.values({"LEFT", "CENTER", "RIGHT"}); }

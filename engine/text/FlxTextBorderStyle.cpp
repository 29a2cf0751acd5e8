/*
 * Registers the border styles' names for reflection, in the enum's order.
 */
#include "engine/text/FlxTextBorderStyle.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxTextBorderStyle, "engine.text.FlxTextBorderStyle") {
  e.values({"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"});
}

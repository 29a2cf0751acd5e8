/*
 * Registers the eight fill directions for reflection by name, in the same order as the enum's
 * ordinals.
 */
#include "engine/ui/FlxBarFillDirection.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxBarFillDirection, "engine.ui.FlxBarFillDirection") {
  e.values({"LEFT_TO_RIGHT", "RIGHT_TO_LEFT", "TOP_TO_BOTTOM", "BOTTOM_TO_TOP", "HORIZONTAL_INSIDE_OUT",
            "HORIZONTAL_OUTSIDE_IN", "VERTICAL_INSIDE_OUT", "VERTICAL_OUTSIDE_IN"});
}

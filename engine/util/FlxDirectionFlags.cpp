/*
 * Turns a set of side flags into an angle or a text, and registers these and the header's inline
 * set operations for scripts.
 */
#include "engine/util/FlxDirectionFlags.h"

#include <cmath>

#include "runtime/Reflect.h"

double FlxDirectionFlags::get_degrees() const noexcept {
  // The whole value must match a case, so opposite or three-sided sets such as LEFT | RIGHT fall
  // to 0, the same answer as RIGHT.
  switch (value) {
    case LEFT: return 180;
    case UP: return -90;
    case UP | LEFT: return -135;
    case UP | RIGHT: return -45;
    case DOWN: return 90;
    case DOWN | LEFT: return 135;
    case DOWN | RIGHT: return 45;
    default: return 0;
  }
}

double FlxDirectionFlags::get_radians() const noexcept { return M_PI / 180 * get_degrees(); }

std::string FlxDirectionFlags::toString() const {
  if (value == NONE) return "NONE";
  std::string text;
  if (has(LEFT)) text += " | L";
  if (has(RIGHT)) text += " | R";
  if (has(UP)) text += " | U";
  if (has(DOWN)) text += " | D";
  // Each letter was added with a leading separator, cut here: " | L | D" becomes "L | D". A
  // nonzero value with no complete side bit leaves the text empty.
  return text.size() >= 3 ? text.substr(3) : text;
}

// The operations take the flags as their first argument when called by name.
BT_REFLECT(FlxDirectionFlags, "engine.util.FlxDirectionFlags") {
  c.scriptable();
  c.staticMethod("get_degrees", &FlxDirectionFlags::get_degrees);
  c.staticMethod("get_radians", &FlxDirectionFlags::get_radians);
  c.staticMethod("has", &FlxDirectionFlags::has);
  c.staticMethod("hasAny", &FlxDirectionFlags::hasAny);
  c.staticMethod("with", &FlxDirectionFlags::with);
  c.staticMethod("without", &FlxDirectionFlags::without);
  c.staticMethod("toString", &FlxDirectionFlags::toString);
  c.staticMethod("fromBools", &FlxDirectionFlags::fromBools);
}

#include "engine/util/FlxDirectionFlags.h"

#include <cmath>

#include "runtime/Reflect.h"

double FlxDirectionFlags::get_degrees() const noexcept {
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
  return text.size() >= 3 ? text.substr(3) : text;
}

// The operations take the flags as their first argument when called by name.
BT_REFLECT(FlxDirectionFlags, "engine.util.FlxDirectionFlags") {
  c.staticMethod("get_degrees", [](Args a) -> Dynamic { return FlxDirectionFlags(argOr(a, 0, 0)).get_degrees(); });
  c.staticMethod("get_radians", [](Args a) -> Dynamic { return FlxDirectionFlags(argOr(a, 0, 0)).get_radians(); });
  c.staticMethod("has", [](Args a) -> Dynamic { return FlxDirectionFlags(argOr(a, 0, 0)).has(argOr(a, 1, 0)); });
  c.staticMethod("hasAny", [](Args a) -> Dynamic { return FlxDirectionFlags(argOr(a, 0, 0)).hasAny(argOr(a, 1, 0)); });
  c.staticMethod("with", [](Args a) -> Dynamic {
    return FlxDirectionFlags(argOr(a, 0, 0)).with(argOr(a, 1, 0)).value;
  });
  c.staticMethod("without", [](Args a) -> Dynamic {
    return FlxDirectionFlags(argOr(a, 0, 0)).without(argOr(a, 1, 0)).value;
  });
  c.staticMethod("toString", [](Args a) -> Dynamic { return FlxDirectionFlags(argOr(a, 0, 0)).toString(); });
  c.staticMethod("fromBools", [](Args a) -> Dynamic {
    return FlxDirectionFlags::fromBools(argOr(a, 0, false), argOr(a, 1, false), argOr(a, 2, false), argOr(a, 3, false))
        .value;
  });
}

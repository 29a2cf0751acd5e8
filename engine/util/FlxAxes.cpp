/*
 * Converts axis codes to and from text and publishes `FlxAxes` by name, where an axis choice
 * travels as its plain integer code.
 */
#include "engine/util/FlxAxes.h"

#include <cctype>

#include "runtime/Error.h"
#include "runtime/Reflect.h"

std::optional<std::string> FlxAxes::toString() const {
  switch (value) {
    case NONE: return std::string("none");
    case X: return std::string("x");
    case Y: return std::string("y");
    case XY: return std::string("xy");
    // The integer constructor accepts any code, so a value such as 2 can arrive here and has no
    // name.
    default: return std::nullopt;
  }
}

FlxAxes FlxAxes::fromString(const std::optional<std::string>& text) {
  if (!text) return NONE;
  std::string lower = *text;
  // `std::tolower` is undefined for negative values other than EOF, hence the cast for bytes above
  // 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "x") return X;
  if (lower == "y") return Y;
  if (lower == "both" || lower == "xy" || lower == "yx") return XY;
  if (lower == "none" || lower.empty()) return NONE;
  throw Error("Invalid axes value: " + *text);
}

BT_REFLECT(FlxAxes, "engine.util.FlxAxes") {
  c.scriptable();
  c.staticMethod("get_self", &FlxAxes::get_self);
  c.staticMethod("get_x", &FlxAxes::get_x);
  c.staticMethod("get_y", &FlxAxes::get_y);
  c.staticMethod("toString", &FlxAxes::toString);
  c.staticMethod("fromBools", &FlxAxes::fromBools);
  c.staticMethod("fromString", [](Args a) -> Dynamic {
    std::optional<std::string> text;
    // An argument that is not a string leaves `text` unset, so it yields NONE instead of raising.
    if (!a.empty() && a[0].isString()) text = a[0].asString();
    return FlxAxes::fromString(text).value;
  });
}

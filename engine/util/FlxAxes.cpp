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
    default: return std::nullopt;
  }
}

FlxAxes FlxAxes::fromString(const std::optional<std::string>& text) {
  if (!text) return NONE;
  std::string lower = *text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "x") return X;
  if (lower == "y") return Y;
  if (lower == "both" || lower == "xy" || lower == "yx") return XY;
  if (lower == "none" || lower.empty()) return NONE;
  throw Error("Invalid axes value: " + *text);
}

BT_REFLECT(FlxAxes, "engine.util.FlxAxes") {
  c.staticMethod("get_self", [](Args a) -> Dynamic { return FlxAxes(argOr(a, 0, 0)).get_self(); });
  c.staticMethod("get_x", [](Args a) -> Dynamic { return FlxAxes(argOr(a, 0, 0)).get_x(); });
  c.staticMethod("get_y", [](Args a) -> Dynamic { return FlxAxes(argOr(a, 0, 0)).get_y(); });
  c.staticMethod("toString", [](Args a) -> Dynamic { return toDynamic(FlxAxes(argOr(a, 0, 0)).toString()); });
  c.staticMethod("fromBools", [](Args a) -> Dynamic {
    return FlxAxes::fromBools(argOr(a, 0, false), argOr(a, 1, false)).value;
  });
  c.staticMethod("fromString", [](Args a) -> Dynamic {
    std::optional<std::string> text;
    if (!a.empty() && a[0].isString()) text = a[0].asString();
    return FlxAxes::fromString(text).value;
  });
}

#include "engine/util/FlxDirection.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxDirection, "engine.util.FlxDirection") {
  c.staticMethod("toString", [](Args a) -> Dynamic { return toDynamic(FlxDirection(argOr(a, 0, 0)).toString()); });
}

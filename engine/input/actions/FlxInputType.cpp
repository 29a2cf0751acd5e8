/*
 * Registers the two type names, in enumerator order, and looks a value's text up by its index.
 */
#include "engine/input/actions/FlxInputType.h"

#include "runtime/Reflect.h"

BT_REFLECT_ENUM(FlxInputType, "engine.input.actions.FlxInputType") { e.values({"DIGITAL", "ANALOG"}); }

std::string toString(FlxInputType type) {
  return btEnumOf(static_cast<FlxInputType*>(nullptr)).valueName(static_cast<int32_t>(type));
}

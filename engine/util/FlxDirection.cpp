/*
 * Makes the direction type scriptable, with its letter lookup as a static.
 */
#include "engine/util/FlxDirection.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxDirection, "engine.util.FlxDirection") {
  c.scriptable();
  c.staticMethod("toString", &FlxDirection::toString);
}

/*
 * Registers a constructor and four methods by name that take any arguments and do nothing.
 */
#include "engine/system/frontEnds/BitmapLogFrontEnd.h"

#include "runtime/Reflect.h"

BT_REFLECT(BitmapLogFrontEnd, "engine.system.frontEnds.BitmapLogFrontEnd") {
  c.ctor<>();
  for (const char* name : {"add", "clear", "clearAt", "viewCache"}) c.method(name, [](BitmapLogFrontEnd&, Args) {});
}

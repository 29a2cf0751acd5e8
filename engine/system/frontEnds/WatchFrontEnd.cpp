/*
 * Registers ten operation names with one empty handler, so calls by name resolve, ignore their
 * arguments and do nothing.
 */
#include "engine/system/frontEnds/WatchFrontEnd.h"

#include "runtime/Reflect.h"

BT_REFLECT(WatchFrontEnd, "engine.system.frontEnds.WatchFrontEnd") {
  c.ctor<>();
  for (const char* name : {"add", "remove", "addQuick", "removeQuick", "addFunction", "removeFunction",
                           "addExpression", "removeExpression", "addMouse", "removeMouse"})
    c.method(name, [](WatchFrontEnd&, Args) {});
}

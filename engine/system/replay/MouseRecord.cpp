/*
 * Makes the record constructible from four integers, in field order, and its fields reachable by
 * name.
 */
#include "engine/system/replay/MouseRecord.h"

#include "runtime/Reflect.h"

BT_REFLECT(MouseRecord, "engine.system.replay.MouseRecord") {
  c.ctor<int32_t, int32_t, int32_t, int32_t>();
  c.field("x", &MouseRecord::x);
  c.field("y", &MouseRecord::y);
  c.field("button", &MouseRecord::button);
  c.field("wheel", &MouseRecord::wheel);
}

/*
 * Makes the pair constructible from two integers and both fields reachable by name.
 */
#include "engine/system/replay/CodeValuePair.h"

#include "runtime/Reflect.h"

BT_REFLECT(CodeValuePair, "engine.system.replay.CodeValuePair") {
  c.ctor<int32_t, int32_t>();
  c.field("code", &CodeValuePair::code);
  c.field("value", &CodeValuePair::value);
}

#include "engine/util/FlxDestroyUtil.h"

BT_REFLECT(IFlxDestroyable, "engine.util.IFlxDestroyable") {
  c.method("destroy", &IFlxDestroyable::destroy);
}

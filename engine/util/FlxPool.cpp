/*
 * Exposes the pools to scripts through their untyped face. Writes to the free count are checked
 * here, while the object, list and factory operations go to the virtual methods each typed pool
 * implements.
 */
#include "engine/util/FlxPool.h"

#include <string>

#include "runtime/Reflect.h"

void FlxBasePool::set_countChecked(int32_t count) {
  const int32_t size = static_cast<int32_t>(arraySize());
  // The array's length includes stale entries, so raising the count makes those available again.
  // With five entries, 8 is stored as 5 and -2 as 0.
  if (count < 0 || count > size) {
    trace("FlxPool._count: " + std::to_string(count) + " is outside 0.." + std::to_string(size) + ", kept within");
    count = count < 0 ? 0 : size;
  }
  _count = count;
}

BT_REFLECT(IFlxPool, "engine.util.IFlxPool") {
  c.scriptable();
  c.method("preAllocate", &IFlxPool::preAllocate);
  c.method("clear", &IFlxPool::clearPool);
}

BT_REFLECT(IFlxPooled, "engine.util.IFlxPooled") {
  c.scriptable();
  c.implements<IFlxDestroyable>();
  c.method("put", &IFlxPooled::put);
}

// Every pool by name, typed or not. Created by name it is the untyped pool
// over any destroyable object, built by a factory function value.
BT_REFLECT(FlxBasePool, "engine.util.FlxPool") {
  c.scriptable();
  c.factory([](Args a) {
    // The pool starts with an empty factory; without a function argument, get on an empty pool
    // returns null.
    Ref<FlxAnyPool> pool = make<FlxAnyPool>(FlxAnyPool::Factory());
    if (!a.empty() && !a[0].isNull()) pool->set_factory(a[0]);
    return pool;
  });
  c.implements<IFlxPool>();
  c.property("_pool", &FlxBasePool::get_poolList, &FlxBasePool::set_poolList).scriptWritable();
  c.property("_class", &FlxBasePool::get_factory, &FlxBasePool::set_factory).scriptWritable();
  c.property("_count", &FlxBasePool::_count, &FlxBasePool::set_countChecked).scriptWritable();
  c.property("length", &FlxBasePool::get_length);
  c.method("get", &FlxBasePool::getObject);
  c.method("put", &FlxBasePool::putObject);
  c.method("putUnsafe", &FlxBasePool::putUnsafeObject);
  c.method("preAllocate", &FlxBasePool::preAllocate);
  // This clear returns the old list, unlike the interface's.
  c.method("clear", &FlxBasePool::clearObjects);
}

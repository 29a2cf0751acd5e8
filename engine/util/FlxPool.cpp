#include "engine/util/FlxPool.h"

BT_REFLECT(IFlxPool, "engine.util.IFlxPool") {
  c.method("preAllocate", &IFlxPool::preAllocate);
  c.method("clear", &IFlxPool::clearPool);
}

BT_REFLECT(IFlxPooled, "engine.util.IFlxPooled") {
  c.implements<IFlxDestroyable>();
  c.method("put", &IFlxPooled::put);
}

// The untyped pool by name: over any destroyable object, built by a factory
// function value.
BT_REFLECT(FlxAnyPool, "engine.util.FlxPool") {
  c.factory([](Args a) {
    Dynamic factory = a.empty() ? Dynamic() : a[0];
    return make<FlxAnyPool>([factory]() -> Ref<Object> {
      if (!factory.isFunction()) return nullptr;
      Dynamic made = factory.call({});
      return Ref<Object>(made.object());
    });
  });
  c.implements<IFlxPool>();
  c.field("_pool", &FlxAnyPool::_pool).scriptWritable();
  c.field("_count", &FlxAnyPool::_count).scriptWritable();
  c.property("_class", [](FlxAnyPool& p) -> Dynamic {
    FlxAnyPool::Factory f = p._class;
    return Dynamic::function([f](Args) -> Dynamic { return f ? Dynamic(f()) : Dynamic(); });
  }, [](FlxAnyPool& p, const Dynamic& v) {
    if (!v.isFunction()) throw Error("FlxPool._class: a function is expected");
    p._class = [v]() -> Ref<Object> { return Ref<Object>(v.call({}).object()); };
  }).scriptWritable();
  c.property("length", &FlxAnyPool::get_length);
  c.method("get", &FlxAnyPool::get);
  c.method("put", &FlxAnyPool::put);
  c.method("putUnsafe", &FlxAnyPool::putUnsafe);
  c.method("preAllocate", &FlxAnyPool::preAllocate);
  c.method("clear", &FlxAnyPool::clear);
}

/*
 * Registers the effect interface's members by name, without a factory because the class is
 * abstract; a missing or null argument reaches `apply` as a null bitmap, which the effect itself
 * must handle.
 */
#include "engine/addons/effects/chainable/IFlxEffect.h"

#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

BT_REFLECT(IFlxEffect, "engine.addons.effects.chainable.IFlxEffect") {
  c.scriptable();
  c.field("active", &IFlxEffect::active);
  c.field("offset", &IFlxEffect::offset);
  c.method("destroy", &IFlxEffect::destroy);
  c.method("update", &IFlxEffect::update);
  c.method("apply", [](IFlxEffect& e, Args a) -> Dynamic {
    Ref<platform::BitmapData> bitmap;
    if (!a.empty() && !a[0].isNull()) bitmap = requiredObjectArg<platform::BitmapData>(a, 0, "apply");
    return toDynamic(e.apply(bitmap));
  });
  c.implements<IFlxDestroyable>();
}

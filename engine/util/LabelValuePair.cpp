/*
 * Hands out label and value pairs from one shared pool. `weak` takes a pair and fills it through
 * `create`, `put` gives it back, and `destroy` empties it so that a free pair holds on to no
 * value.
 */
#include "engine/util/LabelValuePair.h"

#include "runtime/Reflect.h"

Ref<FlxPool<LabelValuePair>> LabelValuePair::_pool;

void LabelValuePair::initClass() {
  _pool = make<FlxPool<LabelValuePair>>([] { return make<LabelValuePair>(); });
}

FlxPool<LabelValuePair>* LabelValuePair::pool() {
  // Built on first use, and built again if a script has set `_pool` to null.
  if (!_pool) initClass();
  return _pool.get();
}

Ref<LabelValuePair> LabelValuePair::weak(const std::string& label, const Dynamic& value) {
  Ref<LabelValuePair> pair = pool()->get();
  pair->create(label, value);
  return pair;
}

LabelValuePair* LabelValuePair::create(const std::string& newLabel, const Dynamic& newValue) {
  label = newLabel;
  hasLabel = true;
  value = newValue;
  return this;
}

void LabelValuePair::put() { pool()->put(Ref<LabelValuePair>(this)); }

void LabelValuePair::destroy() {
  label.clear();
  hasLabel = false;
  value = Dynamic();
}

BT_REFLECT(LabelValuePair, "engine.util.LabelValuePair") {
  c.scriptable();
  c.ctor<>();
  c.implements<IFlxDestroyable>();
  c.property("label", [](LabelValuePair& p) { return p.hasLabel ? Dynamic(p.label) : Dynamic(); },
             [](LabelValuePair& p, const Dynamic& v) {
               if (!v.isNull() && !v.isString()) throw Error("LabelValuePair.label: a text is expected");
               // Writing null clears the flag, so the getter gives null again and not an empty
               // text.
               p.hasLabel = v.isString();
               p.label = v.asString();
             });
  c.field("value", &LabelValuePair::value);
  c.staticProperty("_pool", +[]() -> Dynamic { return Dynamic(LabelValuePair::_pool); },
                   +[](const Dynamic& v) {
                     auto* p = v.objectAs<FlxPool<LabelValuePair>>();
                     // The cast yields null both for null and for a foreign object. Only the
                     // foreign object is refused; null empties the field.
                     if (!v.isNull() && !p) throw Error("LabelValuePair._pool: a pair pool is expected");
                     LabelValuePair::_pool = Ref<FlxPool<LabelValuePair>>(p);
                   }).scriptWritable();
  c.staticMethod("weak", &LabelValuePair::weak);
  c.method("create", &LabelValuePair::create);
  c.method("put", &LabelValuePair::put);
  c.method("destroy", &LabelValuePair::destroy);
}

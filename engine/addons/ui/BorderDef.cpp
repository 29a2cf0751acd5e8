#include "engine/addons/ui/BorderDef.h"

#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"

FlxText* BorderDef::apply(FlxText* text) const {
  if (!text) return text;
  text->set_borderStyle(style);
  text->set_borderColor(color);
  text->set_borderSize(size);
  text->set_borderQuality(quality);
  return text;
}

BT_REFLECT(BorderDef, "engine.addons.ui.BorderDef") {
  c.factory([](Args a) {
    return make<BorderDef>(argOr(a, 0, FlxTextBorderStyle::NONE), argOr(a, 1, uint32_t{0}), argOr(a, 2, 1.0),
                           argOr(a, 3, 1.0));
  });
  c.field("style", &BorderDef::style);
  c.field("color", &BorderDef::color);
  c.field("size", &BorderDef::size);
  c.field("quality", &BorderDef::quality);
  c.method("apply", [](BorderDef& b, Args a) -> Dynamic {
    Ref<FlxText> t = argOr(a, 0, Ref<FlxText>());
    b.apply(t.get());
    return Dynamic(t);
  });
  c.method("clone", &BorderDef::clone);
}

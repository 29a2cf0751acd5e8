#include "engine/ui/FlxSpriteButton.h"

#include "engine/math/FlxPoint.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSpriteButton, "engine.ui.FlxSpriteButton") {
  c.factory([](Args a) -> Ref<Object> {
    Ref<FlxSprite> label;
    if (a.size() > 2 && !a[2].isNull() && (!fromDynamic(a[2], label) || !label))
      throw ArgumentError("FlxSpriteButton: the label must be a sprite");
    FlxTypedButton::Callback onClick;
    if (a.size() > 3 && !a[3].isNull() && !fromDynamic(a[3], onClick))
      throw ArgumentError("FlxSpriteButton: the click callback must be a function");
    return make<FlxSpriteButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), label, std::move(onClick));
  });
}

FlxSpriteButton::FlxSpriteButton(double x, double y, Ref<FlxSprite> label, Callback onClick)
    : FlxTypedButton(x, y, std::move(onClick)) {
  for (const Ref<FlxPoint>& offset : labelOffsets) offset->add(-1, 4);
  set_label(std::move(label));
}

/*
 * Keeps a sprite label centred on its button, after a resize as well. When the label is a group,
 * its members are first lined up with each other, and then the base button places the group as a
 * whole.
 */
#include "engine/addons/ui/FlxUISpriteButton.h"

#include "engine/group/FlxTypedSpriteGroup.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

FlxUISpriteButton::FlxUISpriteButton(double x, double y, Ref<FlxSprite> sprite, Callback onClick)
    : FlxUITypedButton(x, y, std::move(onClick)) {
  for (std::optional<uint32_t>* c :
       {&up_color, &over_color, &down_color, &up_toggle_color, &over_toggle_color, &down_toggle_color})
    *c = 0xFFFFFFFFu;
  if (sprite) set_label(std::move(sprite));
}

void FlxUISpriteButton::resize(double width, double height) {
  FlxUITypedButton::resize(width, height);
  // Runs after the base resize so that the label is centred on the new size.
  autoCenterLabel();
}

void FlxUISpriteButton::autoCenterLabel() {
  if (!label_) return;
  if (auto* group = dynamic_cast<FlxTypedSpriteGroupBase*>(label_.get()); group && group->group) {
    // The members' own positions: first around one shared centre, then
    // each centred in the span of them all.
    auto eachMember = [&](auto&& fn) {
      for (const Ref<FlxBasic>& m : group->group->members)
        if (auto* s = dynamic_cast<FlxSprite*>(m.get())) fn(*s);
    };
    // Puts every member's centre at 0, which removes the offsets left by earlier placing. Members
    // 20 and 60 wide go to -10 and -30, so the span is 60.
    eachMember([](FlxSprite& s) {
      s.set_x(-0.5 * s.get_width());
      s.set_y(-0.5 * s.get_height());
    });
    // Measured only now, between the passes: with a span of 60, the members 20 and 60 wide then go
    // to 20 and 0.
    const double W = group->get_width(), H = group->get_height();
    eachMember([&](FlxSprite& s) {
      s.set_x((W - s.get_width()) * 0.5);
      s.set_y((H - s.get_height()) * 0.5);
    });
  }
  FlxUITypedButton::autoCenterLabel();
}

BT_REFLECT(FlxUISpriteButton, "engine.addons.ui.FlxUISpriteButton") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    Ref<FlxSprite> label;
    // Null counts as no label; a value that does not convert to a sprite throws.
    if (a.size() > 2 && !a[2].isNull() && (!fromDynamic(a[2], label) || !label))
      throw ArgumentError("FlxUISpriteButton: the label must be a sprite");
    FlxTypedButton::Callback onClick;
    if (a.size() > 3 && !a[3].isNull() && !fromDynamic(a[3], onClick))
      throw ArgumentError("FlxUISpriteButton: the click callback must be a function");
    return make<FlxUISpriteButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), label, std::move(onClick));
  });
  c.method("resize", &FlxUISpriteButton::resize);
  c.method("autoCenterLabel", &FlxUISpriteButton::autoCenterLabel);
}

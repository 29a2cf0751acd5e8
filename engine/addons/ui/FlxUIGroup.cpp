#include "engine/addons/ui/FlxUIGroup.h"

#include <cmath>
#include <limits>

#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "runtime/Reflect.h"

FlxUIGroup::FlxUIGroup(double x, double y) : FlxUIWidget<FlxTypedSpriteGroup<FlxSprite>>(x, y) {}

Ref<FlxSprite> FlxUIGroup::add(const Ref<FlxSprite>& sprite) {
  // A member added again is not offset by the group's position a second
  // time (the sprite group's own add moves it before refusing it).
  Ref<FlxSprite> added = sprite && hasThis(sprite.get()) ? sprite : FlxTypedSpriteGroupBase::add(sprite);
  if (autoBounds) calcBounds();
  return added;
}

Ref<FlxSprite> FlxUIGroup::remove(FlxSprite* sprite, bool splice) {
  // A sprite that is no member keeps its place (the base takes the group's
  // position off before it looks for the sprite).
  Ref<FlxSprite> removed = hasThis(sprite) ? FlxTypedSpriteGroupBase::remove(sprite, splice) : nullptr;
  if (autoBounds) calcBounds();
  return removed;
}

void FlxUIGroup::destroy() {
  name = std::nullopt;
  FlxTypedSpriteGroupBase::destroy();
}

bool FlxUIGroup::hasThis(const FlxSprite* sprite) const { return sprite && group && group->indexOf(sprite) >= 0; }

void FlxUIGroup::calcBounds(FlxRect* rect) {
  if (!group || group->length == 0) {
    set_width(set_height(0));
    return;
  }
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  bool any = false;
  forEachMember([&](FlxSprite* s) {
    any = true;
    double w = 0, h = 0;
    if (auto* widget = dynamic_cast<IFlxUIWidget*>(s)) {
      w = widget->get_width();
      h = widget->get_height();
    }
    left = std::min(left, s->get_x());
    right = std::max(right, s->get_x() + w);
    top = std::min(top, s->get_y());
    bottom = std::max(bottom, s->get_y() + h);
  });
  if (!any) {  // only empty slots: bounds of nothing, not of infinities
    set_width(set_height(0));
    return;
  }
  set_width(right - left);
  set_height(bottom - top);
  if (rect) {
    rect->x = left;
    rect->y = top;
    rect->width = get_width();
    rect->height = get_height();
  }
}

void FlxUIGroup::floorAll() {
  forEachMember([](FlxSprite* s) {
    s->set_x(std::floor(s->get_x()));
    s->set_y(std::floor(s->get_y()));
  });
}

void FlxUIGroup::setScrollFactor(double x, double y) {
  forEachMember([=](FlxSprite* s) {
    s->scrollFactor->set_x(x);
    s->scrollFactor->set_y(y);
  });
}

BT_REFLECT(FlxUIGroup, "engine.addons.ui.FlxUIGroup") {
  c.scriptable();
  c.ctor<double, double>();
  c.field("autoBounds", &FlxUIGroup::autoBounds);
  c.method("hasThis", &FlxUIGroup::hasThis);
  c.method("calcBounds", &FlxUIGroup::calcBounds);
  c.method("floorAll", &FlxUIGroup::floorAll);
  c.method("setScrollFactor", &FlxUIGroup::setScrollFactor);
  c.implements<IFlxUIWidget>();
}

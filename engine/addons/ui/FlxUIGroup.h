#pragma once
// The named sprite group every compound widget is built on: a sprite group
// of `FlxSprite` that is also a widget (a name, the switch that lets its
// events reach the screen) and, while `autoBounds` is set, recomputes its
// bounds whenever a member is added or removed. Walks over the members
// skip empty slots and re-read the slot count before every slot.

#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/group/FlxTypedSpriteGroup.h"

class FlxRect;

class FlxUIGroup : public FlxUIWidget<FlxTypedSpriteGroup<FlxSprite>> {
  BT_CLASS(FlxUIGroup, FlxTypedSpriteGroupBase)

 public:
  explicit FlxUIGroup(double x = 0, double y = 0);

  bool autoBounds = true;

  using FlxTypedSpriteGroup<FlxSprite>::add;
  Ref<FlxSprite> add(const Ref<FlxSprite>& sprite) override;
  Ref<FlxSprite> remove(FlxSprite* sprite, bool splice = false) override;
  void destroy() override;

  bool hasThis(const FlxSprite* sprite) const;
  // Recomputes the bounds and gives them to the width and height setters;
  // writes them into `rect` when one is given.
  void calcBounds(FlxRect* rect = nullptr);
  void floorAll();
  void setScrollFactor(double x, double y);

 protected:
  // Calls `fn` for every member, skipping empty slots.
  template <class F>
  void forEachMember(F&& fn) const {
    for (int32_t i = 0; group && i < group->slotCount(); ++i) {
      Ref<FlxBasic> held = group->held(i);
      if (auto* s = dynamic_cast<FlxSprite*>(held.get())) fn(s);
    }
  }
};

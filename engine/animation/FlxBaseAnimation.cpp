/*
 * Stores the frame an animation stands on and passes it to the controller; the per-step update
 * does nothing here and cloning yields null, so subclasses supply both where they need them.
 */
#include "engine/animation/FlxBaseAnimation.h"

#include "engine/animation/FlxAnimationController.h"
#include "runtime/Reflect.h"

FlxBaseAnimation::FlxBaseAnimation(FlxAnimationController* parent_, std::optional<std::string> name_)
    : parent(parent_), name(std::move(name_)) {}

FlxBaseAnimation::~FlxBaseAnimation() = default;

int32_t FlxBaseAnimation::set_curIndex(int32_t value) {
  curIndex_ = value;
  FlxAnimationController* p = parent.get();
  // The index is already stored at this point, so an animation that is not current remembers its
  // frame without touching the sprite. Without the identity test it would overwrite the picture of
  // the one playing.
  if (p && p->_curAnim.get() == this) p->set_frameIndex(value);
  return value;
}

void FlxBaseAnimation::destroy() {
  parent = nullptr;
  name = std::nullopt;
}

void FlxBaseAnimation::update(double) {}

Ref<FlxBaseAnimation> FlxBaseAnimation::clone(FlxAnimationController*) { return nullptr; }

BT_REFLECT(FlxBaseAnimation, "engine.animation.FlxBaseAnimation") {
  c.scriptable();
  c.property(
      "parent", [](FlxBaseAnimation& a) { return Ref<FlxAnimationController>(a.parent.get()); },
      [](FlxBaseAnimation& a, Ref<FlxAnimationController> p) { a.parent = p; });
  c.field("name", &FlxBaseAnimation::name);
  c.property("curIndex", &FlxBaseAnimation::get_curIndex, &FlxBaseAnimation::set_curIndex, &FlxBaseAnimation::curIndex_);
  c.method("destroy", &FlxBaseAnimation::destroy);
  c.method("update", &FlxBaseAnimation::update);
  c.implements<IFlxDestroyable>();
}

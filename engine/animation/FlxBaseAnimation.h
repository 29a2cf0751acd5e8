#pragma once
// The common base of a sprite's animations: a name, the owning controller
// and the sprite-frame index the animation shows. Writing `curIndex` shows
// that frame on the sprite, but only while this animation is the
// controller's current one.
//
// The controller is a back link (weak): an animation that outlives its
// controller, or was destroyed, has no parent and changes nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxAnimationController;

class FlxBaseAnimation : public Object, public IFlxDestroyable {
  BT_CLASS(FlxBaseAnimation, Object)

 public:
  FlxBaseAnimation(FlxAnimationController* parent, std::optional<std::string> name);
  ~FlxBaseAnimation() override;

  Weak<FlxAnimationController> parent;
  std::optional<std::string> name;
  // The frame shown, as an index in the parent's collection.
  int32_t get_curIndex() const { return curIndex_; }

  // Virtual operations, in slot order.
  virtual int32_t set_curIndex(int32_t value);
  void destroy() override;
  virtual void update(double elapsed);
  // A copy belonging to another controller; none from the base.
  virtual Ref<FlxBaseAnimation> clone(FlxAnimationController* newParent);

 protected:
  // Written by set_curIndex and its overrides (which also show the frame)
  // and by the plain by-name store.
  int32_t curIndex_ = 0;
};

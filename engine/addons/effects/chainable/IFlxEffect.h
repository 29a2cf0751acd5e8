#pragma once
// A chainable pixel effect: `apply` takes the current bitmap and returns the
// bitmap that replaces it (it may dispose the one it received); `offset`
// says how far the output must be shifted to line up with the input; only
// an `active` effect takes part in update and draw. Effects are owned (and
// destroyed) by the effect sprite whose chain holds them.

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxPoint;
namespace platform {
class BitmapData;
}  // namespace platform

class IFlxEffect : public virtual Object, public IFlxDestroyable {
  BT_CLASS(IFlxEffect, Object)

 public:
  bool active = true;
  // Read after every `apply`; null adds nothing.
  Ref<FlxPoint> offset;

  // Advances the effect's own time by `elapsed` seconds.
  virtual void update(double elapsed) = 0;
  virtual Ref<platform::BitmapData> apply(Ref<platform::BitmapData> bitmap) = 0;
};

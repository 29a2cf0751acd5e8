#pragma once
// What every input manager (keyboard, mouse, touch, gamepads) offers the
// game object: one `update` per update step, a `reset` at game resets, an
// `onStateSwitch` at state switches (a `reset` unless the manager keeps
// something for the next screen), and the two focus hooks. Managers are
// kept by the input front end (`FlxG.inputs`), which destroys them with
// itself.
//
// `Object` is a virtual base: the mouse is both a manager and a pointer,
// and must be one counted object.

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class IFlxInputManager : public virtual Object, public IFlxDestroyable {
  BT_CLASS(IFlxInputManager, Object)

 public:
  virtual void reset() = 0;
  virtual void update() = 0;
  virtual void onFocus() = 0;
  virtual void onFocusLost() = 0;
  // A screen switch, or a sub-state opening over a screen that stops
  // updating under it.
  virtual void onStateSwitch() { reset(); }
};

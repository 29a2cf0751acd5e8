#pragma once
// What a button fires on one of its transitions (down, up, over, out): an
// optional callback, then an optional sound played from its start.
//
// Firing survives a callback that destroys the event (or the button that
// owns it): the callback runs from a copy, the event is held while it runs,
// and the sound is looked up only afterwards.

#include <functional>

#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxSound;

class FlxButtonEvent : public Object, public IFlxDestroyable {
  BT_CLASS(FlxButtonEvent, Object)

 public:
  using Callback = std::function<void()>;

  explicit FlxButtonEvent(Callback callback = nullptr, Ref<FlxSound> sound = nullptr);
  ~FlxButtonEvent() override;

  Callback callback;
  Ref<FlxSound> sound;

  // Calls `callback` when set; then, when `sound` is still set, plays it
  // restarted from its beginning.
  void fire();
  // Drops the callback; destroys the sound and drops it.
  void destroy() override;
};

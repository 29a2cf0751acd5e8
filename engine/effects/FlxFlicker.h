#pragma once
// Blinking objects. `FlxFlicker::flicker` toggles an object's `visible` every
// `interval` seconds for `duration` seconds, driven by a timer of the global
// timer manager, then leaves the object with the chosen visibility. At most
// one flicker runs per object; flickers come from a pool and go back to it
// (and are destroyed) when they end.
//
//   FlxFlicker::flicker(sprite, 1.0, 0.04, true, true, [](FlxFlicker* f) { ... });
//
// Invariants a reader needs:
// - `_boundObjects` maps each flickering object to its running flicker; an
//   entry is removed when the flicker ends, stops or is released.
// - A flicker holds its object weakly. A flicker whose object is gone ends at
//   its next toggle without calling back, and a lookup drops its entry first,
//   so a new object at the same address never inherits it.
// - Every run of a flicker has a number. The timer calls back through a weak
//   handle and the run's number, and every callback the flicker makes is
//   followed by a check of that number: a flicker stopped, released or
//   restarted from one of its own callbacks (or from the object's `visible`
//   setter) does nothing more for the ended run.
// - The timer manager drops every timer before a state switch; at the same
//   signal every running flicker stops, leaving its object visible.

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/FlxObject.h"
#include "engine/util/FlxDestroyUtil.h"
#include "engine/util/FlxPool.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxFlicker : public Object, public IFlxDestroyable {
  BT_CLASS(FlxFlicker, Object)
 public:
  using Callback = std::function<void(FlxFlicker*)>;
  using Registry = std::unordered_map<const FlxObject*, Ref<FlxFlicker>>;

  // The pool of idle flickers (made on first use).
  static Ref<FlxPool<FlxFlicker>> _pool;
  static FlxPool<FlxFlicker>* get_pool();
  // Running flickers by object.
  static Registry& _boundObjects();

  // Starts a flicker on `object` and returns it. On an object that is
  // already flickering: returns the running flicker unchanged when
  // `forceRestart` is false, else stops it (the object becomes visible) and
  // starts anew. An interval of 0 or less (or not a number) is the current
  // step's length `FlxG.elapsed`; before the first step, one step at the
  // update rate. Null for no object.
  static FlxFlicker* flicker(FlxObject* object, double duration = 1, double interval = 0.04,
                             bool endVisibility = true, bool forceRestart = true,
                             Callback completionCallback = nullptr, Callback progressCallback = nullptr);
  static bool isFlickering(const FlxObject* object);
  // Stops the object's flicker (the object becomes visible); nothing when it
  // has none.
  static void stopFlickering(const FlxObject* object);

  FlxFlicker() = default;

  Weak<FlxObject> object;
  bool endVisibility = false;
  Ref<FlxTimer> timer;
  Callback completionCallback;
  Callback progressCallback;
  double duration = 0;
  double interval = 0;

  // Stores the values and starts a new timer of `duration / interval` loops
  // (truncated) of `interval` seconds.
  void start(FlxObject* object, double duration, double interval, bool endVisibility,
             Callback completionCallback, Callback progressCallback);
  // The timer's callback: one toggle per step in which loops completed; at
  // the last loop the end visibility, the completion callback and release.
  void flickerProgress(FlxTimer* timer);
  // Cancels the timer, makes the object visible, releases the flicker.
  void stop();
  // Leaves the registry and goes back to the pool (which destroys it). A
  // timer still running is cancelled, so it never calls back again.
  void release();
  // Drops the object, timer and callbacks; duration, interval and end
  // visibility keep their values.
  void destroy() override;

 private:
  // Stops every running flicker (before a state switch).
  static void stopAll();
  // The running flicker of the object, after dropping a stale entry.
  static FlxFlicker* runningOn(const FlxObject* object);

  const FlxObject* key_ = nullptr;  // the registry key of the current run
  uint32_t run_ = 0;                // changes whenever a run ends
};

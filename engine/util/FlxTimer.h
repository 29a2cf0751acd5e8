#pragma once
// Countdowns in game time. A timer counts the elapsed seconds its manager
// hands it, completes a loop every `time` seconds and calls `onComplete` once
// after each update step in which at least one loop completed. The global
// manager is the first plug-in, so timers advance in every update step,
// before the state, and it drops every timer at a state switch.
//
//   make<FlxTimer>()->start(0.5, [](FlxTimer* t) { ... }, 3);

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxTimerManager;

class FlxTimer : public Object, public IFlxDestroyable {
  BT_CLASS(FlxTimer, Object)
 public:
  using Callback = std::function<void(FlxTimer*)>;

  // The manager of timers made without one (set by the plug-in list).
  static Ref<FlxTimerManager> globalManager;

  // Bound to `manager`, or to the global manager when none is given.
  explicit FlxTimer(FlxTimerManager* manager = nullptr);

  Weak<FlxTimerManager> manager;
  bool active = false;
  bool finished = false;
  Callback onComplete;

  double _timeCounter = 0;
  int32_t _loopsCounter = 0;
  bool _inManager = false;

  // Starts (or restarts) the timer; negative values count as their size.
  FlxTimer* start(double time = 1.0, Callback onComplete = nullptr, int32_t loops = 1);
  // Restarts with a new time (below 0: the current one), same callback and loops.
  FlxTimer* reset(double newTime = -1);
  // Stops without calling back and leaves the manager's list.
  void cancel();
  void update(double elapsed);
  // Called by the manager after an update in which loops completed.
  void onLoopFinished();
  // Drops the callback; the timer stays in its manager.
  void destroy() override;

  // The length of one loop and the number of loops (0: for ever). Every
  // write, by name too, stores the size of the value, as `start` does: a
  // negative count would never be reached and the loop would run without end.
  double get_time() const { return time_; }
  double set_time(double value);
  int32_t get_loops() const { return loops_; }
  int32_t set_loops(int32_t value);

  double get_timeLeft() const { return time_ - _timeCounter; }
  double get_elapsedTime() const { return _timeCounter; }
  int32_t get_loopsLeft() const { return loops_ - _loopsCounter; }
  int32_t get_elapsedLoops() const { return _loopsCounter; }
  double get_progress() const { return time_ > 0 ? _timeCounter / time_ : 0; }
  // Whether the last `update` completed a loop: an endless timer whose
  // count has stopped at the largest value still loops.
  bool loopedInLastUpdate() const { return looped_; }

 private:
  // Counts `n` more loops (n >= 0); an endless timer's count stops at the
  // largest value instead of overflowing.
  void countLoops(double n);
  double time_ = 0;
  int32_t loops_ = 0;
  bool looped_ = false;
};

class FlxTimerManager : public FlxBasic {
  BT_CLASS(FlxTimerManager, FlxBasic)
 public:
  using Visitor = std::function<void(FlxTimer*)>;

  // Invisible; clears itself before every state switch.
  FlxTimerManager();
  ~FlxTimerManager() override;

  std::vector<Ref<FlxTimer>> _timers;

  void update(double elapsed) override;
  void add(FlxTimer* timer);
  // Moves the last timer into the freed slot.
  void remove(FlxTimer* timer);
  // Runs every finite, active timer to its end now.
  void completeAll();
  // Drops every timer from the list; each one started again rejoins it.
  void clear();
  void forEach(const Visitor& fn);
  void destroy() override;

 private:
  void unsubscribe();
  // Timers that looped in the current update step; reused between steps.
  std::vector<Ref<FlxTimer>> looped_;
  bool updating_ = false;
  bool subscribed_ = false;
};

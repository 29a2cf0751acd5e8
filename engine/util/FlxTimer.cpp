#include "engine/util/FlxTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<FlxTimerManager> FlxTimer::globalManager;

namespace {
// Loops of one step counted one by one (exact subtraction); beyond, at once.
constexpr double kLoopsCountedOneByOne = 1 << 16;
}  // namespace

FlxTimer::FlxTimer(FlxTimerManager* m) : manager(m ? m : globalManager.get()) {}

BT_REFLECT(FlxTimer, "engine.util.FlxTimer") {
  c.scriptable();
  c.factory([](Args a) {
    Ref<FlxTimerManager> m;
    if (!a.empty()) fromDynamic(a[0], m);
    return make<FlxTimer>(m.get());
  });
  c.field("manager", &FlxTimer::manager);
  c.property("time", &FlxTimer::get_time, &FlxTimer::set_time);
  c.property("loops", &FlxTimer::get_loops, &FlxTimer::set_loops);
  c.field("active", &FlxTimer::active);
  c.field("finished", &FlxTimer::finished);
  c.field("onComplete", &FlxTimer::onComplete);
  c.property("timeLeft", &FlxTimer::get_timeLeft);
  c.property("elapsedTime", &FlxTimer::get_elapsedTime);
  c.property("loopsLeft", &FlxTimer::get_loopsLeft);
  c.property("elapsedLoops", &FlxTimer::get_elapsedLoops);
  c.property("progress", &FlxTimer::get_progress);
  c.field("_timeCounter", &FlxTimer::_timeCounter);
  c.field("_loopsCounter", &FlxTimer::_loopsCounter);
  c.field("_inManager", &FlxTimer::_inManager);
  c.method("start", &FlxTimer::start, defaults(1.0, nullptr, 1));
  c.method("reset", &FlxTimer::reset, defaults(-1.0));
  c.method("cancel", &FlxTimer::cancel);
  c.method("update", &FlxTimer::update);
  c.method("onLoopFinished", &FlxTimer::onLoopFinished);
  c.method("destroy", &FlxTimer::destroy);
  c.staticField("globalManager", &FlxTimer::globalManager);
}

FlxTimer* FlxTimer::start(double t, Callback callback, int32_t n) {
  if (FlxTimerManager* m = manager.get(); m && !_inManager) {
    m->add(this);
    _inManager = true;
  }
  active = true;
  finished = false;
  set_time(t);
  set_loops(n);
  onComplete = std::move(callback);
  _timeCounter = 0;
  _loopsCounter = 0;
  return this;
}

double FlxTimer::set_time(double value) {
  // NaN is no length: the timer completes like one of length 0 instead of
  // never (and `completeAll` could never run it down).
  time_ = std::isnan(value) ? 0 : std::fabs(value);
  return time_;
}

int32_t FlxTimer::set_loops(int32_t value) {
  // The size of the most negative count does not fit; it runs forever like 0.
  loops_ = value == INT32_MIN ? 0 : (value < 0 ? -value : value);
  return loops_;
}

FlxTimer* FlxTimer::reset(double newTime) {
  if (newTime < 0 || std::isnan(newTime)) newTime = time_;
  return start(newTime, onComplete, loops_);
}

void FlxTimer::cancel() {
  finished = true;
  active = false;
  if (FlxTimerManager* m = manager.get(); m && _inManager) {
    m->remove(this);
    _inManager = false;
  }
}

void FlxTimer::countLoops(double n) {
  looped_ = true;
  const double total = static_cast<double>(_loopsCounter) + n;
  _loopsCounter = total >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

void FlxTimer::update(double elapsed) {
  looped_ = false;
  // A NaN step (by name) would leave the counter unable to reach any end.
  if (std::isnan(elapsed)) return;
  _timeCounter += elapsed;
  if (!active || finished || !(_timeCounter >= time_)) return;
  // A timer that runs forever with no length (or a counter that can never run
  // down) would loop without end within one step: it counts one loop per step.
  if (loops_ == 0 && (time_ <= 0 || !std::isfinite(_timeCounter))) {
    _timeCounter = 0;
    countLoops(1);
    return;
  }
  // Very many loops in one step (a tiny time from content, a zero-length
  // timer of a huge loop count) are counted at once: one by one they would
  // stall the step. An endless timer then counts one loop per step, as above.
  const double due = time_ > 0 ? std::floor(_timeCounter / time_) : static_cast<double>(loops_) - _loopsCounter;
  if (due > kLoopsCountedOneByOne) {
    if (loops_ == 0) {
      _timeCounter = std::fmod(_timeCounter, time_);
      countLoops(1);
      return;
    }
    // A count already past the loops (lowered by name) ends with one more.
    const double left = std::max(1.0, static_cast<double>(loops_) - _loopsCounter);
    const double n = due < left ? due : left;
    countLoops(n);
    _timeCounter -= n * time_;
    if (!(_timeCounter >= 0)) _timeCounter = 0;  // rounding of n * time
    if (_loopsCounter >= loops_) finished = true;
  }
  // What is left is at most the one-by-one share (and the count's rounding);
  // the bound holds whatever was written into the fields between steps.
  for (double turns = 0; turns <= kLoopsCountedOneByOne + 2 && _timeCounter >= time_ && !finished; ++turns) {
    _timeCounter -= time_;
    countLoops(1);
    if (loops_ > 0 && _loopsCounter >= loops_) finished = true;
  }
}

void FlxTimer::onLoopFinished() {
  if (finished) cancel();
  if (onComplete) {
    // A copy: the callback may restart its own timer with a new callback.
    Callback callback = onComplete;
    callback(this);
  }
}

void FlxTimer::destroy() { onComplete = nullptr; }

FlxTimerManager::FlxTimerManager() {
  set_visible(false);
  if (FlxG::signals && FlxG::signals->preStateSwitch) {
    FlxG::signals->preStateSwitch->add({this, &FlxTimerManager::clear});
    subscribed_ = true;
  }
}

FlxTimerManager::~FlxTimerManager() = default;

BT_REFLECT(FlxTimerManager, "engine.util.FlxTimer.FlxTimerManager") {
  c.scriptable();
  c.ctor<>();
  c.field("_timers", &FlxTimerManager::_timers);
  c.method("add", [](FlxTimerManager& m, Args a) -> Dynamic {
    Ref<FlxTimer> t;
    if (!a.empty() && fromDynamic(a[0], t)) m.add(t.get());
    return Dynamic();
  });
  c.method("remove", [](FlxTimerManager& m, Args a) -> Dynamic {
    Ref<FlxTimer> t;
    if (!a.empty() && fromDynamic(a[0], t)) m.remove(t.get());
    return Dynamic();
  });
  c.method("completeAll", &FlxTimerManager::completeAll);
  c.method("clear", &FlxTimerManager::clear);
  c.method("forEach", &FlxTimerManager::forEach);
}

void FlxTimerManager::update(double elapsed) {
  // Nested updates (from a callback) use their own list of looped timers.
  std::vector<Ref<FlxTimer>> nested;
  std::vector<Ref<FlxTimer>>& looped = updating_ ? nested : looped_;
  const size_t first = looped.size();
  for (size_t i = 0; i < _timers.size(); ++i) {
    FlxTimer* t = _timers[i].get();
    if (!t->active || t->finished || !(t->get_time() >= 0)) continue;
    t->update(elapsed);
    if (t->loopedInLastUpdate()) looped.push_back(_timers[i]);
  }
  const bool outer = !updating_;
  updating_ = true;
  struct Done {
    FlxTimerManager* m;
    bool outer;
    size_t first;
    std::vector<Ref<FlxTimer>>& list;
    ~Done() {
      list.resize(first);
      if (outer) m->updating_ = false;
    }
  } done{this, outer, first, looped};
  for (size_t i = first; i < looped.size(); ++i) {
    Ref<FlxTimer> t = looped[i];
    t->onLoopFinished();
  }
}

void FlxTimerManager::add(FlxTimer* timer) {
  if (timer) _timers.push_back(Ref<FlxTimer>(timer));
}

void FlxTimerManager::remove(FlxTimer* timer) {
  for (size_t i = 0; i < _timers.size(); ++i) {
    if (_timers[i].get() != timer) continue;
    // Keep the timer alive until its slot is refilled.
    Ref<FlxTimer> keep = std::move(_timers[i]);
    _timers[i] = std::move(_timers.back());
    _timers.pop_back();
    return;
  }
}

void FlxTimerManager::completeAll() {
  std::vector<Ref<FlxTimer>> finite;
  for (const auto& t : _timers)
    if (t->get_loops() > 0 && t->active) finite.push_back(t);
  for (const auto& t : finite) {
    // A callback that pauses its timer or makes it endless would never let it
    // finish: stop completing it then. A pass that falls short of the loop's
    // end by rounding is made up by the next one; a second in a row stops.
    bool shortOnce = false;
    while (!t->finished && t->active && t->get_loops() > 0) {
      t->update(t->get_timeLeft());
      if (!t->loopedInLastUpdate()) {
        if (shortOnce) break;
        shortOnce = true;
        continue;
      }
      shortOnce = false;
      t->onLoopFinished();
    }
  }
}

void FlxTimerManager::clear() {
  // The timers leave the list knowing it, so one kept and started again
  // joins the list anew instead of staying silent.
  std::vector<Ref<FlxTimer>> gone;
  gone.swap(_timers);
  for (const Ref<FlxTimer>& t : gone)
    if (t && t->manager.get() == this) t->_inManager = false;
}

void FlxTimerManager::forEach(const Visitor& fn) {
  if (!fn) return;
  for (size_t i = 0; i < _timers.size(); ++i) {
    Ref<FlxTimer> t = _timers[i];
    fn(t.get());
  }
}

void FlxTimerManager::unsubscribe() {
  if (subscribed_ && FlxG::signals && FlxG::signals->preStateSwitch)
    FlxG::signals->preStateSwitch->remove({this, &FlxTimerManager::clear});
  subscribed_ = false;
}

void FlxTimerManager::destroy() {
  _timers.clear();
  _timers.shrink_to_fit();
  unsubscribe();
  FlxBasic::destroy();
}

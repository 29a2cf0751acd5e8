#include "engine/util/FlxTimer.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"

Ref<FlxTimerManager> FlxTimer::globalManager;

FlxTimer::FlxTimer(FlxTimerManager* m) : manager(m ? m : globalManager.get()) {}

const Class* FlxTimer::getClass() const { return nullptr; }

FlxTimer* FlxTimer::start(double t, Callback callback, int32_t n) {
  if (FlxTimerManager* m = manager.get(); m && !_inManager) {
    m->add(this);
    _inManager = true;
  }
  active = true;
  finished = false;
  time = std::fabs(t);
  // The size of the most negative count does not fit; it runs forever like 0.
  loops = n == INT32_MIN ? 0 : (n < 0 ? -n : n);
  onComplete = std::move(callback);
  _timeCounter = 0;
  _loopsCounter = 0;
  return this;
}

FlxTimer* FlxTimer::reset(double newTime) {
  if (newTime < 0 || std::isnan(newTime)) newTime = time;
  return start(newTime, onComplete, loops);
}

void FlxTimer::cancel() {
  finished = true;
  active = false;
  if (FlxTimerManager* m = manager.get(); m && _inManager) {
    m->remove(this);
    _inManager = false;
  }
}

void FlxTimer::update(double elapsed) {
  _timeCounter += elapsed;
  // A timer that runs forever with no length (or a counter that can never run
  // down) would loop without end within one step: it counts one loop per step.
  if (loops == 0 && (time <= 0 || !std::isfinite(_timeCounter))) {
    if (_timeCounter >= time && active && !finished) {
      _timeCounter = 0;
      ++_loopsCounter;
    }
    return;
  }
  while (_timeCounter >= time && active && !finished) {
    _timeCounter -= time;
    ++_loopsCounter;
    if (loops > 0 && _loopsCounter >= loops) finished = true;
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
  visible = false;
  if (FlxG::signals && FlxG::signals->preStateSwitch) {
    FlxG::signals->preStateSwitch->add({this, &FlxTimerManager::clear});
    subscribed_ = true;
  }
}

FlxTimerManager::~FlxTimerManager() = default;

const Class* FlxTimerManager::getClass() const { return nullptr; }

void FlxTimerManager::update(double elapsed) {
  // Nested updates (from a callback) use their own list of looped timers.
  std::vector<Ref<FlxTimer>> nested;
  std::vector<Ref<FlxTimer>>& looped = updating_ ? nested : looped_;
  const size_t first = looped.size();
  for (size_t i = 0; i < _timers.size(); ++i) {
    FlxTimer* t = _timers[i].get();
    if (!t->active || t->finished || !(t->time >= 0)) continue;
    const int32_t before = t->_loopsCounter;
    t->update(elapsed);
    if (t->_loopsCounter != before) looped.push_back(_timers[i]);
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
    if (t->loops > 0 && t->active) finite.push_back(t);
  for (const auto& t : finite) {
    // A callback that pauses its timer or makes it endless would never let it
    // finish: stop completing it then.
    while (!t->finished && t->active && t->loops > 0) {
      t->update(t->get_timeLeft());
      t->onLoopFinished();
    }
  }
}

void FlxTimerManager::clear() { _timers.clear(); }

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

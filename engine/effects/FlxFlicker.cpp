/*
 * Makes objects blink by flipping their visibility from a timer. A call to flicker takes an
 * instance from the pool, starts its timer and enters it in the registry; from then on the timer
 * drives flickerProgress until the last loop, a stop or the loss of the object leads to release.
 * Because visibility setters and callbacks can re-enter this code, methods hold a reference to
 * themselves and compare run_ with the number they saw on entry.
 */
#include "engine/effects/FlxFlicker.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Ref<FlxPool<FlxFlicker>> FlxFlicker::_pool;

namespace {
// Calls a callback that may replace or clear itself while it runs.
void call(const FlxFlicker::Callback& callback, FlxFlicker* flicker) {
  if (!callback) return;
  // Assigning a new value to a std::function destroys the callable inside it. The copy keeps the
  // one being run alive if the callback replaces the member.
  FlxFlicker::Callback copy = callback;
  copy(flicker);
}
}  // namespace

BT_REFLECT(FlxFlicker, "engine.effects.FlxFlicker") {
  c.scriptable();
  c.field("object", &FlxFlicker::object);
  c.field("endVisibility", &FlxFlicker::endVisibility);
  c.field("timer", &FlxFlicker::timer);
  c.field("completionCallback", &FlxFlicker::completionCallback);
  c.field("progressCallback", &FlxFlicker::progressCallback);
  c.field("duration", &FlxFlicker::duration);
  c.field("interval", &FlxFlicker::interval);
  c.staticMethod("flicker", &FlxFlicker::flicker, defaults(1.0, 0.04, true, true, nullptr, nullptr));
  c.staticMethod("isFlickering", &FlxFlicker::isFlickering);
  c.staticMethod("stopFlickering", &FlxFlicker::stopFlickering);
  c.method("flickerProgress", [](FlxFlicker& f, Args a) -> Dynamic {
    Ref<FlxTimer> t;
    if (!a.empty() && fromDynamic(a[0], t) && t) f.flickerProgress(t.get());
    return Dynamic();
  });
  c.method("stop", &FlxFlicker::stop);
  c.method("release", &FlxFlicker::release);
  c.method("destroy", &FlxFlicker::destroy);
  c.implements<IFlxDestroyable>();
}

FlxPool<FlxFlicker>* FlxFlicker::get_pool() {
  if (!_pool) _pool = make<FlxPool<FlxFlicker>>([] { return make<FlxFlicker>(); });
  return _pool.get();
}

FlxFlicker::Registry& FlxFlicker::_boundObjects() {
  static Registry registry;
  return registry;
}

FlxFlicker* FlxFlicker::runningOn(const FlxObject* target) {
  if (!target) return nullptr;
  Registry& bound = _boundObjects();
  auto it = bound.find(target);
  if (it == bound.end()) return nullptr;
  // Releasing a stale flicker erases the map entry, so this reference keeps the instance alive
  // through that call.
  Ref<FlxFlicker> f = it->second;
  if (f->object.get() == target) return f.get();
  // The flickering object is gone and this is another one at its address.
  f->release();
  return nullptr;
}

FlxFlicker* FlxFlicker::flicker(FlxObject* target, double duration, double interval, bool endVisibility,
                                bool forceRestart, Callback completionCallback, Callback progressCallback) {
  if (!target) return nullptr;
  Ref<FlxObject> keep(target);
  if (FlxFlicker* running = runningOn(target)) {
    if (!forceRestart) return running;
    stopFlickering(target);
    // The object's visible setter may have started another one.
    if (FlxFlicker* again = runningOn(target)) return again;
  }
  // The negated comparison also catches NaN, for which interval <= 0 would be false.
  if (!(interval > 0)) interval = FlxG::elapsed;
  // Before the first update step there is no step length yet: one step at
  // the update rate, so that the flicker still ends.
  if (!(interval > 0) && FlxG::get_updateFramerate() != 0) interval = 1.0 / std::abs(FlxG::get_updateFramerate());
  // The switch handler is added on the first flicker that finds the signal, and the has test stops
  // later flickers from adding it again.
  if (FlxG::signals && FlxG::signals->preStateSwitch && !FlxG::signals->preStateSwitch->has(&FlxFlicker::stopAll))
    FlxG::signals->preStateSwitch->add(&FlxFlicker::stopAll);

  Ref<FlxFlicker> f = get_pool()->get();
  f->start(target, duration, interval, endVisibility, std::move(completionCallback), std::move(progressCallback));
  _boundObjects()[target] = f;
  return f.get();
}

bool FlxFlicker::isFlickering(const FlxObject* target) { return runningOn(target) != nullptr; }

void FlxFlicker::stopFlickering(const FlxObject* target) {
  if (FlxFlicker* f = runningOn(target)) f->stop();
}

void FlxFlicker::stopAll() {
  // Stopping a flicker erases its registry entry, which would break a loop over the map itself.
  // The copied list also keeps each instance alive, and the key_ test skips those destroyed by an
  // earlier stop.
  std::vector<Ref<FlxFlicker>> running;
  for (const auto& [key, f] : _boundObjects()) running.push_back(f);
  for (const auto& f : running)
    if (f->key_) f->stop();
}

void FlxFlicker::start(FlxObject* target, double newDuration, double newInterval, bool newEndVisibility,
                       Callback completion, Callback progress) {
  object = target;
  key_ = target;
  duration = newDuration;
  interval = newInterval;
  endVisibility = newEndVisibility;
  completionCallback = std::move(completion);
  progressCallback = std::move(progress);
  timer = make<FlxTimer>();
  // The division is truncated: 0.1 seconds at 0.04 gives 2 loops. A duration of 0 gives 0 loops,
  // and then the last-loop test in flickerProgress never passes.
  timer->start(
      interval,
      [self = Weak<FlxFlicker>(this), run = run_](FlxTimer* t) {
        if (FlxFlicker* f = self.get(); f && f->run_ == run) f->flickerProgress(t);
      },
      toInt32(duration / interval));
}

void FlxFlicker::flickerProgress(FlxTimer* t) {
  Ref<FlxFlicker> self(this);
  const uint32_t run = run_;
  Ref<FlxObject> target(object.get());
  if (!target) {
    // The object went away while flickering: the run ends without calling back.
    release();
    return;
  }
  target->set_visible(!target->get_visible());
  if (run_ != run) return;
  call(progressCallback, this);
  if (run_ != run) return;
  if (t && t->get_loops() > 0 && t->get_loopsLeft() <= 0) {
    // The toggles alone may end either way, since an odd number of them leaves the object
    // inverted, so the chosen visibility is set explicitly before the completion callback sees the
    // object.
    target->set_visible(endVisibility);
    if (run_ != run) return;
    call(completionCallback, this);
    if (run_ != run) return;
    release();
  }
}

void FlxFlicker::stop() {
  Ref<FlxFlicker> self(this);
  const uint32_t run = run_;
  if (timer) timer->cancel();
  if (Ref<FlxObject> target{object.get()}) target->set_visible(true);
  // If the visible setter already ended this run, releasing here would put the same instance into
  // the pool twice or end a newer run.
  if (run_ == run) release();
}

void FlxFlicker::release() {
  Ref<FlxFlicker> self(this);
  // The number changes before anything else, so a timer callback or an outer flickerProgress still
  // in flight finds its run over.
  ++run_;
  if (timer && timer->active && !timer->finished) timer->cancel();
  if (key_) {
    Registry& bound = _boundObjects();
    // The entry is erased only if it still points to this instance; another flicker may have been
    // registered for the same object since.
    if (auto it = bound.find(key_); it != bound.end() && it->second.get() == this) bound.erase(it);
  }
  get_pool()->put(self);
}

// The run number is deliberately not reset here: an instance reused from the pool goes on
// counting, so a late callback of an old run cannot match a new one.
void FlxFlicker::destroy() {
  object = nullptr;
  key_ = nullptr;
  timer = nullptr;
  completionCallback = nullptr;
  progressCallback = nullptr;
}

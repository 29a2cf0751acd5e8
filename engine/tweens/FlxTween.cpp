/*
 * Runs timed tweens. A manager holds the live tweens, advances the active ones by the elapsed time
 * and then calls finish() on those that reached their end. Each tween turns its clock into
 * `scale`, the shaped fraction travelled, and its type decides whether finishing removes, parks or
 * restarts it. Chained tweens wait outside the manager's list, and each link passes the remaining
 * ones to the next as it ends. The statics of FlxTween and the functions reached by name all work
 * through a manager, so the global one must exist before the statics are used.
 */
#include "engine/tweens/FlxTween.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/system/frontEnds/PluginFrontEnd.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "engine/tweens/misc/AngleTween.h"
#include "engine/tweens/misc/ColorTween.h"
#include "engine/tweens/misc/NumTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "runtime/Reflect.h"

// The shake and motion factories by name (FlxTweenMotions.cpp).
void bindShakeAndMotionFactories(ClassBuilder<FlxTween>& c);
void bindShakeAndMotionFactories(ClassBuilder<FlxTweenManager>& c);

// ---- options

std::optional<TweenOptions> TweenOptions::fromDynamic(const Dynamic& record) {
  // Null means no options were given; optionsArg turns that into a default TweenOptions.
  if (record.isNull()) return std::nullopt;
  if (!record.isRecord()) throw Error("tween options: expected Record, got " + Reflect::valueTypeName(record));
  // A record without a type is given one, as a record passed in C++ is.
  if (!record.has("type")) Dynamic(record).set("type", Dynamic(FlxTween::ONESHOT));
  TweenOptions o;
  // A value of the wrong kind throws here with the option's name, before any tween is made. The
  // `::` is needed because a plain fromDynamic would find this member function instead of the free
  // conversion.
  auto read = [&](const char* name, auto& out) {
    Dynamic v = record.get(name);
    if (!::fromDynamic(v, out))
      throw Error(std::string("tween options: ") + name + " cannot be " + Reflect::valueTypeName(v));
  };
  read("type", o.type);
  read("onStart", o.onStart);
  read("onUpdate", o.onUpdate);
  read("onComplete", o.onComplete);
  read("ease", o.ease);
  read("startDelay", o.startDelay);
  read("loopDelay", o.loopDelay);
  return o;
}

// ---- the base tween

Ref<FlxTweenManager> FlxTween::globalManager;

// Must run before the plugin front end asks for a tween manager. The hook returns the same object
// it stores as global, so the manager that is updated and the one the statics use are one.
void FlxTween::initClass() {
  PluginFrontEnd::makeTweenManager = []() -> Ref<FlxBasic> {
    globalManager = make<FlxTweenManager>();
    return globalManager;
  };
}

namespace {
// Turns a call made too early into an error with a clear message instead of a null dereference.
FlxTweenManager& requireGlobalManager() {
  if (!FlxTween::globalManager) throw Error("There is no tween manager: the game has not started");
  return *FlxTween::globalManager;
}

}  // namespace

Ref<VarTween> FlxTween::tween(const Dynamic& object, const Dynamic& values, double duration, const TweenOptions& options) {
  return requireGlobalManager().tween(object, values, duration, options);
}

Ref<NumTween> FlxTween::num(double from, double to, double duration, const TweenOptions& options,
                            std::function<void(double)> tweenFunction) {
  return requireGlobalManager().num(from, to, duration, options, std::move(tweenFunction));
}

Ref<AngleTween> FlxTween::angle(FlxSprite* sprite, double fromAngle, double toAngle, double duration,
                                const TweenOptions& options) {
  return requireGlobalManager().angle(sprite, fromAngle, toAngle, duration, options);
}

Ref<ColorTween> FlxTween::color(FlxSprite* sprite, double duration, uint32_t fromColor, uint32_t toColor,
                                const TweenOptions& options) {
  return requireGlobalManager().color(sprite, duration, fromColor, toColor, options);
}

void FlxTween::cancelTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths) {
  requireGlobalManager().cancelTweensOf(object, fieldPaths);
}

void FlxTween::completeTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths) {
  requireGlobalManager().completeTweensOf(object, fieldPaths);
}

FlxTween::FlxTween(const TweenOptions& options, FlxTweenManager* owner) {
  set_type(options.type.value_or(ONESHOT));
  onStart = options.onStart;
  onUpdate = options.onUpdate;
  onComplete = options.onComplete;
  ease = options.ease;
  // With no run completed yet, setting the loop delay only stores it, so it does not matter that
  // the duration is still unset.
  setDelays(options.startDelay, options.loopDelay);
  // The constructor only names the manager; being updated takes a separate add().
  manager = owner ? owner : globalManager.get();
}

FlxTween::~FlxTween() = default;

// Begins a run from time 0. The first run waits for the start delay, later ones for the loop
// delay, chosen by `executions`, so finish() has to count the run before it restarts.
FlxTween* FlxTween::start() {
  _waitingForRestart = false;
  _secondsSinceStart = 0;
  _delayToUse = executions > 0 ? loopDelay_ : startDelay_;
  // A run of no length (or of a NaN length) runs too: it ends at the first
  // update past its delay.
  active_ = true;
  // Cleared on each start, so onStart is called again for every run of a looping tween.
  _running = false;
  finished = false;
  return this;
}

// A paused tween only notes the request, and set_active(true) carries it out later.
FlxTween* FlxTween::restart() {
  if (active_)
    start();
  else
    _waitingForRestart = true;
  return this;
}

bool FlxTween::set_active(bool value) {
  // Assigned before the pending restart is looked at: with true, restart() then starts the run;
  // with false, it only notes the request again.
  active_ = value;
  if (_waitingForRestart) restart();
  return active_;
}

// BACKWARD is a flag, not a way to end: alone it becomes BACKWARD | PERSIST, while BACKWARD |
// LOOPING stays as given. `backward` is a separate copy because PINGPONG flips it on each run
// without touching the type.
int32_t FlxTween::set_type(int32_t value) {
  if (value == 0)
    value = ONESHOT;
  else if (value == BACKWARD)
    value = BACKWARD | PERSIST;
  type_ = value;
  backward = (type_ & BACKWARD) != 0;
  return type_;
}

double FlxTween::set_startDelay(double value) {
  // A negative delay counts by its size: -2 becomes 2.
  double d = std::abs(value);
  // Once a run has completed, the loop delay is the one in use, so a new start delay leaves the
  // current wait alone.
  if (executions == 0) _delayToUse = d;
  startDelay_ = d;
  return d;
}

double FlxTween::set_loopDelay(double value) {
  double d = std::abs(value);
  if (executions > 0) {
    // get_percent() reads the old _delayToUse and the difference reads the old loop delay, so both
    // are replaced only after this line.
    _secondsSinceStart = duration * get_percent() + std::max(d - loopDelay_, 0.0);
    _delayToUse = d;
  }
  loopDelay_ = d;
  return d;
}

// A delay left out becomes 0; it does not keep its former value.
FlxTween* FlxTween::setDelays(std::optional<double> start, std::optional<double> loop) {
  set_startDelay(start.value_or(0));
  set_loopDelay(loop.value_or(0));
  return this;
}

double FlxTween::get_percent() const {
  // A tween of no length has no progress (0 / 0 would read as NaN, and a
  // loop delay set by name would carry it into the time).
  if (duration == 0) return 0;
  // With delay 1, duration 4 and the clock at 3 this gives 0.5. It stays 0 during the delay and is
  // not capped at 1 past the end.
  return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
}

double FlxTween::set_percent(double value) {
  // Moves only the clock: `scale` follows at the next update. The value returned is the new clock
  // in seconds, not the fraction.
  _secondsSinceStart = duration * value + _delayToUse;
  return _secondsSinceStart;
}

// Ends the tween without calling onComplete, yet still starts the next chained one. onEnd() must
// come before the removal, because destroy() drops the chain and the manager. The held reference
// keeps the tween alive once the list lets go of it.
void FlxTween::cancel() {
  Ref<FlxTween> keep(this);
  onEnd();
  if (Ref<FlxTweenManager> m = manager.lock()) m->remove(this, true);
}

void FlxTween::cancelChain() {
  // Taken out first, so that a chain that leads back here ends.
  if (Ref<FlxTween> next = std::move(_nextTweenInChain)) next->cancelChain();
  // The waiting links are dropped before cancel(), whose onEnd() would otherwise start the first
  // of them.
  _chainedTweens = nullptr;
  cancel();
}

FlxTween* FlxTween::then(FlxTween* tween) { return addChainedTween(tween); }

FlxTween* FlxTween::wait(double delay) {
  // Tested before the pause is made, since a pause that could not be chained would run in the
  // manager on its own.
  if (destroyed_) return this;
  // The pause runs on this tween's own manager, like the rest of its chain.
  Ref<FlxTweenManager> owner = manager.lock();
  if (!owner) owner = globalManager;
  if (!owner) return this;
  // The pause is a number tween from 0 to 0 lasting `delay`. num() puts it in the manager, and
  // addChainedTween() takes it out again until its turn comes.
  return addChainedTween(owner->num(0, 0, delay).get());
}

void FlxTween::update(double elapsed) {
  // A callback may cancel this tween and drop the manager's reference while the method still runs.
  Ref<FlxTween> keep(this);
  _secondsSinceStart += elapsed;
  const double delay = executions > 0 ? loopDelay_ : startDelay_;
  // During the delay `scale` keeps its last value and no callback runs.
  if (_secondsSinceStart < delay) return;
  if (hasNoLength()) {
    // Nothing to run through: started and at its end at once.
    scale = backward ? 0 : 1;
    if (!_running) {
      _running = true;
      if (onStart) callHeld(onStart, this);
    }
    finished = true;
    return;
  }
  // With delay 1, duration 4 and the clock at 2, scale is 0.25. FlxEase::quadIn makes it 0.0625,
  // and a backward run then turns it into 0.9375.
  scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
  if (ease) {
    // An ease whose constants were set out of range (by name) can give NaN:
    // the run then goes on unshaped rather than writing NaN to its targets.
    const double eased = ease(scale);
    if (!std::isnan(eased)) scale = eased;
  }
  // Reversed after the easing, so a backward run applies the same curve starting from the far end.
  if (backward) scale = 1 - scale;
  // The test is strict: a clock standing exactly at the delay has not started the run yet.
  if (_secondsSinceStart > delay && !_running) {
    _running = true;
    if (onStart) callHeld(onStart, this);
  }
  if (_secondsSinceStart >= delay + duration) {
    // The end is set outright, because the clock usually overshoots it and some curves miss 0 or
    // 1. The last step does not call onUpdate; onComplete follows from finish().
    scale = backward ? 0 : 1;
    finished = true;
  } else if (onUpdate) {
    callHeld(onUpdate, this);
  }
}

void FlxTween::finish() {
  Ref<FlxTween> keep(this);
  // Counted before onComplete and restart(), so the callback sees the finished run included and
  // start() picks the loop delay.
  executions++;
  if (onComplete) callHeld(onComplete, this);
  // Read after onComplete, so a type set by that callback already decides how this run ends.
  // BACKWARD is masked off because it says nothing about the ending.
  int32_t kind = type_ & ~BACKWARD;
  // A type with no end of run of its own (set by name) ends as a one-shot:
  // left as it is, the run would stay finished and complete on every pass.
  if (kind != PERSIST && kind != LOOPING && kind != PINGPONG) kind = ONESHOT;
  if (kind == PERSIST || kind == ONESHOT) {
    // Hands over to the chain while it still exists; the removal below destroys the tween and
    // drops its links. A PERSIST tween stays listed but inactive, ready for another start().
    onEnd();
    _secondsSinceStart = duration + startDelay_;
    if (kind == ONESHOT)
      if (Ref<FlxTweenManager> m = manager.lock()) m->remove(this, true);
  } else if (hasNoLength()) {
    // No time carries over a run of no length.
    _secondsSinceStart = _delayToUse;
    scale = 0;
    if (kind == PINGPONG) {
      backward = !backward;
      if (backward) scale = 1;
    }
    restart();
  } else {
    // Worked out before restart(), because start() sets the clock back to 0. With no delay,
    // duration 2 and the clock at 2.5, the remainder is 0.5 and scale becomes 0.25.
    _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
    scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
    if (ease && scale > 0 && scale < 1) scale = ease(scale);
    if (kind == PINGPONG) {
      // A PINGPONG run turns round here, and its scale is mirrored to match: 0.25 becomes 0.75.
      backward = !backward;
      if (backward) scale = 1 - scale;
    }
    // If onComplete cancelled or paused the tween it is inactive by now, so this only notes the
    // request and the tween does not run on.
    restart();
  }
}

void FlxTween::onEnd() {
  setVarsOnEnd();
  processTweenChain();
}

// Stops the run without starting the chain, which lets addChainedTween() use it on a tween that
// must only wait.
void FlxTween::setVarsOnEnd() {
  set_active(false);
  _running = false;
  finished = true;
}

// The base class has no target; tween kinds that have one need their own answer to be found by
// cancelTweensOf and completeTweensOf.
bool FlxTween::isTweenOf(const Dynamic&, const std::string*) const { return false; }

bool FlxTween::isTweenOfField(const Object* target, const Dynamic& object, const std::string* field,
                              std::string_view name) {
  // Objects match by identity, not by equal contents, and a null `field` stands for any field.
  return target && object.isObject() && object.object() == target && (!field || *field == name);
}

void FlxTween::destroy() {
  // Set for good: from here on then() and wait() leave the tween unchanged.
  destroyed_ = true;
  // Callbacks and links may hold references that lead back to this tween, so letting go of them
  // here keeps such a loop from holding it alive.
  ease = nullptr;
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  manager = nullptr;
  _chainedTweens = nullptr;
  _nextTweenInChain = nullptr;
}

FlxTween* FlxTween::addChainedTween(FlxTween* tween) {
  // A destroyed tween has ended for good and would never start its chain:
  // the tween is left to run as it was made.
  if (!tween || destroyed_) return this;
  // Held before the removal, since the manager's list may own the last reference. The tween is
  // taken out without being destroyed, so it can start later.
  Ref<FlxTween> chained(tween);
  chained->setVarsOnEnd();
  if (Ref<FlxTweenManager> m = chained->manager.lock()) m->remove(chained.get(), false);
  if (!_chainedTweens) _chainedTweens = std::make_shared<std::vector<Ref<FlxTween>>>();
  _chainedTweens->push_back(std::move(chained));
  return this;
}

void FlxTween::processTweenChain() {
  if (!_chainedTweens || _chainedTweens->empty()) return;
  const Ref<FlxTweenManager> owner = manager.lock();
  // Moved out of this tween, so ending it a second time finds no chain and starts nothing twice.
  std::shared_ptr<std::vector<Ref<FlxTween>>> rest = std::move(_chainedTweens);
  // For a chain A, B, C, tween A holds [B, C]. When A ends, B starts and receives [C].
  while (!rest->empty()) {
    Ref<FlxTween> next = rest->front();
    rest->erase(rest->begin());
    // Remembered so that cancelChain() on an ended tween can still reach the link that is running
    // now.
    _nextTweenInChain = next;
    // A link that something else has already started keeps its current run and only takes over the
    // rest.
    const bool wasActive = next->active_;
    if (!wasActive) {
      next->start();
      if (owner) {
        // It now belongs to the manager it runs on, so it ends there too.
        next->manager = owner.get();
        owner->add(next.get());
      }
    }
    next->setChain(std::move(rest));
    if (wasActive || next->active_) return;
    // A link that did not start (a start that leaves it inactive) would
    // hold the rest of the chain for ever: it ends at once and hands it on.
    rest = std::move(next->_chainedTweens);
    if (owner) owner->remove(next.get(), true);
    if (!rest) return;
  }
}

// The link's own followers come first and the inherited ones after them. The identity test matters
// because a vector must not be given its own range to insert.
void FlxTween::setChain(std::shared_ptr<std::vector<Ref<FlxTween>>> previousChain) {
  if (!previousChain) return;
  if (!_chainedTweens) {
    _chainedTweens = std::move(previousChain);
  } else if (previousChain != _chainedTweens) {
    _chainedTweens->insert(_chainedTweens->end(), previousChain->begin(), previousChain->end());
  }
}

namespace {
// The operations scripts reach by name, on the manager given: the manager's
// methods pass themselves, the statics of FlxTween the global manager.
TweenOptions optionsArg(Args a, size_t i) {
  // An argument left out counts as null, which gives the default options.
  return TweenOptions::fromDynamic(i < a.size() ? a[i] : Dynamic()).value_or(TweenOptions{});
}

Dynamic objectArg(Args a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }

FlxSprite* spriteArg(Args a, size_t i, const char* op) {
  FlxSprite* sprite = nullptr;
  // Null is let through as no sprite, while a value of another type throws instead of being taken
  // for null.
  if (i < a.size() && !a[i].isNull() && !::fromDynamic(a[i], sprite))
    throw Error(std::string(op) + ": expected FlxSprite, got " + Reflect::valueTypeName(a[i]));
  return sprite;
}

// No value means every field of the object, as a null pointer does in the C++ calls.
std::optional<std::vector<std::string>> pathsArg(Args a, size_t i) {
  std::optional<std::vector<std::string>> paths;
  if (i < a.size() && !a[i].isNull() && !::fromDynamic(a[i], paths))
    throw Error("expected Array<String>, got " + Reflect::valueTypeName(a[i]));
  return paths;
}

template <class T>
T* orNull(std::optional<T>& v) {
  // The pointer lasts only as long as the optional, so callers keep `paths` in a local variable
  // until the call is over.
  return v ? &*v : nullptr;
}

Dynamic tweenByName(FlxTweenManager& m, Args a) {
  auto options = optionsArg(a, 3);
  // A duration left out by a script is 1.
  return toDynamic(m.tween(objectArg(a, 0), objectArg(a, 1), argOr(a, 2, 1.0), options));
}

Dynamic numByName(FlxTweenManager& m, Args a) {
  auto options = optionsArg(a, 3);
  Dynamic fn = objectArg(a, 4);
  if (!fn.isNull() && !fn.isFunction()) throw Error("num: expected a function, got " + Reflect::valueTypeName(fn));
  std::function<void(double)> call;
  // The script function is captured by value, since the tween calls it long after these arguments
  // are gone.
  if (fn.isFunction()) call = [fn](double v) { fn({Dynamic(v)}); };
  return toDynamic(m.num(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, 1.0), options, std::move(call)));
}

Dynamic angleByName(FlxTweenManager& m, Args a) {
  auto options = optionsArg(a, 4);
  return toDynamic(
      m.angle(spriteArg(a, 0, "angle"), argOr(a, 1, 0.0), argOr(a, 2, 0.0), argOr(a, 3, 1.0), options));
}

// The duration comes second here, but fourth in angleByName.
Dynamic colorByName(FlxTweenManager& m, Args a) {
  auto options = optionsArg(a, 4);
  return toDynamic(m.color(spriteArg(a, 0, "color"), argOr(a, 1, 1.0), argOr(a, 2, uint32_t(0)),
                           argOr(a, 3, uint32_t(0)), options));
}

Dynamic cancelTweensOfByName(FlxTweenManager& m, Args a) {
  auto paths = pathsArg(a, 1);
  m.cancelTweensOf(objectArg(a, 0), orNull(paths));
  return Dynamic();
}

Dynamic completeTweensOfByName(FlxTweenManager& m, Args a) {
  auto paths = pathsArg(a, 1);
  m.completeTweensOf(objectArg(a, 0), orNull(paths));
  return Dynamic();
}
}  // namespace

BT_REFLECT(FlxTween, "engine.tweens.FlxTween") {
  c.scriptable();
  // Registered with a getter only, unlike the fields and two-way properties below.
  c.staticProperty("PERSIST", +[]() { return FlxTween::PERSIST; });
  c.staticProperty("LOOPING", +[]() { return FlxTween::LOOPING; });
  c.staticProperty("PINGPONG", +[]() { return FlxTween::PINGPONG; });
  c.staticProperty("ONESHOT", +[]() { return FlxTween::ONESHOT; });
  c.staticProperty("BACKWARD", +[]() { return FlxTween::BACKWARD; });
  c.staticField("globalManager", &FlxTween::globalManager);
  // The manager is looked up on each call, not at registration, when there may be none yet.
  c.staticMethod("tween", [](Args a) { return tweenByName(requireGlobalManager(), a); });
  c.staticMethod("num", [](Args a) { return numByName(requireGlobalManager(), a); });
  c.staticMethod("angle", [](Args a) { return angleByName(requireGlobalManager(), a); });
  c.staticMethod("color", [](Args a) { return colorByName(requireGlobalManager(), a); });
  c.staticMethod("cancelTweensOf", [](Args a) { return cancelTweensOfByName(requireGlobalManager(), a); });
  c.staticMethod("completeTweensOf", [](Args a) { return completeTweensOfByName(requireGlobalManager(), a); });
  c.field("manager", &FlxTween::manager);
  // Writing by name goes through set_active, so setting true also carries out a restart asked for
  // during a pause.
  c.property("active", &FlxTween::get_active, &FlxTween::set_active, &FlxTween::active_);
  c.field("duration", &FlxTween::duration);
  c.field("ease", &FlxTween::ease);
  c.field("onStart", &FlxTween::onStart);
  c.field("onUpdate", &FlxTween::onUpdate);
  c.field("onComplete", &FlxTween::onComplete);
  c.property("type", &FlxTween::get_type, &FlxTween::set_type, &FlxTween::type_);
  c.field("finished", &FlxTween::finished);
  c.field("scale", &FlxTween::scale);
  c.field("backward", &FlxTween::backward);
  c.field("executions", &FlxTween::executions);
  c.property("startDelay", &FlxTween::get_startDelay, &FlxTween::set_startDelay, &FlxTween::startDelay_);
  c.property("loopDelay", &FlxTween::get_loopDelay, &FlxTween::set_loopDelay, &FlxTween::loopDelay_);
  c.property("percent", &FlxTween::get_percent, &FlxTween::set_percent);
  c.field("_secondsSinceStart", &FlxTween::_secondsSinceStart);
  c.field("_delayToUse", &FlxTween::_delayToUse);
  c.field("_running", &FlxTween::_running);
  c.field("_waitingForRestart", &FlxTween::_waitingForRestart);
  c.field("_nextTweenInChain", &FlxTween::_nextTweenInChain);
  c.method("start", &FlxTween::start);
  c.method("restart", &FlxTween::restart);
  c.method("cancel", &FlxTween::cancel);
  c.method("cancelChain", &FlxTween::cancelChain);
  c.method("wait", &FlxTween::wait);
  c.method("then", &FlxTween::then);
  c.method("setDelays", &FlxTween::setDelays);
  c.method("destroy", &FlxTween::destroy);
  c.method("update", &FlxTween::update);
  c.method("finish", &FlxTween::finish);
  c.method("onEnd", &FlxTween::onEnd);
  c.property("_chainedTweens", &FlxTween::get_chainedTweens);
  c.method("isTweenOf", &FlxTween::isTweenOf);
  bindShakeAndMotionFactories(c);
  c.implements<IFlxDestroyable>();
}

// ---- the manager

FlxTweenManager::FlxTweenManager() {
  set_visible(false);
  if (FlxG::signals && FlxG::signals->preStateSwitch) {
    // Drops the tweens before a state switch, so they do not go on working on objects of the state
    // being left. Without signals nothing is registered, and the flag lets unsubscribe() know.
    FlxG::signals->preStateSwitch->add({this, &FlxTweenManager::clear});
    subscribed_ = true;
  }
}

FlxTweenManager::~FlxTweenManager() = default;

Ref<VarTween> FlxTweenManager::tween(const Dynamic& object, const Dynamic& values, double duration,
                                     const TweenOptions& options) {
  Ref<VarTween> t = make<VarTween>(options, this);
  // Set up before it is added, since add() can start it and a pass could then reach it.
  t->tween(object, values, duration);
  // A tween whose paths lead nowhere was dropped with a diagnostic.
  if (!t->faulted()) add(t.get());
  return t;
}

Ref<NumTween> FlxTweenManager::num(double from, double to, double duration, const TweenOptions& options,
                                   std::function<void(double)> tweenFunction) {
  return create<NumTween>(options, [&](NumTween& t) { t.tween(from, to, duration, std::move(tweenFunction)); });
}

Ref<AngleTween> FlxTweenManager::angle(FlxSprite* sprite, double fromAngle, double toAngle, double duration,
                                       const TweenOptions& options) {
  return create<AngleTween>(options, [&](AngleTween& t) { t.tween(fromAngle, toAngle, duration, sprite); });
}

Ref<ColorTween> FlxTweenManager::color(FlxSprite* sprite, double duration, uint32_t fromColor, uint32_t toColor,
                                       const TweenOptions& options) {
  return create<ColorTween>(options, [&](ColorTween& t) { t.tween(duration, fromColor, toColor, sprite); });
}

FlxTween* FlxTweenManager::add(FlxTween* tween, bool start) {
  if (!tween) return nullptr;
  // The list holds a strong reference. There is no check for duplicates, so the tween must not be
  // listed already: a second entry would advance it twice in a pass.
  _tweens.emplace_back(tween);
  if (start) tween->start();
  return tween;
}

Ref<FlxTween> FlxTweenManager::remove(FlxTween* tween, bool destroy) {
  if (!tween) return nullptr;
  Ref<FlxTween> keep(tween);
  // Applied even when the tween is not in this list, and so is destroy().
  tween->set_active(false);
  if (destroy) tween->destroy();
  for (size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i].get() != tween) continue;
    // The last entry fills the gap, so order is not kept: [A, B, C, D] without B becomes [A, D,
    // C].
    _tweens[i] = std::move(_tweens.back());
    _tweens.pop_back();
    break;
  }
  return keep;
}

void FlxTweenManager::update(double elapsed) {
  // A nested pass (from a callback) collects into a list of its own; the
  // pass's entries leave the list however the pass ends (a tween may raise).
  std::vector<Ref<FlxTween>> nested;
  std::vector<Ref<FlxTween>>& done = updating_ ? nested : finished_;
  const size_t first = done.size();
  struct Restore {
    std::vector<Ref<FlxTween>>& done;
    size_t first;
    bool& updating;
    bool was;
    // If `updating_` stayed true after a throw, every later pass would take itself for a nested
    // one and allocate its own list.
    ~Restore() {
      done.resize(first);
      updating = was;
    }
  } restore{done, first, updating_, updating_};
  updating_ = true;
  // Room for every tween to finish, made when the list has grown: a pass
  // then never allocates, however many runs end in it.
  if (&done == &finished_ && done.capacity() < _tweens.size()) done.reserve(_tweens.size());
  // The index and size are read afresh because callbacks may add tweens and move the storage. A
  // tween added during this loop is advanced in the same pass.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    if (!_tweens[i]->get_active()) continue;
    // Held here: a callback may take the tween out of the list.
    Ref<FlxTween> t = _tweens[i];
    t->update(elapsed);
    if (t->finished) done.push_back(std::move(t));
  }
  // Runs after every active tween has moved, so onComplete sees the values of the whole pass. A
  // tween cancelled after it was collected still comes through here, but destroy() has already
  // emptied its callback and chain.
  for (size_t k = first; k < done.size(); ++k) done[k]->finish();
}

void FlxTweenManager::clear() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Ref<FlxTween> t = _tweens[i];
    // Neither call goes through onEnd(), so no onComplete runs and no chained tween starts.
    t->set_active(false);
    t->destroy();
  }
  _tweens.clear();
}

namespace {
// Looping kinds have no final end to jump to, and paused tweens are left alone.
bool completable(const FlxTween& t) {
  return (t.get_type() & (FlxTween::LOOPING | FlxTween::PINGPONG)) == 0 && t.get_active();
}
// Close to the largest double yet finite, so it passes the end of any ordinary run without making
// the clock infinite.
constexpr double kCompleteElapsed = 1.79e+308;
}  // namespace

void FlxTweenManager::completeAll() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Ref<FlxTween> t = _tweens[i];
    // This only brings the tween to its end value and marks it finished. It stays active, so
    // onComplete and the chain follow from finish() in the manager's next pass.
    if (completable(*t)) t->update(kCompleteElapsed);
  }
}

void FlxTweenManager::cancelTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths) {
  forEachTweensOf(object, fieldPaths, [](FlxTween* t) { t->cancel(); });
}

void FlxTweenManager::completeTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths) {
  forEachTweensOf(object, fieldPaths, [](FlxTween* t) {
    if (completable(*t)) t->update(kCompleteElapsed);
  });
}

void FlxTweenManager::forEachTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths,
                                      const std::function<void(FlxTween*)>& fn) {
  if (object.isNull()) throw Error("Cannot cancel tween variables of an object that is null.");
  // Walked from the end: a removal moves the last tween, already visited,
  // into the freed slot, and tweens appended meanwhile are not reached.
  auto eachFromEnd = [&](auto&& visit) {
    for (size_t i = _tweens.size(); i-- > 0;) {
      // A callback may have removed several tweens at once, leaving the index past the end.
      if (i >= _tweens.size()) continue;
      Ref<FlxTween> t = _tweens[i];
      visit(t.get());
    }
  };
  // An empty path list means the same as none: every tween of the object.
  if (!fieldPaths || fieldPaths->empty()) {
    eachFromEnd([&](FlxTween* t) {
      if (t->isTweenOf(object, nullptr)) fn(t);
    });
    return;
  }
  // Paths are resolved once, before the walk: "scale.x" becomes the object's `scale` with field
  // "x", and "alpha" the object itself with "alpha". A path that meets a non-object on the way
  // adds no pair and raises no error.
  std::vector<std::pair<Dynamic, std::string>> pairs;
  for (const std::string& path : *fieldPaths) {
    Dynamic target = object;
    size_t from = 0, dot;
    bool reached = true;
    while ((dot = path.find('.', from)) != std::string::npos) {
      target = Reflect::field(target, std::string_view(path).substr(from, dot - from));
      from = dot + 1;
      if (!target.isObjectValue()) {
        reached = false;
        break;
      }
    }
    if (reached && target.isObjectValue()) pairs.emplace_back(target, path.substr(from));
  }
  eachFromEnd([&](FlxTween* t) {
    for (const auto& [target, field] : pairs)
      if (t->isTweenOf(target, &field)) {
        fn(t);
        // A tween that matches several paths is handed to `fn` once.
        break;
      }
  });
}

// Walks forward over the live list, so `fn` should not remove tweens: the last one would move into
// the freed slot and be passed over.
void FlxTweenManager::forEach(const std::function<void(FlxTween*)>& fn) {
  if (!fn) return;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Ref<FlxTween> t = _tweens[i];
    fn(t.get());
  }
}

void FlxTweenManager::unsubscribe() {
  // The pair must equal the one given to add() in the constructor, or the signal would go on
  // calling a destroyed manager.
  if (subscribed_ && FlxG::signals && FlxG::signals->preStateSwitch)
    FlxG::signals->preStateSwitch->remove({this, &FlxTweenManager::clear});
  subscribed_ = false;
}

void FlxTweenManager::destroy() {
  FlxBasic::destroy();
  unsubscribe();
}

BT_REFLECT(FlxTweenManager, "engine.tweens.FlxTween.FlxTweenManager") {
  c.scriptable();
  c.ctor<>();
  c.field("_tweens", &FlxTweenManager::_tweens);
  // These wrappers are the ones the statics of FlxTween use, so arguments and defaults are the
  // same on both.
  c.method("tween", &tweenByName);
  c.method("num", &numByName);
  c.method("angle", &angleByName);
  c.method("color", &colorByName);
  c.method("remove", &FlxTweenManager::remove, defaults(true));
  c.method("update", &FlxTweenManager::update);
  c.method("clear", &FlxTweenManager::clear);
  c.method("completeAll", &FlxTweenManager::completeAll);
  c.method("cancelTweensOf", &cancelTweensOfByName);
  c.method("completeTweensOf", &completeTweensOfByName);
  c.method("forEachTweensOf", [](FlxTweenManager& m, Args a) -> Dynamic {
    auto paths = pathsArg(a, 1);
    std::function<void(FlxTween*)> fn;
    if (a.size() > 2 && !a[2].isNull() && !::fromDynamic(a[2], fn))
      throw Error("forEachTweensOf: expected a function, got " + Reflect::valueTypeName(a[2]));
    // A missing function becomes one that does nothing, since calling an empty std::function
    // throws.
    m.forEachTweensOf(objectArg(a, 0), orNull(paths), fn ? fn : [](FlxTween*) {});
    return Dynamic();
  });
  c.method("forEach", &FlxTweenManager::forEach);
  c.method("destroy", &FlxTweenManager::destroy);
  bindShakeAndMotionFactories(c);
}

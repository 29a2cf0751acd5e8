#pragma once
// Timed interpolations. A tween keeps the timing of one run (duration, start
// and loop delays, time so far), its type, its ease and its callbacks, and
// computes `scale`, the eased progress from 0 to 1 (1 to 0 backward); the
// concrete kinds apply `scale` to their targets in their own `update`.
// Tweens never advance by themselves: a manager updates every active tween
// once per step, then finishes those that reached their end.
//
// `FlxTween::globalManager` is made by the plug-in list (after the timer
// manager), so it runs every update step outside the state, and it clears
// itself at every state switch. The statics (`tween`, `num`, `angle`,
// `color`, the motions, `cancelTweensOf`, ...) forward to it.
//
//   #include "engine/tweens/package.h"  // the tween kinds the calls return
//   FlxTween::tween(Dynamic(sprite), Dynamic::record({{"alpha", 0.0}}), 3.0,
//                   {.onComplete = ..., .ease = &FlxEase::quadOut});
//
// Tweens are shared references: the manager's list holds them; a tween's
// link to its manager is weak. Chains (`then`, `wait`) run tweens one after
// another. A run of duration 0 ends at its manager's next update past its
// delay: it is started and completed once there and its chain goes on.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FlxBasic.h"
#include "engine/util/FlxAxes.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

class AngleTween;
class ColorTween;
class FlxSprite;
class FlxTween;
class FlxTweenManager;
class NumTween;
class VarTween;
// The shake and the motions (their factories: FlxTweenMotions.cpp).
class CircularMotion;
class CubicMotion;
class FlxObject;
class FlxPoint;
class FlxSprite;
class LinearMotion;
class LinearPath;
class QuadMotion;
class QuadPath;
class ShakeTween;

using TweenCallback = std::function<void(FlxTween*)>;
using EaseFunction = std::function<double(double)>;

// What a tween is created with; every field may be absent (type ONESHOT, no
// callbacks, linear, no delays).
// Every member has its initializer, so designated initializers may name any
// few of them: `{.onComplete = done, .ease = &FlxEase::quadOut}`.
struct TweenOptions {
  std::optional<int32_t> type = std::nullopt;
  TweenCallback onStart = nullptr;
  TweenCallback onUpdate = nullptr;
  TweenCallback onComplete = nullptr;
  EaseFunction ease = nullptr;
  std::optional<double> startDelay = std::nullopt;
  std::optional<double> loopDelay = std::nullopt;

  // From a record given by name ("type", "onStart", "onUpdate",
  // "onComplete", "ease", "startDelay", "loopDelay"); null gives no options.
  // A record without "type" is given ONESHOT there. A field of the wrong
  // type raises an Error.
  static std::optional<TweenOptions> fromDynamic(const Dynamic& record);
};

class FlxTween : public Object, public IFlxDestroyable {
  BT_CLASS(FlxTween, Object)

 public:
  // Types (BACKWARD is a flag added to one of the four others).
  static constexpr int32_t PERSIST = 1;
  static constexpr int32_t LOOPING = 2;
  static constexpr int32_t PINGPONG = 4;
  static constexpr int32_t ONESHOT = 8;
  static constexpr int32_t BACKWARD = 16;

  // The manager of tweens made without one; made by the plug-in list.
  static Ref<FlxTweenManager> globalManager;
  // Explicit initialisation: lets the plug-in list make the global manager.
  static void initClass();

  // Shake and motion tweens on the global manager (see FlxTweenManager).
  static Ref<ShakeTween> shake(FlxSprite* sprite, double intensity = 0.05, double duration = 1,
                               FlxAxes axes = FlxAxes::XY, const TweenOptions& options = {});
  static Ref<LinearMotion> linearMotion(FlxObject* object, double fromX, double fromY, double toX, double toY,
                                        double durationOrSpeed = 1, bool useDuration = true,
                                        const TweenOptions& options = {});
  static Ref<QuadMotion> quadMotion(FlxObject* object, double fromX, double fromY, double controlX,
                                    double controlY, double toX, double toY, double durationOrSpeed = 1,
                                    bool useDuration = true, const TweenOptions& options = {});
  static Ref<CubicMotion> cubicMotion(FlxObject* object, double fromX, double fromY, double aX, double aY,
                                      double bX, double bY, double toX, double toY, double duration = 1,
                                      const TweenOptions& options = {});
  static Ref<CircularMotion> circularMotion(FlxObject* object, double centerX, double centerY, double radius,
                                            double angle, bool clockwise, double durationOrSpeed = 1,
                                            bool useDuration = true, const TweenOptions& options = {});
  static Ref<LinearPath> linearPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                                    double durationOrSpeed = 1, bool useDuration = true,
                                    const TweenOptions& options = {});
  static Ref<QuadPath> quadPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                                double durationOrSpeed = 1, bool useDuration = true, const TweenOptions& options = {});

  // A property tween on the global manager (see FlxTweenManager::tween).
  static Ref<VarTween> tween(const Dynamic& object, const Dynamic& values, double duration = 1,
                             const TweenOptions& options = {});
  // A number tween on the global manager (see FlxTweenManager::num).
  static Ref<NumTween> num(double from, double to, double duration = 1, const TweenOptions& options = {},
                           std::function<void(double)> tweenFunction = nullptr);
  // An angle tween on the global manager (see FlxTweenManager::angle).
  static Ref<AngleTween> angle(FlxSprite* sprite, double fromAngle, double toAngle, double duration = 1,
                               const TweenOptions& options = {});
  // A colour tween on the global manager (see FlxTweenManager::color); by
  // name a null duration counts as 1.
  static Ref<ColorTween> color(FlxSprite* sprite, double duration, uint32_t fromColor, uint32_t toColor,
                               const TweenOptions& options = {});
  static void cancelTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths = nullptr);
  static void completeTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths = nullptr);

  // Reads the options (a missing type is ONESHOT); without a manager the
  // tween belongs to the global one.
  FlxTween(const TweenOptions& options, FlxTweenManager* manager);
  ~FlxTween() override;

  Weak<FlxTweenManager> manager;
  bool get_active() const { return active_; }
  double duration = 0;
  EaseFunction ease;
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  int32_t get_type() const { return type_; }
  bool finished = false;
  double scale = 0;
  bool backward = false;
  int32_t executions = 0;
  double get_startDelay() const { return startDelay_; }
  double get_loopDelay() const { return loopDelay_; }

  double _secondsSinceStart = 0;
  double _delayToUse = 0;
  bool _running = false;
  bool _waitingForRestart = false;
  std::shared_ptr<std::vector<Ref<FlxTween>>> _chainedTweens;
  Ref<FlxTween> _nextTweenInChain;
  // The tweens waiting in the chain, in order (empty without a chain).
  std::vector<Ref<FlxTween>> get_chainedTweens() const {
    return _chainedTweens ? *_chainedTweens : std::vector<Ref<FlxTween>>{};
  }

  // Starts a run at time 0.
  virtual FlxTween* start();
  FlxTween* restart();
  bool set_active(bool value);
  int32_t set_type(int32_t value);
  double set_startDelay(double value);
  double set_loopDelay(double value);
  FlxTween* setDelays(std::optional<double> startDelay, std::optional<double> loopDelay);
  double get_percent() const;
  double set_percent(double value);

  // Ends now without onComplete (the chain goes on) and leaves the manager.
  void cancel();
  void cancelChain();
  // Runs `tween` after this one; returns this tween. After this tween was
  // destroyed (it finished as a one-shot, was cancelled or cleared) the
  // tween is left to run as it was made.
  FlxTween* then(FlxTween* tween);
  // Waits `delay` seconds (a number tween on the global manager that
  // changes nothing) after this one and what is chained so far.
  FlxTween* wait(double delay);

  // Advances the time and `scale`; calls onStart and onUpdate.
  virtual void update(double elapsed);
  // The end of a run (called by the manager): onComplete, then by type; a
  // type that is none of the four ends as a one-shot.
  void finish();
  virtual void onEnd();
  // Whether this tween moves `field` of `object` (any field when null).
  virtual bool isTweenOf(const Dynamic& object, const std::string* field) const;
  // The rule of the tweens of one object's one field: `object` is `target`
  // (never when there is no target) and `field` is null or `name`.
  static bool isTweenOfField(const Object* target, const Dynamic& object, const std::string* field,
                             std::string_view name);
  // Drops the ease, the callbacks, the manager and the chain.
  void destroy() override;

 protected:
  void setVarsOnEnd();
  // A duration of 0 (or NaN, from a script): the run has nothing to go through.
  bool hasNoLength() const { return duration == 0 || std::isnan(duration); }
  // Calls a function held in a field of this tween that the call itself may
  // clear (by destroying the tween) or replace: the function is moved out for
  // the call, not copied, and put back unless it was replaced or the tween
  // was destroyed meanwhile.
  template <class Fn, class... A>
  void callHeld(Fn& slot, A&&... args) {
    Fn fn = std::move(slot);
    slot = nullptr;
    fn(std::forward<A>(args)...);
    if (!slot && !destroyed_) slot = std::move(fn);
  }

 private:
  FlxTween* addChainedTween(FlxTween* tween);
  bool destroyed_ = false;
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter (a restart waiting for activation,
  // the backward flag of a type, the delay of a run under way).
  bool active_ = false;
  int32_t type_ = ONESHOT;
  double startDelay_ = 0;
  double loopDelay_ = 0;
  void processTweenChain();
  void setChain(std::shared_ptr<std::vector<Ref<FlxTween>>> previousChain);
};

class FlxTweenManager : public FlxBasic {
  BT_CLASS(FlxTweenManager, FlxBasic)

 public:
  // Invisible; clears itself at every state switch.
  FlxTweenManager();
  ~FlxTweenManager() override;

  // Never holds null; removal moves the last tween into the freed slot.
  std::vector<Ref<FlxTween>> _tweens;

  // Tweens the fields of `object` named in the record `values` (dotted
  // paths allowed) to their numbers over `duration` seconds. Raises an Error
  // when `values` is not a record; a path that does not lead to an object
  // or a target that is not a number is traced, and the tween returned is
  // ended and never added.
  Ref<VarTween> tween(const Dynamic& object, const Dynamic& values, double duration = 1,
                      const TweenOptions& options = {});
  // Runs a number from `from` to `to` over `duration` seconds, handing each
  // value to `tweenFunction` (which may be null).
  Ref<NumTween> num(double from, double to, double duration = 1, const TweenOptions& options = {},
                    std::function<void(double)> tweenFunction = nullptr);
  // Runs an angle from `fromAngle` to `toAngle` (degrees), applied to the
  // sprite when there is one.
  Ref<AngleTween> angle(FlxSprite* sprite, double fromAngle, double toAngle, double duration = 1,
                        const TweenOptions& options = {});
  // Blends a colour from `fromColor` to `toColor`, applied to the sprite's
  // colour and alpha when there is a sprite.
  Ref<ColorTween> color(FlxSprite* sprite, double duration, uint32_t fromColor, uint32_t toColor,
                        const TweenOptions& options = {});

  // What a factory does: makes a tween of kind T with the options and this
  // manager, configures it (which starts it) and adds it.
  template <class T, class Configure>
  Ref<T> create(const TweenOptions& options, Configure&& configure) {
    Ref<T> t = make<T>(options, this);
    configure(*t);
    add(t.get());
    return t;
  }

  FlxTween* add(FlxTween* tween, bool start = false);
  // Deactivates the tween (destroys it when asked) and takes it out of the
  // list; the tween is returned (null for null).
  Ref<FlxTween> remove(FlxTween* tween, bool destroy = true);
  void update(double elapsed) override;
  // Deactivates and destroys every tween and empties the list.
  void clear();
  // Drives every active one-shot or persistent tween to its end state; they
  // finish in the next update.
  void completeAll();
  // The tweens of an object (of one of the field paths, when given): cancel,
  // complete or visit them. A null object raises an Error.
  void cancelTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths = nullptr);
  void completeTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths = nullptr);
  void forEachTweensOf(const Dynamic& object, const std::vector<std::string>* fieldPaths,
                       const std::function<void(FlxTween*)>& fn);
  void forEach(const std::function<void(FlxTween*)>& fn);
  void destroy() override;

  // Shakes the sprite's drawing offset by `intensity` of its size on `axes`.
  Ref<ShakeTween> shake(FlxSprite* sprite, double intensity = 0.05, double duration = 1, FlxAxes axes = FlxAxes::XY,
                        const TweenOptions& options = {});
  // Motions of an object: `durationOrSpeed` is seconds when `useDuration`,
  // else pixels per second along the way. Each raises an Error for a null
  // object (and a path for too few points); the tween is then not added.
  Ref<LinearMotion> linearMotion(FlxObject* object, double fromX, double fromY, double toX, double toY,
                                 double durationOrSpeed = 1, bool useDuration = true, const TweenOptions& options = {});
  Ref<QuadMotion> quadMotion(FlxObject* object, double fromX, double fromY, double controlX, double controlY,
                             double toX, double toY, double durationOrSpeed = 1, bool useDuration = true,
                             const TweenOptions& options = {});
  Ref<CubicMotion> cubicMotion(FlxObject* object, double fromX, double fromY, double aX, double aY, double bX,
                               double bY, double toX, double toY, double duration = 1, const TweenOptions& options = {});
  // Once round the circle from `angle` degrees (y pointing up).
  Ref<CircularMotion> circularMotion(FlxObject* object, double centerX, double centerY, double radius, double angle,
                                     bool clockwise, double durationOrSpeed = 1, bool useDuration = true,
                                     const TweenOptions& options = {});
  // Through the points (copied; none when null) in list order.
  Ref<LinearPath> linearPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points, double durationOrSpeed = 1,
                             bool useDuration = true, const TweenOptions& options = {});
  Ref<QuadPath> quadPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points, double durationOrSpeed = 1,
                         bool useDuration = true, const TweenOptions& options = {});

 private:
  void unsubscribe();
  bool subscribed_ = false;
  // Tweens that finished in the current update pass; reused between passes.
  std::vector<Ref<FlxTween>> finished_;
  bool updating_ = false;
};

// The manager's factories of the shake and the motions, the statics that
// forward to the global manager, and their entries by name. Each factory
// configures its tween (which starts it) before adding it, so a tween whose
// set-up raises (no object, too few points) never enters the manager.

#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/ShakeTween.h"
#include "engine/tweens/motion/CircularMotion.h"
#include "engine/tweens/motion/CubicMotion.h"
#include "engine/tweens/motion/LinearMotion.h"
#include "engine/tweens/motion/LinearPath.h"
#include "engine/tweens/motion/QuadMotion.h"
#include "engine/tweens/motion/QuadPath.h"
#include "runtime/Reflect.h"

namespace {
// Looked up anew on every call and never kept, so a static or a class-level entry by name raises
// an Error while globalManager is null and uses whichever manager is set at the time of the call.
FlxTweenManager& globalTweens() {
  if (!FlxTween::globalManager) throw Error("There is no tween manager: the game has not started");
  return *FlxTween::globalManager;
}

// Shared by linearPath, quadPath and their entries by name, so that both path types are filled in
// the same order. A null `points` makes a path with no points. Null entries in the list are
// skipped, so a list of three with one null gives a path of two points.
template <class Path>
Ref<Path> makePath(FlxTweenManager& m, FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                   double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  Ref<Path> path = make<Path>(options, &m);
  if (points)
    for (const Ref<FlxPoint>& p : *points)
      if (p) path->addPoint(p->get_x(), p->get_y());
  // The points are already in by now: setMotion starts the run and needs the whole path, so a
  // point added after it would come too late.
  path->setObject(object);
  path->setMotion(durationOrSpeed, useDuration);
  // Last on purpose: when a step above raises, only the local reference holds the path, and the
  // manager's list is as it was.
  m.add(path.get());
  return path;
}
}  // namespace

// ---- the manager's factories

Ref<ShakeTween> FlxTweenManager::shake(FlxSprite* sprite, double intensity, double duration, FlxAxes axes,
                                       const TweenOptions& options) {
  // The manager is given to the constructor and also takes the tween through add below; both must
  // be the same manager.
  Ref<ShakeTween> t = make<ShakeTween>(options, this);
  // Raises for a null sprite, and records the offset the sprite has at this moment as the one to
  // shake around and return to.
  t->tween(sprite, intensity, duration, axes);
  add(t.get());
  return t;
}

// `durationOrSpeed` is seconds when `useDuration` is true and a speed otherwise, in which case the
// run's length follows from the distance.
Ref<LinearMotion> FlxTweenManager::linearMotion(FlxObject* object, double fromX, double fromY, double toX, double toY,
                                                double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  Ref<LinearMotion> t = make<LinearMotion>(options, this);
  // The object goes in before setMotion, which starts the run, so that the run begins with its
  // object known. The other motion factories keep the same order.
  t->setObject(object);
  t->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration);
  add(t.get());
  return t;
}

// The control point bends the curve between the two ends; the object is drawn towards it and does
// not in general pass through it.
Ref<QuadMotion> FlxTweenManager::quadMotion(FlxObject* object, double fromX, double fromY, double controlX,
                                            double controlY, double toX, double toY, double durationOrSpeed,
                                            bool useDuration, const TweenOptions& options) {
  Ref<QuadMotion> t = make<QuadMotion>(options, this);
  t->setObject(object);
  t->setMotion(fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration);
  add(t.get());
  return t;
}

// Takes two control points, `a` and then `b`. Unlike the other motions it has no `useDuration`:
// the last number is always a duration.
Ref<CubicMotion> FlxTweenManager::cubicMotion(FlxObject* object, double fromX, double fromY, double aX, double aY,
                                              double bX, double bY, double toX, double toY, double duration,
                                              const TweenOptions& options) {
  Ref<CubicMotion> t = make<CubicMotion>(options, this);
  t->setObject(object);
  t->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
  add(t.get());
  return t;
}

Ref<CircularMotion> FlxTweenManager::circularMotion(FlxObject* object, double centerX, double centerY, double radius,
                                                    double angle, bool clockwise, double durationOrSpeed,
                                                    bool useDuration, const TweenOptions& options) {
  Ref<CircularMotion> t = make<CircularMotion>(options, this);
  t->setObject(object);
  // `angle` is where on the circle the run begins, and `clockwise` the way round from there.
  t->setMotion(centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration);
  add(t.get());
  return t;
}

Ref<LinearPath> FlxTweenManager::linearPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                                            double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  // Set-up, the skipping of null points and the add to this manager all happen in makePath.
  return makePath<LinearPath>(*this, object, points, durationOrSpeed, useDuration, options);
}

Ref<QuadPath> FlxTweenManager::quadPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                                        double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  return makePath<QuadPath>(*this, object, points, durationOrSpeed, useDuration, options);
}

// ---- the statics on the global manager

Ref<ShakeTween> FlxTween::shake(FlxSprite* sprite, double intensity, double duration, FlxAxes axes,
                                const TweenOptions& options) {
  // The statics pass their arguments on in the same order and return the manager's own tween, so a
  // change to a factory's parameters has to be made in both places and in its entry by name.
  return globalTweens().shake(sprite, intensity, duration, axes, options);
}

Ref<LinearMotion> FlxTween::linearMotion(FlxObject* object, double fromX, double fromY, double toX, double toY,
                                         double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  return globalTweens().linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration, options);
}

Ref<QuadMotion> FlxTween::quadMotion(FlxObject* object, double fromX, double fromY, double controlX, double controlY,
                                     double toX, double toY, double durationOrSpeed, bool useDuration,
                                     const TweenOptions& options) {
  return globalTweens().quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration,
                                   options);
}

Ref<CubicMotion> FlxTween::cubicMotion(FlxObject* object, double fromX, double fromY, double aX, double aY, double bX,
                                       double bY, double toX, double toY, double duration, const TweenOptions& options) {
  return globalTweens().cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration, options);
}

Ref<CircularMotion> FlxTween::circularMotion(FlxObject* object, double centerX, double centerY, double radius,
                                             double angle, bool clockwise, double durationOrSpeed, bool useDuration,
                                             const TweenOptions& options) {
  return globalTweens().circularMotion(object, centerX, centerY, radius, angle, clockwise, durationOrSpeed,
                                       useDuration, options);
}

Ref<LinearPath> FlxTween::linearPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points,
                                     double durationOrSpeed, bool useDuration, const TweenOptions& options) {
  return globalTweens().linearPath(object, points, durationOrSpeed, useDuration, options);
}

Ref<QuadPath> FlxTween::quadPath(FlxObject* object, const std::vector<Ref<FlxPoint>>* points, double durationOrSpeed,
                                 bool useDuration, const TweenOptions& options) {
  return globalTweens().quadPath(object, points, durationOrSpeed, useDuration, options);
}

// ---- by name: the same arguments and defaults, on a manager or the global one

namespace {
// Argument `i` as tween options (absent or null: none).
struct OptionsArg {
  // Holds the converted options by value in the caller's frame, so the reference from get() stays
  // valid for the whole factory call. An index past the end is read as null, never out of range,
  // and a conversion that yields nothing falls back to default options.
  TweenOptions value;
  OptionsArg(Args a, size_t i) : value(TweenOptions::fromDynamic(i < a.size() ? a[i] : Dynamic()).value_or(TweenOptions{})) {}
  const TweenOptions& get() const { return value; }
};

// Coordinates use the default of 0; durations and the shake's intensity pass their own.
double num(Args a, size_t i, double def = 0) { return argOr(a, i, def); }

// Arguments: sprite, intensity, duration, axes, options. With a sprite alone it shakes both axes
// for 1 second at 0.05, which is up to 10 either way for a sprite 200 wide.
Dynamic shakeByName(FlxTweenManager& m, Args a) {
  // The index is the number of arguments ahead of the options, here 4. It differs between entries
  // and must move when a parameter is added.
  OptionsArg options(a, 4);
  return toDynamic(m.shake(requiredObjectArg<FlxSprite>(a, 0, "shake").get(), num(a, 1, 0.05), num(a, 2, 1),
                           argOr(a, 3, static_cast<int32_t>(FlxAxes::XY)), options.get()));
}

// Arguments: object, from (1, 2), to (3, 4), duration or speed (5), useDuration (6), options (7).
// With neither 5 nor 6 given, the run takes 1 second.
Dynamic linearMotionByName(FlxTweenManager& m, Args a) {
  OptionsArg options(a, 7);
  return toDynamic(m.linearMotion(requiredObjectArg<FlxObject>(a, 0, "linearMotion").get(), num(a, 1), num(a, 2),
                                  num(a, 3), num(a, 4), num(a, 5, 1), argOr(a, 6, true), options.get()));
}

// Three points fill 1 to 6 (from, control, to), which puts the duration or speed at 7, useDuration
// at 8 and the options at 9.
Dynamic quadMotionByName(FlxTweenManager& m, Args a) {
  OptionsArg options(a, 9);
  return toDynamic(m.quadMotion(requiredObjectArg<FlxObject>(a, 0, "quadMotion").get(), num(a, 1), num(a, 2),
                                num(a, 3), num(a, 4), num(a, 5), num(a, 6), num(a, 7, 1), argOr(a, 8, true),
                                options.get()));
}

// Four points fill 1 to 8 and the duration is 9. With no useDuration argument the options follow
// directly at 10.
Dynamic cubicMotionByName(FlxTweenManager& m, Args a) {
  OptionsArg options(a, 10);
  return toDynamic(m.cubicMotion(requiredObjectArg<FlxObject>(a, 0, "cubicMotion").get(), num(a, 1), num(a, 2),
                                 num(a, 3), num(a, 4), num(a, 5), num(a, 6), num(a, 7), num(a, 8), num(a, 9, 1),
                                 options.get()));
}

// Arguments 1 to 4 are the centre, radius and angle. The direction at 5 defaults to false, so a
// call that leaves it out does not run clockwise.
Dynamic circularMotionByName(FlxTweenManager& m, Args a) {
  OptionsArg options(a, 8);
  return toDynamic(m.circularMotion(requiredObjectArg<FlxObject>(a, 0, "circularMotion").get(), num(a, 1),
                                    num(a, 2), num(a, 3), num(a, 4), argOr(a, 5, false), num(a, 6, 1),
                                    argOr(a, 7, true), options.get()));
}

// The points argument: null or a list of points.
std::optional<std::vector<Ref<FlxPoint>>> pointsArg(Args a, size_t i) {
  // Stays empty for an absent or null argument, which is not the same as an empty list: that gives
  // a vector with no points. A value that is neither null nor convertible raises an Error naming
  // its type.
  std::optional<std::vector<Ref<FlxPoint>>> points;
  if (i < a.size() && !a[i].isNull() && !::fromDynamic(a[i], points))
    throw Error("expected Array<FlxPoint>, got " + Reflect::valueTypeName(a[i]));
  return points;
}

// Calls makePath directly instead of the manager's linearPath or quadPath, so one template serves
// both names; `op` is the name the call goes by.
template <class Path>
Dynamic pathByName(FlxTweenManager& m, Args a, const char* op) {
  OptionsArg options(a, 4);
  // Must be a local: makePath receives a pointer into it, and the vector has to live until that
  // call returns.
  auto points = pointsArg(a, 1);
  return toDynamic(makePath<Path>(m, requiredObjectArg<FlxObject>(a, 0, op).get(), points ? &*points : nullptr,
                                  num(a, 2, 1), argOr(a, 3, true), options.get()));
}

Dynamic linearPathByName(FlxTweenManager& m, Args a) { return pathByName<LinearPath>(m, a, "linearPath"); }
Dynamic quadPathByName(FlxTweenManager& m, Args a) { return pathByName<QuadPath>(m, a, "quadPath"); }

using ByName = Dynamic (*)(FlxTweenManager&, Args);
// The one list that both binders below walk, so an entry added here appears on FlxTween and on
// FlxTweenManager alike.
constexpr std::pair<const char*, ByName> kFactories[] = {
    {"shake", &shakeByName},
    {"linearMotion", &linearMotionByName},
    {"quadMotion", &quadMotionByName},
    {"cubicMotion", &cubicMotionByName},
    {"circularMotion", &circularMotionByName},
    {"linearPath", &linearPathByName},
    {"quadPath", &quadPathByName},
};
}  // namespace

// The global manager is looked up inside the lambda, when a script calls, so binding works before
// any manager exists. The init capture copies the function pointer because a structured binding
// cannot be captured by name in C++17.
void bindShakeAndMotionFactories(ClassBuilder<FlxTween>& c) {
  for (const auto& [name, fn] : kFactories)
    c.staticMethod(name, [fn = fn](Args a) { return fn(globalTweens(), a); });
}

// Each function already takes the manager as its first parameter, so it binds as an instance
// method with no wrapper.
void bindShakeAndMotionFactories(ClassBuilder<FlxTweenManager>& c) {
  for (const auto& [name, fn] : kFactories) c.method(name, fn);
}

#pragma once
// The base of the tweens that move an object: every update computes a
// position (`x`, `y`) from the eased progress and places the object there.
//
// Order inside an update: the tween base advances the time and `scale`,
// then `postUpdate` places the object at the position computed by the
// previous update; only then do the kinds compute the new position (the
// paths place the object again at once, the other motions only in the
// update that finishes them). While attached, the object is immovable; its
// former flag comes back once, however the motion lets go of it: at its end,
// when cancelled, removed and destroyed (a manager's clear), or dropped
// unstarted from a chain.
//
// Kinds timed by a speed take their duration from the path's length; a
// speed of 0 (or NaN) gives a duration of 0, never dividing by zero, and so
// does a NaN duration: such a motion ends at its first update.

#include <optional>
#include <vector>

#include "engine/tweens/FlxTween.h"

class FlxObject;
class FlxPoint;

class Motion : public FlxTween {
  BT_CLASS(Motion, FlxTween)

 public:
  Motion(const TweenOptions& options, FlxTweenManager* manager);
  ~Motion() override;

  double x = 0;
  double y = 0;
  Ref<FlxObject> _object;
  bool _wasObjectImmovable = false;

  // Takes the object (raises an Error for null) and makes it immovable; an
  // object taken before gets its flag back.
  Motion* setObject(FlxObject* object);
  // Places the object at (`x`, `y`) when there is one.
  void postUpdate();
  void update(double elapsed) override;
  void onEnd() override;
  // The moved object with no field, "x" or "y".
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  void destroy() override;

  // The duration of a run: `durationOrSpeed` itself when `useDuration`,
  // else `length` / speed; a speed of 0 and anything NaN give 0.
  static double durationFor(double length, double durationOrSpeed, bool useDuration);

  // The (options, manager) pair a motion is created with by name; the
  // options stay owned here.
  struct CreateArgs {
    TweenOptions options;  // none given: all absent
    FlxTweenManager* manager = nullptr;
  };
  static CreateArgs createArgs(Args a);
  // Creation by name of a motion kind from (options, manager).
  template <class T>
  static Ref<T> createByName(Args a) {
    CreateArgs made = createArgs(a);
    return make<T>(made.options, made.manager);
  }

 private:
  // Gives the object its former immovable flag back, once.
  void releaseObject();
  bool holdsObject_ = false;

 protected:
  // For the paths: the point at `index` modulo the number of points (null
  // for a negative remainder); raises an Error when there are none.
  static Ref<FlxPoint> pathPoint(const std::vector<Ref<FlxPoint>>& points, int32_t index);
  // Gives every point back to the pool and empties the list, so that no
  // point handed out again is still reachable (or given back twice) here.
  static void releasePoints(std::vector<Ref<FlxPoint>>& points);
  // Sets `duration` for a path of `length` and returns the speed along it
  // (0 when the duration is 0).
  double setPathTiming(double length, double durationOrSpeed, bool useDuration);
  // How far `scale` lies from `from` towards `to`; 0 when they are equal
  // (a stretch of no length).
  static double fractionBetween(double scale, double from, double to);
};

#pragma once
// A tween of numeric fields by name: each field path of the values record
// ("alpha", "scale.x") runs from the value the field holds at the tween's
// first update after its start delay to the record's number. Fields are
// read and written through the object's getters and setters by name (see
// runtime/Reflect.h), so a sprite's `alpha` setter runs on every write.
// Field names come from scripts and mods: a field that is missing or not a
// number is traced and drops its tween; it never stops the game.

#include <string>
#include <vector>

#include "engine/tweens/FlxTween.h"

struct Member;

class VarTween : public FlxTween {
  BT_CLASS(VarTween, FlxTween)

 public:
  // One field path: the object that holds the field, the field's name, its
  // value when the start values are read (NaN until then) and the distance
  // to go (the target until then); for a class instance, the member written
  // (found when the start values are read, so a write needs no search by
  // name); the target itself, for a run made again.
  struct PropertyInfo {
    Dynamic object;
    std::string field;
    double startValue;
    double range;
    const Member* member;
    double goal;
  };

  VarTween(const TweenOptions& options, FlxTweenManager* manager);

  Dynamic _object;
  Dynamic _properties;
  std::vector<PropertyInfo> _propertyInfos;

  // Stores the target and values, sets the duration, starts the run and
  // builds the property infos. `properties` not being a record raises an
  // Error; a path that leads nowhere or a target value that is not a number
  // drops the tween (see `faulted`).
  VarTween* tween(const Dynamic& object, const Dynamic& properties, double duration);
  // Builds the property infos; raises an Error for the faults above.
  void initializeVars();
  // Reads each field's start value; raises an Error for a field that reads
  // as null or is not a number.
  void setStartValues();
  // Whether a field of this tween was missing, not a number or refused a
  // write: the fault was traced and the tween cancelled (ended without
  // onComplete, its chain going on, taken out of its manager and destroyed).
  bool faulted() const { return _faulted; }
  // Runs the same fields to the same values again, as a new tween made with
  // them and this tween's options would, after `startDelay` seconds: the
  // start values are read again at the first update past the delay, and the
  // tween is back on its manager's list if it had left it. Nothing is made,
  // so a tween kept for a sprite that is shown again and again (a persistent
  // one: it stays on the list between runs) costs no allocation per run.
  // False, and nothing runs, for a tween that can no longer run: destroyed
  // (cancelled, a one-shot that ended, its manager cleared) or faulted.
  bool again(double startDelay);
  void update(double elapsed) override;
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  void destroy() override;

 private:
  void fault(const std::string& message);
  bool _faulted = false;
};

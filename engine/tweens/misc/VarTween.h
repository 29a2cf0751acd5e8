#pragma once
// A tween of numeric fields by name: each field path of the values record
// ("alpha", "scale.x") runs from the value the field holds at the tween's
// first update after its start delay to the record's number. Fields are
// read and written through the object's getters and setters by name (see
// runtime/Reflect.h), so a sprite's `alpha` setter runs on every write.

#include <string>
#include <vector>

#include "engine/tweens/FlxTween.h"

class VarTween : public FlxTween {
  BT_CLASS(VarTween, FlxTween)

 public:
  // One field path: the object that holds the field, the field's name, its
  // value when the start values are read (NaN until then) and the distance
  // to go (the target until then).
  struct PropertyInfo {
    Dynamic object;
    std::string field;
    double startValue;
    double range;
  };

  VarTween(TweenOptions* options, FlxTweenManager* manager);

  Dynamic _object;
  Dynamic _properties;
  std::vector<PropertyInfo> _propertyInfos;

  // Stores the target and values, sets the duration, starts the run and
  // builds the property infos (which may raise an Error).
  VarTween* tween(const Dynamic& object, const Dynamic& properties, double duration);
  void initializeVars();
  // Reads each field's start value; raises an Error for a field that reads
  // as null or is not a number.
  void setStartValues();
  void update(double elapsed) override;
  bool isTweenOf(const Dynamic& object, const std::string* field) const override;
  void destroy() override;
};

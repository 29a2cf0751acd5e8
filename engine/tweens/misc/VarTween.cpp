/*
 * Animates number fields found by name. tween() starts the run and resolves each path to a
 * PropertyInfo; the first update past the delay reads the start values and turns each target into
 * a distance, and that update and later ones write start + range × scale. Faults in the data end
 * in fault(), which cancels the tween instead of letting the Error out. again() puts the infos
 * back to their unread state for another run.
 */
#include "engine/tweens/misc/VarTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Reflect.h"
#include "runtime/Trace.h"

VarTween::VarTween(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

VarTween* VarTween::tween(const Dynamic& object, const Dynamic& properties, double duration) {
  _object = object;
  _properties = properties;
  _propertyInfos.clear();
  this->duration = duration;
  start();
  if (!_properties.isObjectValue()) initializeVars();  // raises: the call itself is wrong
  try {
    initializeVars();
  } catch (const Error& e) {
    fault(e.what());
  }
  return this;
}

void VarTween::fault(const std::string& message) {
  // Callers do nothing more with the infos after this, as cancelling leads to destroy(), which
  // clears them.
  BT_TRACE("tween dropped: " + message);
  _faulted = true;
  cancel();
  // Ended, not finished: the manager's pass must not run a finish step on it.
  finished = false;
}

void VarTween::initializeVars() {
  if (!_properties.isObjectValue())
    throw Error("Unsupported properties container - use an object containing key/value pairs.");
  for (const std::string& path : Reflect::fieldNames(_properties)) {
    Dynamic target = _object;
    size_t from = 0, dot;
    // For "scale.x" the loop replaces the target with the object's `scale` and leaves `from` at 6,
    // so the field is "x". For "alpha" it does not run, and the whole path is the field.
    while ((dot = path.find('.', from)) != std::string::npos) {
      std::string part = path.substr(from, dot - from);
      target = Reflect::field(target, part);
      if (!target.isObjectValue())
        throw Error("The object does not have the property \"" + part + "\" in \"" + path + "\"");
      from = dot + 1;
    }
    // Looked up by the whole path: the dots are part of the record's key.
    Dynamic goal = Reflect::field(_properties, path);
    if (!goal.isNull() && !goal.isNumber())
      throw Error("The target value of \"" + path + "\" is not numeric.");
    _propertyInfos.push_back({std::move(target), path.substr(from), std::numeric_limits<double>::quiet_NaN(),
                              goal.asNumber(), nullptr, goal.asNumber()});
  }
}

void VarTween::setStartValues() {
  for (PropertyInfo& info : _propertyInfos) {
    Dynamic value = Reflect::field(info.object, info.field);
    if (value.isNull()) throw Error("The object does not have the property \"" + info.field + "\"");
    double start = value.isNumber() ? value.asNumber() : std::numeric_limits<double>::quiet_NaN();
    if (std::isnan(start)) throw Error("The property \"" + info.field + "\" is not numeric.");
    info.startValue = start;
    // From 20 to a target of 100 the range becomes 80, so scale 0.5 writes 60. This may run only
    // once per run, since a second pass would subtract again.
    info.range -= start;
    // Looked up once: a class's members never change. A member that cannot
    // be written, or whose numbers keep to a range, is left to the write by
    // name, which says why or keeps the range.
    info.member = nullptr;
    if (info.object.isObject()) {
      const Class* c = info.object.object()->getClass();
      const Member* m = c ? c->findMember(info.field) : nullptr;
      if (m && m->kind != MemberKind::Method && m->writable() && m->set && !(m->flags & (MemberRanged | MemberClamped)))
        info.member = m;
    }
  }
}

bool VarTween::again(double startDelay) {
  Ref<FlxTweenManager> owner = manager.lock();
  // An empty list means a destroyed tween, or one whose record had no fields.
  if (!owner || _faulted || _propertyInfos.empty()) return false;
  for (PropertyInfo& info : _propertyInfos) {
    info.startValue = std::numeric_limits<double>::quiet_NaN();
    // `range` holds a distance after the last run, so the target comes back from `goal`: 100
    // again, not 80.
    info.range = info.goal;
  }
  // Makes update() wait for the start delay again, not the loop delay.
  executions = 0;
  set_startDelay(startDelay);
  start();
  const std::vector<Ref<FlxTween>>& list = owner->_tweens;
  // A persistent tween may still be listed, and adding it twice would give it two entries.
  if (std::none_of(list.begin(), list.end(), [this](const Ref<FlxTween>& t) { return t.get() == this; }))
    owner->add(this);
  return true;
}

void VarTween::update(double elapsed) {
  const double delay = executions < 1 ? get_startDelay() : get_loopDelay();
  // Compares the time counted before this update. While waiting, only the base runs and no field
  // is read or written.
  if (delay > _secondsSinceStart) {
    FlxTween::update(elapsed);
    return;
  }
  // A field that is missing, not a number or refuses the write (names come
  // from scripts and mods) drops this tween with a diagnostic.
  try {
    // The first info answers for all of them: they are filled in together, and a failure partway
    // drops the tween.
    if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
  } catch (const Error& e) {
    fault(e.what());
    return;
  }
  FlxTween::update(elapsed);
  // A callback in the base update may have cancelled the tween, which must then write nothing.
  if (!get_active()) return;
  try {
    // By index with the size read each time, because a setter may run code that destroys this
    // tween and empties the list.
    for (size_t i = 0; i < _propertyInfos.size(); ++i) {
      const PropertyInfo& info = _propertyInfos[i];
      const Dynamic value(info.startValue + info.range * scale);
      if (info.member)
        info.member->set(*info.member, info.object.object(), value);
      else
        Reflect::setField(info.object, info.field, value);
    }
  } catch (const Error& e) {
    fault(e.what());
  }
}

bool VarTween::isTweenOf(const Dynamic& object, const std::string* field) const {
  if (object == _object && !field) return true;
  // A path "scale.x" matches the `scale` object with "x", not the tweened object with "scale".
  for (const PropertyInfo& info : _propertyInfos)
    if (object == info.object && (!field || *field == info.field)) return true;
  return false;
}

void VarTween::destroy() {
  FlxTween::destroy();
  _object = Dynamic();
  _properties = Dynamic();
  _propertyInfos.clear();
}

BT_REFLECT(VarTween, "engine.tweens.misc.VarTween") {
  c.scriptable();
  c.field("_object", &VarTween::_object);
  c.field("_properties", &VarTween::_properties);
  // Builds a new list of records on each read, so changing it has no effect on the tween.
  c.property("_propertyInfos", [](const VarTween& t) {
    Dynamic list = Dynamic::array();
    for (const auto& info : t._propertyInfos)
      list.push(Dynamic::record({{"object", info.object},
                                 {"field", Dynamic(info.field)},
                                 {"startValue", Dynamic(info.startValue)},
                                 {"range", Dynamic(info.range)}}));
    return list;
  });
  c.method("initializeVars", &VarTween::initializeVars);
  c.method("setStartValues", &VarTween::setStartValues);
}

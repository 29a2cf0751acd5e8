/*
 * Holds what the motions share: the attached object, its borrowed immovable flag, and the
 * arithmetic for durations and point lists. setObject takes the flag and releaseObject returns it;
 * onEnd, destroy and the destructor all go through the latter, and `holdsObject_` makes repeated
 * calls harmless. A derived update calls Motion::update first, then computes x and y for the next
 * postUpdate.
 */
#include "engine/tweens/motion/Motion.h"

#include <cmath>

#include "engine/FlxObject.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Reflect.h"

Motion::Motion(const TweenOptions& options, FlxTweenManager* manager) : FlxTween(options, manager) {}

Motion::~Motion() { releaseObject(); }

Motion* Motion::setObject(FlxObject* object) {
  if (!object) throw Error("A motion needs an object to move");
  // An object left for another gets its own flag back.
  releaseObject();
  _object = object;
  _wasObjectImmovable = object->get_immovable();
  object->set_immovable(true);
  holdsObject_ = true;
  return this;
}

void Motion::releaseObject() {
  // `_object` itself stays set, so a postUpdate after the end can still place the object. Clearing
  // the mark keeps a later call from overwriting a flag changed since.
  if (holdsObject_ && _object) _object->set_immovable(_wasObjectImmovable);
  holdsObject_ = false;
}

void Motion::postUpdate() {
  if (_object) _object->setPosition(x, y);
}

void Motion::update(double elapsed) {
  FlxTween::update(elapsed);
  postUpdate();
}

void Motion::onEnd() {
  // Comes first so that the base's end handling meets the object with its own flag back.
  releaseObject();
  FlxTween::onEnd();
}

bool Motion::isTweenOf(const Dynamic& object, const std::string* field) const {
  if (!_object || object.object() != static_cast<const Object*>(_object.get())) return false;
  return !field || *field == "x" || *field == "y";
}

void Motion::destroy() {
  // Has to precede clearing `_object`, through which the flag is returned.
  releaseObject();
  FlxTween::destroy();
  _object = nullptr;
}

double Motion::durationFor(double length, double durationOrSpeed, bool useDuration) {
  // A length of 300 at speed 150 gives 2 seconds.
  const double duration = useDuration ? durationOrSpeed : durationOrSpeed == 0 ? 0 : length / durationOrSpeed;
  // NaN would turn every position into NaN.
  return std::isnan(duration) ? 0 : duration;
}

Ref<FlxPoint> Motion::pathPoint(const std::vector<Ref<FlxPoint>>& points, int32_t index) {
  if (points.empty()) throw Error("No points have been added to the path yet.");
  // The signed cast keeps a negative index negative. With 4 points, 5 gives point 1, -4 gives
  // point 0 and -1 gives null.
  const int64_t at = index % static_cast<int64_t>(points.size());
  return at < 0 ? nullptr : points[static_cast<size_t>(at)];
}

void Motion::releasePoints(std::vector<Ref<FlxPoint>>& points) {
  for (const Ref<FlxPoint>& p : points)
    if (p) p->put();
  points.clear();
}

double Motion::setPathTiming(double length, double durationOrSpeed, bool useDuration) {
  duration = durationFor(length, durationOrSpeed, useDuration);
  // A given speed is returned unchanged, even if a path of no length makes the duration 0.
  if (!useDuration) return durationOrSpeed;
  return duration == 0 ? 0 : length / duration;
}

double Motion::fractionBetween(double scale, double from, double to) {
  // Works for falling ranges too, as backward runs need, and does not clamp: an ease that
  // overshoots gives a result outside 0 to 1.
  return to == from ? 0 : (scale - from) / (to - from);
}

Motion::CreateArgs Motion::createArgs(Args a) {
  CreateArgs made;
  made.options = TweenOptions::fromDynamic(a.size() > 0 ? a[0] : Dynamic()).value_or(TweenOptions{});
  // A missing or null manager stays null; only a value of another class is an error.
  if (a.size() > 1 && !a[1].isNull()) {
    made.manager = a[1].objectAs<FlxTweenManager>();
    if (!made.manager) throw Error("expected FlxTweenManager, got " + Reflect::valueTypeName(a[1]));
  }
  return made;
}

BT_REFLECT(Motion, "engine.tweens.motion.Motion") {
  c.scriptable();
  c.factory(&createByName<Motion>);
  c.field("x", &Motion::x);
  c.field("y", &Motion::y);
  c.field("_object", &Motion::_object);
  c.field("_wasObjectImmovable", &Motion::_wasObjectImmovable);
  c.method("setObject", [](Motion& m, Args a) -> Dynamic {
    return toDynamic(m.setObject(requiredObjectArg<FlxObject>(a, 0, "setObject").get()));
  });
  c.method("postUpdate", &Motion::postUpdate);
  c.method("onEnd", &Motion::onEnd);
}

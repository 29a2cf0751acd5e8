/*
 * Turns one finished press into a fixed record: the constructor copies both points and takes the
 * end time from the game's tick count, and each getter then works its answer out of those values
 * without caching. Direction runs from start to end, and degrees, angle and the debug text all
 * build on the one radians getter.
 */
#include "engine/input/FlxSwipe.h"

#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/math/FlxPoint.h"
#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/Lib.h"
#include "runtime/Reflect.h"

BT_REFLECT(FlxSwipe, "engine.input.FlxSwipe") {
  c.scriptable();
  c.field("ID", &FlxSwipe::ID).readOnly();
  c.field("startPosition", &FlxSwipe::startPosition).readOnly();
  c.field("endPosition", &FlxSwipe::endPosition).readOnly();
  c.property("_startTimeInTicks", &FlxSwipe::_startTimeInTicks);
  c.property("_endTimeInTicks", &FlxSwipe::_endTimeInTicks);
  c.property("distance", &FlxSwipe::get_distance);
  c.property("radians", &FlxSwipe::get_radians);
  c.property("degrees", &FlxSwipe::get_degrees);
  c.property("angle", &FlxSwipe::get_angle);
  c.property("duration", &FlxSwipe::get_duration);
  c.method("get_distance", &FlxSwipe::get_distance);
  c.method("get_radians", &FlxSwipe::get_radians);
  c.method("get_degrees", &FlxSwipe::get_degrees);
  c.method("get_angle", &FlxSwipe::get_angle);
  c.method("get_duration", &FlxSwipe::get_duration);
  c.method("toString", &FlxSwipe::toString);
}

namespace {
// Never returns null, so the getters read both points without a check.
Ref<FlxPoint> ownCopy(const Ref<FlxPoint>& p) { return p ? make<FlxPoint>(p->get_x(), p->get_y()) : make<FlxPoint>(); }
}  // namespace

// The end time is read here, so a swipe has to be constructed in the step that sees the release;
// made later, it would report a longer duration. With no game the end time is 0.
FlxSwipe::FlxSwipe(int32_t ID, const Ref<FlxPoint>& startPosition, const Ref<FlxPoint>& endPosition,
                   int32_t startTimeInTicks)
    : ID(ID),
      startPosition(ownCopy(startPosition)),
      endPosition(ownCopy(endPosition)),
      startTimeInTicks_(startTimeInTicks),
      endTimeInTicks_(FlxG::game ? FlxG::game->ticks : 0) {}

double FlxSwipe::get_distance() const {
  const double dx = startPosition->get_x() - endPosition->get_x(), dy = startPosition->get_y() - endPosition->get_y();
  return std::sqrt(dx * dx + dy * dy);
}

// From (10, 10) to (13, 14) this is atan2(4, 3), about 0.927, or 53.13 in degrees, with a distance
// of 5. Equal points give 0, not an error.
double FlxSwipe::get_radians() const {
  return std::atan2(endPosition->get_y() - startPosition->get_y(), endPosition->get_x() - startPosition->get_x());
}

double FlxSwipe::get_degrees() const { return get_radians() * 180 / 3.141592653589793; }

double FlxSwipe::get_duration() const {
  // Taken across the tick counter's 32-bit wrap, as every tick difference.
  return platform::Lib::elapsed(startTimeInTicks_, endTimeInTicks_) / 1000.0;
}

std::string FlxSwipe::toString() const {
  return FlxStringUtil::getDebugString({LabelValuePair::weak("ID", ID), LabelValuePair::weak("start", startPosition),
                                        LabelValuePair::weak("end", endPosition),
                                        LabelValuePair::weak("distance", get_distance()),
                                        LabelValuePair::weak("degrees", get_degrees()),
                                        LabelValuePair::weak("duration", get_duration())});
}

/*
 * Replaces a widget's pooled point with a pooled copy of a dynamically typed value.
 */
#include "engine/addons/ui/PooledPointField.h"

#include "engine/math/FlxPoint.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

Dynamic writePooledPointCopy(Ref<FlxPoint>& field, const Dynamic& value, const std::string& what, bool zeroWhenNull) {
  Ref<FlxPoint> given;
  // Checked before the old point is put back, so a refused value leaves the field as it was.
  if (!value.isNull() && (!fromDynamic(value, given) || !given))
    throw ArgumentError(what + " must be a point, got " + Reflect::valueTypeName(value));
  if (field) field->put();
  if (given) {
    field = FlxPoint::get(given->get_x(), given->get_y());
  } else {
    field = zeroWhenNull ? FlxPoint::get(0, 0) : nullptr;
  }
  return Dynamic(Ref<Object>(field.get()));
}

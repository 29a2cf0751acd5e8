#include "engine/addons/ui/FlxUILine.h"

#include <cmath>
#include <string>

#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {
// True when `value` may become the line's `what`; a NaN is reported.
bool usable(double value, const char* what) {
  if (!std::isnan(value)) return true;
  BT_TRACE(std::string("FlxUILine: refused a ") + what + " that is not a number");
  return false;
}
}  // namespace

FlxUILine::FlxUILine(int32_t x, int32_t y, LineAxis lineAxis, double lineLength, double lineThickness,
                     uint32_t lineColor)
    : FlxUISprite(x, y) {
  makeGraphic(2, 2, 0xFFFFFFFFu);
  set_color(lineColor);
  set_axis(lineAxis);
  set_length(lineLength);
  set_thickness(lineThickness);
}

LineAxis FlxUILine::set_axis(LineAxis value) {
  axis = value;
  refresh();
  return axis;
}

double FlxUILine::set_length(double value) {
  if (usable(value, "length")) length = value;
  refresh();
  return length;
}

double FlxUILine::set_thickness(double value) {
  if (usable(value, "thickness")) thickness = value;
  refresh();
  return thickness;
}

void FlxUILine::refresh() {
  if (!scale) return;  // destroyed
  if (axis == LineAxis::HORIZONTAL) scale->set(length * 0.5, thickness * 0.5);
  else scale->set(thickness * 0.5, length * 0.5);
  updateHitbox();
}

void FlxUILine::resize(double width, double height) {
  if (axis == LineAxis::HORIZONTAL) {
    set_length(width);
    set_thickness(height);
  } else {
    set_length(height);
    set_thickness(width);
  }
}

BT_REFLECT_ENUM(LineAxis, "engine.addons.ui.LineAxis") { e.values({"HORIZONTAL", "VERTICAL"}); }

BT_REFLECT(FlxUILine, "engine.addons.ui.FlxUILine") {
  c.factory([](Args a) -> Ref<Object> {
    if (a.size() < 6) throw ArgumentError("FlxUILine: expected x, y, axis, length, thickness and colour");
    LineAxis axis{};
    if (!fromDynamic(a[2], axis)) throw ArgumentError("FlxUILine: not a line axis: " + a[2].toString());
    return make<FlxUILine>(argOr(a, 0, 0), argOr(a, 1, 0), axis, argOr(a, 3, 10.0), argOr(a, 4, 1.0),
                           static_cast<uint32_t>(argOr(a, 5, 0)));
  });
  c.property("axis", &FlxUILine::axis, &FlxUILine::set_axis);
  c.property("length", &FlxUILine::length, &FlxUILine::set_length);
  c.property("thickness", &FlxUILine::thickness, &FlxUILine::set_thickness);
  c.method("refresh", &FlxUILine::refresh);
}

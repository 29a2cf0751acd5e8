/*
 * Draws a separator line by stretching one small white square, so a change of size only changes
 * the sprite's scale. The setters store their value and then call refresh, which works out the
 * scale from axis, length and thickness together.
 */
#include "engine/addons/ui/FlxUILine.h"

#include <cmath>
#include <string>

#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {
// True when `value` may become the line's `what`; a NaN is reported.
bool usable(double value, const char* what) {
  // Only NaN is turned away; zero and negative numbers are stored as given.
  if (!std::isnan(value)) return true;
  BT_TRACE(std::string("FlxUILine: refused a ") + what + " that is not a number");
  return false;
}
}  // namespace

FlxUILine::FlxUILine(int32_t x, int32_t y, LineAxis lineAxis, double lineLength, double lineThickness,
                     uint32_t lineColor)
    : FlxUISprite(x, y) {
  // The square has to exist before the setters below run, since each of them rescales it and
  // updates the hit box. A NaN length or thickness leaves the field's initial 10 or 1.
  makeGraphic(2, 2, 0xFFFFFFFFu);
  set_color(lineColor);
  set_axis(lineAxis);
  set_length(lineLength);
  set_thickness(lineThickness);
}

LineAxis FlxUILine::set_axis(LineAxis value) {
  axis_ = value;
  refresh();
  return axis_;
}

double FlxUILine::set_length(double value) {
  if (usable(value, "length")) length_ = value;
  refresh();
  return length_;
}

double FlxUILine::set_thickness(double value) {
  if (usable(value, "thickness")) thickness_ = value;
  refresh();
  return thickness_;
}

void FlxUILine::refresh() {
  if (!scale) return;  // destroyed
  // The square is 2 pixels wide, hence the halves: length 10 and thickness 1 give a scale of 5 by
  // 0.5, which is 10 by 1 pixels.
  if (axis_ == LineAxis::HORIZONTAL) scale->set(length_ * 0.5, thickness_ * 0.5);
  else scale->set(thickness_ * 0.5, length_ * 0.5);
  updateHitbox();
}

void FlxUILine::resize(double width, double height) {
  if (axis_ == LineAxis::HORIZONTAL) {
    set_length(width);
    set_thickness(height);
  } else {
    // For a vertical line the height is the length: resize(3, 40) gives length 40 and thickness 3.
    set_length(height);
    set_thickness(width);
  }
}

BT_REFLECT_ENUM(LineAxis, "engine.addons.ui.LineAxis") { e.values({"HORIZONTAL", "VERTICAL"}); }

BT_REFLECT(FlxUILine, "engine.addons.ui.FlxUILine") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    // Scripts must pass all six arguments, and a value that is no axis throws instead of falling
    // back to horizontal.
    if (a.size() < 6) throw ArgumentError("FlxUILine: expected x, y, axis, length, thickness and colour");
    LineAxis axis{};
    if (!fromDynamic(a[2], axis)) throw ArgumentError("FlxUILine: not a line axis: " + a[2].toString());
    return make<FlxUILine>(argOr(a, 0, 0), argOr(a, 1, 0), axis, argOr(a, 3, 10.0), argOr(a, 4, 1.0),
                           static_cast<uint32_t>(argOr(a, 5, 0)));
  });
  c.property("axis", &FlxUILine::get_axis, &FlxUILine::set_axis, &FlxUILine::axis_);
  c.property("length", &FlxUILine::get_length, &FlxUILine::set_length, &FlxUILine::length_);
  c.property("thickness", &FlxUILine::get_thickness, &FlxUILine::set_thickness, &FlxUILine::thickness_);
  c.method("refresh", &FlxUILine::refresh);
}

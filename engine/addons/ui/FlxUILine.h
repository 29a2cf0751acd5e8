#pragma once
// A straight horizontal or vertical line of a given length and thickness in
// one colour, for separators in layouts. Its graphic is a 2 × 2 white square
// scaled to the line's size and tinted with the line's colour, so changing
// the length or thickness never repaints a bitmap; `width` and `height`
// report the line's size in pixels after every change.
//
// A length or thickness that is not a number is refused (the line keeps
// the value it had), so the scale never turns into NaN.

#include <cstdint>

#include "engine/addons/ui/FlxUISprite.h"
#include "runtime/ReflectDecl.h"

enum class LineAxis { HORIZONTAL, VERTICAL };
BT_ENUM(LineAxis);

class FlxUILine : public FlxUISprite {
  BT_CLASS(FlxUILine, FlxUISprite)

 public:
  FlxUILine(int32_t x, int32_t y, LineAxis axis, double length, double thickness, uint32_t color);

  LineAxis get_axis() const { return axis_; }
  double get_length() const { return length_; }
  double get_thickness() const { return thickness_; }

  LineAxis set_axis(LineAxis value);
  double set_length(double value);
  double set_thickness(double value);
  // Scales the square to the line and updates the hit box from it.
  void refresh();
  // Width and height taken across and along the axis: length is the
  // extent along it, thickness the extent across it.
  void resize(double width, double height) override;

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  LineAxis axis_ = LineAxis::HORIZONTAL;
  double length_ = 10;
  double thickness_ = 1;
};

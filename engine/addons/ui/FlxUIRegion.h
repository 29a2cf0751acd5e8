#pragma once
// An invisible named rectangle that takes part in layouts like any widget:
// it has a position, a size and a name, it can be resized and found by
// name, and it shows nothing. Its graphic is one transparent pixel; its size
// lives in the sprite's hit box (`width`, `height`), which is what layout
// and hit tests read.

#include "engine/FlxSprite.h"
#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IResizable.h"

class FlxUIRegion : public FlxUIWidget<FlxSprite>, public IResizable {
  BT_CLASS(FlxUIRegion, FlxSprite)

 public:
  // A region at (x, y); a width or height below 1 (or NaN) becomes 1.
  explicit FlxUIRegion(double x = 0, double y = 0, double width = 16, double height = 16);

  double get_width() const override { return FlxSprite::get_width(); }
  double set_width(double value) override { return FlxSprite::set_width(value); }
  double get_height() const override { return FlxSprite::get_height(); }
  double set_height(double value) override { return FlxSprite::set_height(value); }
  // Sets the size as given, without a lower limit; a NaN side keeps its
  // current value (a NaN box would fail every hit test and layout sum).
  void resize(double width, double height) override;
};

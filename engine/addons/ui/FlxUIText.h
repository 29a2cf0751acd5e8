#pragma once
// The widget library's text: a text sprite that lives in a widget tree. It
// adds a parameter list, a minimum height, a `resize` that fits the font
// size to a requested height (the box becomes exactly the requested size;
// only the font size follows), and a `clone` that copies the text's format.
//
// Fitting steps the font size by one until the rendered text crosses the
// requested height; it gives up, keeping the old size, after 999 steps or
// when the size would fall below 1.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/text/FlxText.h"

class FlxUIText : public FlxUIWidget<FlxText>, public IResizable, public IHasParams {
  BT_CLASS(FlxUIText, FlxText)

 public:
  static constexpr int32_t kMaxFitSteps = 999;

  explicit FlxUIText(double x = 0, double y = 0, double fieldWidth = 0,
                     const std::optional<std::string>& text = std::nullopt, int32_t size = 8,
                     bool embeddedFont = true);

  double get_minimumHeight() const { return minimumHeight_; }
  double set_minimumHeight(double value);

  Ref<DynArray> set_params(Ref<DynArray> list) override { return params_ = std::move(list); }

  double get_width() const override { return FlxText::get_width(); }
  double set_width(double value) override { return FlxText::set_width(value); }
  double get_height() const override { return FlxText::get_height(); }
  double set_height(double value) override { return FlxText::set_height(value); }
  void resize(double width, double height) override;

  Ref<FlxSprite> clone() override;

 private:
  // Pixel height of the text's graphic, rebuilt first when out of date.
  double renderedHeight();

 private:
  // Written by set_minimumHeight, which keeps it at 1 or more, and by the
  // plain by-name store.
  double minimumHeight_ = 1;
};

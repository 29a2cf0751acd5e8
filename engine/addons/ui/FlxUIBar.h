#pragma once
// The engine's progress bar as a widget: a name, params, and a style record
// from which `resize` rebuilds the fill graphics at the bar's new size.
//
// The style is read by field name; a missing or null field takes its
// default. "filledColor" selects a two-colour bar, "filledColors" a
// gradient, and an image in "filledImgSrc" or "emptyImgSrc" an image bar
// (the empty and filled colours stand in for a missing image); they are
// built in that order, so the last applicable kind wins. A style that
// selects none of them gets a two-colour bar of the default colours; a
// null style is read as an empty one.
//
// Sizes that are not finite numbers or do not fit a whole pixel count are
// refused with a diagnostic; the bar keeps its graphics. A style field of
// the wrong type is reported and its default used.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/addons/ui/interfaces/IFlxUIWidget.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "engine/ui/FlxBar.h"
#include "runtime/Dynamic.h"

class FlxUIBar : public FlxUIWidget<FlxBar>, public IResizable, public IHasParams {
  BT_CLASS(FlxUIBar, FlxBar)

 public:
  FlxUIBar(double x = 0, double y = 0, std::optional<FlxBarFillDirection> direction = std::nullopt,
           int32_t width = 100, int32_t height = 10, const Dynamic& parent = Dynamic(),
           const std::optional<std::string>& variable = std::nullopt, double min = 0, double max = 100,
           bool showBorder = false);

  // `name` and `broadcastToFlxUI` (off: the bar sends no events) are the
  // widget's; `params` is IHasParams'.
  const Dynamic& get_style() const { return style_; }

  const Dynamic& set_style(const Dynamic& value);
  Ref<DynArray> set_params(Ref<DynArray> value) override { return params_ = std::move(value); }
  double get_width() const override { return FlxBar::get_width(); }
  double set_width(double value) override { return FlxBar::set_width(value); }
  double get_height() const override { return FlxBar::get_height(); }
  double set_height(double value) override { return FlxBar::set_height(value); }
  void resize(double width, double height) override;
  // A bar at the same place with the same direction, range, parent, value
  // and (shared) style; a style with a border makes it 2 pixels smaller on
  // each axis, with its border on. Name and params are not copied.
  Ref<FlxSprite> clone() override;

 private:
  // Written by set_style, which also draws the bar again, and by the plain
  // by-name store.
  Dynamic style_;
};

/*
 * Builds a progress bar's fill graphics from a dynamic style record. The small readers at the top
 * each fetch one field and settle on a usable value, tracing a value of the wrong type, so the
 * drawing code needs no checks of its own. Drawing is gathered in `resize`: it vets the size,
 * stores it, reads the style, builds the bar kinds the style asks for and then applies range and
 * value again. `set_style` and `clone` store a style first and then call `resize`, which reads it
 * from `style_`.
 */
#include "engine/addons/ui/FlxUIBar.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/FlxG.h"
#include "engine/addons/ui/U.h"
#include "engine/util/FlxColor.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// A style field, null when the style or the field is missing.
Dynamic styleField(const Dynamic& style, const char* name) { return U::field(style, name); }

// A colour field; `def` when missing or not a colour (reported).
uint32_t styleColor(const Dynamic& style, const char* name, uint32_t def) {
  const Dynamic v = styleField(style, name);
  if (v.isNull()) return def;
  uint32_t out = def;
  // A number that does not convert to a 32-bit colour falls through to the trace below, as does a
  // text that names no colour.
  if (v.isNumber() && fromDynamic(v, out)) return out;
  if (v.isString())
    if (std::optional<FlxColor> c = FlxColor::fromString(v.asString())) return c->value();
  BT_TRACE(std::string("FlxUIBar: the style's ") + name + " is not a colour: " + v.toString());
  return def;
}

// A colour-list field; `def` when missing or not a list of colours (reported).
std::vector<uint32_t> styleColors(const Dynamic& style, const char* name, std::vector<uint32_t> def) {
  const Dynamic v = styleField(style, name);
  if (v.isNull()) return def;
  std::vector<uint32_t> out;
  bool ok = v.isArray();
  // One bad item ends the loop and discards the whole list, so a gradient is never built from the
  // good part of a list. The length is read only once `v` is known to be an array.
  for (int32_t i = 0; ok && i < v.length(); ++i) {
    const Dynamic item = v.at(i);
    uint32_t c = 0;
    if (item.isNumber() && fromDynamic(item, c)) out.push_back(c);
    else if (std::optional<FlxColor> named = item.isString() ? FlxColor::fromString(item.asString()) : std::nullopt)
      out.push_back(named->value());
    else ok = false;
  }
  // An empty array is treated like a wrong type: reported, and replaced by `def`.
  if (ok && !out.empty()) return out;
  BT_TRACE(std::string("FlxUIBar: the style's ") + name + " is not a list of colours: " + v.toString());
  return def;
}

// An image field; the empty text (the layout loader's "no image") and a
// missing field give no image.
FlxGraphicSource styleImage(const Dynamic& style, const char* name) {
  const Dynamic v = styleField(style, name);
  if (v.isNull() || (v.isString() && v.asString().empty())) return {};
  return FlxGraphicSource::fromDynamic(v);
}

int32_t styleInt(const Dynamic& style, const char* name, int32_t def) {
  const Dynamic v = styleField(style, name);
  if (v.isNull()) return def;
  if (v.isNumber()) return v.asInt();
  BT_TRACE(std::string("FlxUIBar: the style's ") + name + " is not a number: " + v.toString());
  return def;
}

// A side that truncates into a whole pixel count.
bool usableSide(double v) {
  // The strict limit keeps the later cast to `int32_t` from overflowing: 2147483646.5 passes and
  // truncates to 2147483646. NaN and infinity fail the first test.
  return std::isfinite(v) && std::abs(v) < static_cast<double>(std::numeric_limits<int32_t>::max());
}

}  // namespace

FlxUIBar::FlxUIBar(double x, double y, std::optional<FlxBarFillDirection> direction, int32_t width, int32_t height,
                   const Dynamic& parent, const std::optional<std::string>& variable, double min, double max,
                   bool showBorder)
    : FlxUIWidget<FlxBar>(x, y, direction, width, height, parent, variable.value_or(""), min, max, showBorder) {
  broadcastToFlxUI = false;
}

const Dynamic& FlxUIBar::set_style(const Dynamic& value) {
  style_ = value;
  // The size stays the same; the call is made to redraw with the style just stored.
  resize(barWidth, barHeight);
  return style_;
}

void FlxUIBar::resize(double width, double height) {
  // Both sides are tested before any member is written, so a refusal cannot leave the bar half
  // resized.
  if (!usableSide(width) || !usableSide(height)) {
    BT_TRACE("FlxUIBar: refused the size " + Dynamic(width).toString() + " x " + Dynamic(height).toString());
    return;
  }
  set_width(width);
  set_height(height);
  // The sprite receives the size as given while the bar's own pixel counts are truncated: a width
  // of 100.7 sets `barWidth` to 100.
  barWidth = static_cast<int32_t>(std::trunc(width));
  barHeight = static_cast<int32_t>(std::trunc(height));
  // Blit rendering needs a canvas of the new size before the fills are built; it is transparent
  // and unique, so bars of equal size do not share one.
  if (FlxG::renderBlit) makeGraphic(barWidth, barHeight, 0, true);

  // The field's presence alone switches the border on. A value that is not a colour is reported by
  // `styleColor` and the border is drawn in opaque black.
  const bool border = !styleField(style_, "borderColor").isNull();
  const uint32_t emptyColor = styleColor(style_, "emptyColor", 0xFF000000u);
  const uint32_t filledColor = styleColor(style_, "filledColor", 0xFFFF0000u);
  const uint32_t borderColor = styleColor(style_, "borderColor", 0xFF000000u);
  // Images make an image bar, a colour list a gradient bar; a filled colour,
  // or a style that names none of the three (a null style included), a bar
  // of two colours.
  const FlxGraphicSource emptyImage = styleImage(style_, "emptyImgSrc"), filledImage = styleImage(style_, "filledImgSrc");
  const bool images = !emptyImage.empty() || !filledImage.empty();
  const bool gradient = !styleField(style_, "filledColors").isNull();
  if (!styleField(style_, "filledColor").isNull() || (!gradient && !images))
    createFilledBar(emptyColor, filledColor, border, borderColor);
  if (gradient) {
    createGradientBar(styleColors(style_, "emptyColors", {0xFF000000u}), styleColors(style_, "filledColors", {}),
                      styleInt(style_, "chunkSize", 1), styleInt(style_, "gradRotation", 180), border, borderColor);
  }
  if (images) createImageBar(emptyImage, filledImage, emptyColor, filledColor);
  // Range and value are unchanged here; they go through their setters again after the graphics and
  // pixel counts have been replaced.
  setRange(min, max);
  set_value(get_value());
}

Ref<FlxSprite> FlxUIBar::clone() {
  const bool border = !styleField(style_, "borderColor").isNull();
  // The border's 2 pixels come off after truncation, so a bordered bar 102.6 wide gives a copy
  // built with width 100. A side that fails `usableSide` becomes 1.
  const double w = std::trunc(get_width()) - (border ? 2 : 0), h = std::trunc(get_height()) - (border ? 2 : 0);
  const Dynamic parentNow = get_parent();
  auto copy = make<FlxUIBar>(get_x(), get_y(), get_fillDirection(), usableSide(w) ? static_cast<int32_t>(w) : 1,
                             usableSide(h) ? static_cast<int32_t>(h) : 1, parentNow, parentVariable, min, max,
                             border);
  // The constructor takes no style, so it is stored and drawn here. The value follows last,
  // because `resize` reapplies whatever value the copy holds at that time.
  copy->style_ = style_;
  copy->resize(copy->barWidth, copy->barHeight);
  copy->set_value(get_value());
  return copy;
}

BT_REFLECT(FlxUIBar, "engine.addons.ui.FlxUIBar") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    // A missing or null direction stays unset and is left to the constructor, whereas a value that
    // does not convert throws instead of falling back.
    std::optional<FlxBarFillDirection> direction;
    if (a.size() > 2 && !a[2].isNull()) {
      FlxBarFillDirection d{};
      if (!fromDynamic(a[2], d)) throw ArgumentError("FlxUIBar: not a fill direction: " + a[2].toString());
      direction = d;
    }
    return make<FlxUIBar>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), direction, argOr(a, 3, 100), argOr(a, 4, 10),
                          a.size() > 5 ? a[5] : Dynamic(), argOr(a, 6, std::optional<std::string>()),
                          argOr(a, 7, 0.0), argOr(a, 8, 100.0), argOr(a, 9, false));
  });
  // Storing straight into `style_` does not redraw; the bar shows such a style at its next
  // `resize`.
  c.property("style", &FlxUIBar::get_style, &FlxUIBar::set_style, &FlxUIBar::style_);
  c.method("set_style", &FlxUIBar::set_style);
  c.method("clone", &FlxUIBar::clone);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
  c.implements<IHasParams>();
}

/*
 * Fits a text's font size to a requested height by trial: it changes the size by one, rebuilds the
 * graphic and measures it again. Cloning copies the look of the text into a fresh widget.
 */
#include "engine/addons/ui/FlxUIText.h"

#include <algorithm>

#include "engine/addons/ui/FontFixer.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/text/FlxTextAlign.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "runtime/Reflect.h"

FlxUIText::FlxUIText(double x, double y, double fieldWidth, const std::optional<std::string>& text, int32_t size,
                     bool embeddedFont)
    : FlxUIWidget<FlxText>(x, y, fieldWidth, text, size, embeddedFont) {}

// Zero, negative and NaN values all become 1.
double FlxUIText::set_minimumHeight(double value) { return minimumHeight_ = std::max(1.0, value); }

double FlxUIText::renderedHeight() {
  regenGraphic();
  return get_graphic() && get_graphic()->get_bitmap() ? get_graphic()->get_bitmap()->height() : 0;
}

void FlxUIText::resize(double w, double h) {
  h = std::max(minimumHeight_, h);
  // The direction is fixed once, from the box height before the change. Growing stops at the first
  // size that reaches `h`, shrinking at the first that no longer exceeds it.
  const int32_t d = get_height() > h ? -1 : 1;
  set_width(w);
  set_height(h);
  if (textField) textField->setWidth(w);
  const int32_t s0 = get_size();
  const int32_t n0 = textField ? textField->numLines() : 0;
  double diff = h - renderedHeight();
  int32_t rounds = 0;
  bool abandoned = false;
  while (d * diff > 0) {
    // Shrinking at size 1 would give 0, so the search is abandoned and the starting size returns
    // below.
    if (rounds >= kMaxFitSteps || get_size() + d < 1) {
      abandoned = true;
      break;
    }
    ++rounds;
    set_size(get_size() + d);
    // Growing must not wrap the text onto more lines than it had, so the last step is taken back.
    if (d == 1 && textField && textField->numLines() > n0) {
      set_size(get_size() - d);
      break;
    }
    _regen = true;
    calcFrame(true);
    diff = h - renderedHeight();
  }
  if (abandoned) set_size(s0);
  // The graphic first, then the box, so that rebuilding cannot undo the size.
  _regen = true;
  calcFrame(true);
  set_width(w);
  set_height(h);
}

Ref<FlxSprite> FlxUIText::clone() {
  // Position, parameters and minimum height are not copied; the clone has the constructor's
  // defaults.
  Ref<FlxUIText> copy = make<FlxUIText>();
  copy->set_width(get_width());
  copy->set_height(get_height());
  copy->setFormat(FontFixer::fix(get_font()), get_size(), get_color());
  if (_defaultFormat && _defaultFormat->align) copy->set_alignment(FlxTextAlign::fromOpenFL(_defaultFormat->align));
  copy->set_borderStyle(get_borderStyle());
  copy->set_borderColor(get_borderColor());
  copy->set_borderSize(get_borderSize());
  copy->set_borderQuality(get_borderQuality());
  copy->set_text(get_text());
  return copy;
}

BT_REFLECT(FlxUIText, "engine.addons.ui.FlxUIText") {
  c.scriptable();
  c.ctor<double, double, double, std::optional<std::string>, int32_t, bool>(defaults(8, true));
  c.property("minimumHeight", &FlxUIText::get_minimumHeight, &FlxUIText::set_minimumHeight, &FlxUIText::minimumHeight_);
  c.method("resize", &FlxUIText::resize);
  c.implements<IFlxUIWidget>();
  c.implements<IResizable>();
  c.implements<IHasParams>();
}

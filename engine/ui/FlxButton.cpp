/*
 * Puts a text caption on a typed button and exposes both to reflection. The base constructor
 * builds the offsets, graphic and events first; this one then shifts the offsets and hands the
 * text to initLabel, which places the caption by them. The caption is kept in the base's label_
 * and found again by a cast, so a label that is not a text sprite counts as no caption. set_text
 * builds a caption through initLabel when there is none and otherwise edits the existing one.
 */
#include "engine/ui/FlxButton.h"

#include <cmath>

#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

// Null becomes "no text", which callers treat differently from an empty string: no text builds no
// label, while "" builds an empty one.
std::optional<std::string> optionalText(const Dynamic& v, const char* what) {
  if (v.isNull()) return std::nullopt;
  if (!v.isString()) throw ArgumentError(std::string(what) + ": expected a text, got " + Reflect::valueTypeName(v));
  return v.asString();
}

}  // namespace

BT_REFLECT(FlxButton, "engine.ui.FlxButton") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    FlxTypedButton::Callback onClick;
    if (a.size() > 3 && !a[3].isNull() && !fromDynamic(a[3], onClick))
      throw ArgumentError("FlxButton: the click callback must be a function");
    return make<FlxButton>(argOr(a, 0, 0.0), argOr(a, 1, 0.0),
                           a.size() > 2 ? optionalText(a[2], "FlxButton") : std::nullopt, std::move(onClick));
  });
  c.staticProperty("NORMAL", [] { return FlxButton::NORMAL; });
  c.staticProperty("HIGHLIGHT", [] { return FlxButton::HIGHLIGHT; });
  c.staticProperty("PRESSED", [] { return FlxButton::PRESSED; });
  // A caption button's label is a text sprite; anything else is refused.
  c.property(
      "label", [](FlxButton& b) { return Ref<FlxText>(b.get_textLabel()); },
      [](FlxButton& b, const Dynamic& v) {
        Ref<Object> o;
        // Null passes this check, and the cast below then yields null, so assigning null removes
        // the label.
        if (!v.isNull() && (!fromDynamic(v, o) || !dynamic_cast<FlxText*>(o.get())))
          throw ArgumentError("label: expected FlxText, got " + Reflect::valueTypeName(v));
        b.set_label(Ref<FlxSprite>(dynamic_cast<FlxText*>(o.get())));
      });
  c.property(
      "text",
      [](FlxButton& b) {
        std::optional<std::string> t = b.get_text();
        return t ? Dynamic(*t) : Dynamic();
      },
      [](FlxButton& b, const Dynamic& v) { b.set_text(optionalText(v, "text")); });
  c.method("initLabel", [](FlxButton& b, Args a) -> Dynamic {
    b.initLabel(a.empty() ? std::nullopt : optionalText(a[0], "initLabel"));
    return Dynamic();
  });
  c.method("get_text", [](FlxButton& b, Args) -> Dynamic {
    std::optional<std::string> t = b.get_text();
    return t ? Dynamic(*t) : Dynamic();
  });
  c.method("set_text", [](FlxButton& b, Args a) -> Dynamic {
    std::optional<std::string> t = b.set_text(a.empty() ? std::nullopt : optionalText(a[0], "set_text"));
    return t ? Dynamic(*t) : Dynamic();
  });
  c.method("resetHelpers", &FlxButton::resetHelpers);
}

FlxButton::FlxButton(double x, double y, const std::optional<std::string>& text, Callback onClick)
    : FlxTypedButton(x, y, std::move(onClick)) {
  // The base offsets (0,0), (0,0) and (0,1) become (0,3), (0,3) and (0,4). This must come before
  // initLabel, which reads them.
  for (const Ref<FlxPoint>& offset : labelOffsets) offset->add(0, 3);
  initLabel(text);
}

FlxText* FlxButton::get_textLabel() const { return dynamic_cast<FlxText*>(label_.get()); }

void FlxButton::initLabel(const std::optional<std::string>& text) {
  if (!text) return;
  const FlxPoint* normal = labelOffsets.empty() ? nullptr : labelOffsets[0].get();
  // The first offset only gives the caption a starting place; set_label below moves it to the
  // offset of the current status.
  auto caption = make<FlxText>(get_x() + (normal ? normal->get_x() : 0), get_y() + (normal ? normal->get_y() : 0), 80, text);
  // A caption made earlier (initLabel called again by name) belongs to this
  // button: it is destroyed, so its graphic leaves the cache.
  Ref<FlxText> previous(get_textLabel());
  set_label(caption);
  // Destroyed only after set_label has given it a scroll factor of its own; in the other order the
  // point shared with the button would go with the old caption.
  if (previous) previous->destroy();
  caption->setFormat(std::nullopt, 8, 0x333333, std::string("center"));
  const bool hasAlpha = status_ >= 0 && size_t(status_) < labelAlphas.size();
  // Without an alpha entry for the current status the caption starts fully transparent.
  caption->set_alpha(hasAlpha ? labelAlphas[size_t(status_)] : 0);
  caption->drawFrame(true);
}

std::optional<std::string> FlxButton::get_text() const {
  if (FlxText* t = get_textLabel()) return t->get_text();
  return std::nullopt;
}

std::optional<std::string> FlxButton::set_text(const std::optional<std::string>& text) {
  // With no text label, null does nothing; with one, null empties the caption but keeps the
  // sprite.
  FlxText* t = get_textLabel();
  if (!t)
    initLabel(text);
  else
    t->set_text(text.value_or(""));
  return text;
}

void FlxButton::resetHelpers() {
  FlxSprite::resetHelpers();
  FlxText* t = get_textLabel();
  if (!t) return;
  // Truncated towards zero, so a width of 80.9 gives a field of 80.
  const int32_t n = static_cast<int32_t>(std::trunc(get_width()));
  t->frameWidth = n;
  t->set_fieldWidth(n);
  t->set_size(t->get_size());
}

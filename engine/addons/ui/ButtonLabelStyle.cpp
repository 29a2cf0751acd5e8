/*
 * Applies the parts of a label look that are set and registers the record for scripts.
 */
#include "engine/addons/ui/ButtonLabelStyle.h"

#include "engine/text/FlxText.h"
#include "runtime/Reflect.h"

void ButtonLabelStyle::apply(FlxText* text) const {
  if (!text) return;
  if (font) font->apply(nullptr, text);
  if (border) border->apply(text);
  // Set after the font and border definitions, so this colour has the last word over any text
  // colour they apply.
  if (color) text->set_color(*color);
  if (align) text->set_alignment(align);
}

BT_REFLECT(ButtonLabelStyle, "engine.addons.ui.ButtonLabelStyle") {
  c.scriptable();
  c.ctor<Ref<FontDef>, std::optional<std::string>, std::optional<uint32_t>, Ref<BorderDef>>();
  c.field("font", &ButtonLabelStyle::font);
  c.field("border", &ButtonLabelStyle::border);
  c.field("color", &ButtonLabelStyle::color);
  c.field("align", &ButtonLabelStyle::align);
  c.method("apply", &ButtonLabelStyle::apply);
}

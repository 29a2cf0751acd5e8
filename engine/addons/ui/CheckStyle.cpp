/*
 * Extends the label look to a whole check box by tinting it and then styling its button's label.
 */
#include "engine/addons/ui/CheckStyle.h"

#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "runtime/Reflect.h"

void CheckStyle::applyToCheck(FlxUICheckBox* check) const {
  if (!check) return;
  if (checkColor) check->set_color(*checkColor);
  // Without a button, or with a label that is not a FlxText, the label styling is skipped.
  if (check->button)
    if (auto* text = dynamic_cast<FlxText*>(check->button->get_label().get())) apply(text);
}

BT_REFLECT(CheckStyle, "engine.addons.ui.CheckStyle") {
  c.scriptable();
  c.ctor<std::optional<uint32_t>, Ref<FontDef>, std::optional<std::string>, std::optional<uint32_t>,
         Ref<BorderDef>>();
  c.field("checkColor", &CheckStyle::checkColor);
  c.method("applyToCheck", &CheckStyle::applyToCheck);
}

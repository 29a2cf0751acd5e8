/*
 * Exposes the tooltip record's constructor and fields by name; they are plain fields, so a
 * script's write lands in the record directly, with no check between related values.
 */
#include "engine/addons/ui/TooltipData.h"

#include "runtime/Reflect.h"

BT_REFLECT(TooltipData, "engine.addons.ui.TooltipData") {
  c.scriptable();
  c.ctor<std::optional<std::string>, std::optional<std::string>, Ref<Anchor>, Ref<TooltipStyle>>();
  c.field("title", &TooltipData::title);
  c.field("body", &TooltipData::body);
  c.field("anchor", &TooltipData::anchor);
  c.field("style", &TooltipData::style);
  c.field("init", &TooltipData::init);
  c.field("delay", &TooltipData::delay);
  c.field("moving", &TooltipData::moving);
}

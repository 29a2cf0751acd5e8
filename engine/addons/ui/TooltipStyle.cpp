/*
 * Exposes the style's fields to scripts by name, with a constructor that takes nothing and leaves
 * the optional entries unset. All but the arrow are registered as plain fields; the arrow goes
 * through a getter and setter because its source can take several forms.
 */
#include "engine/addons/ui/TooltipStyle.h"

#include "engine/graphics/FlxGraphic.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

BT_REFLECT(TooltipStyle, "engine.addons.ui.TooltipStyle") {
  c.scriptable();
  c.ctor<>();
  c.field("titleFormat", &TooltipStyle::titleFormat);
  c.field("bodyFormat", &TooltipStyle::bodyFormat);
  c.field("titleBorder", &TooltipStyle::titleBorder);
  c.field("bodyBorder", &TooltipStyle::bodyBorder);
  c.field("titleOffset", &TooltipStyle::titleOffset);
  c.field("bodyOffset", &TooltipStyle::bodyOffset);
  c.field("titleWidth", &TooltipStyle::titleWidth);
  c.field("bodyWidth", &TooltipStyle::bodyWidth);
  c.field("background", &TooltipStyle::background);
  c.field("borderSize", &TooltipStyle::borderSize);
  c.field("borderColor", &TooltipStyle::borderColor);
  c.property(
      "arrow",
      [](TooltipStyle& s) -> Dynamic {
        // The first form present wins: graphic, then bitmap, then asset id, and null when none is
        // set. The setter replaces the whole source, so no form from an earlier write remains.
        if (s.arrow.graphic) return toDynamic(s.arrow.graphic);
        if (s.arrow.bitmap) return toDynamic(s.arrow.bitmap);
        return s.arrow.assetId ? Dynamic(*s.arrow.assetId) : Dynamic();
      },
      [](TooltipStyle& s, const Dynamic& v) { s.arrow = FlxGraphicSource::fromDynamic(v); });
  c.field("autoSizeVertical", &TooltipStyle::autoSizeVertical);
  c.field("autoSizeHorizontal", &TooltipStyle::autoSizeHorizontal);
  c.field("leftPadding", &TooltipStyle::leftPadding);
  c.field("rightPadding", &TooltipStyle::rightPadding);
  c.field("topPadding", &TooltipStyle::topPadding);
  c.field("bottomPadding", &TooltipStyle::bottomPadding);
}

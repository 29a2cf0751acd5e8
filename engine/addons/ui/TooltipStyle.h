#pragma once
// The look of a tooltip box: text formats, borders and offsets of its title
// and body, wrap widths, background and border colours, the arrow sheet,
// sizing flags and paddings. Every field may be unset; the box's `styleFix`
// completes a style (from a default style, then from fixed defaults), after
// which every field holds a value.

#include <cstdint>
#include <optional>

#include "engine/FlxSprite.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/math/FlxPoint.h"

class TooltipStyle : public Object {
  BT_CLASS(TooltipStyle, Object)

 public:
  TooltipStyle() = default;

  Ref<FontDef> titleFormat;
  Ref<FontDef> bodyFormat;
  Ref<BorderDef> titleBorder;
  Ref<BorderDef> bodyBorder;
  Ref<FlxPoint> titleOffset;
  Ref<FlxPoint> bodyOffset;
  std::optional<int32_t> titleWidth;
  std::optional<int32_t> bodyWidth;
  std::optional<uint32_t> background;
  std::optional<int32_t> borderSize;
  std::optional<uint32_t> borderColor;
  // The arrow sheet: an asset id, a graphic or a bitmap; empty when unset.
  FlxGraphicSource arrow;
  std::optional<bool> autoSizeVertical;
  std::optional<bool> autoSizeHorizontal;
  std::optional<int32_t> leftPadding;
  std::optional<int32_t> rightPadding;
  std::optional<int32_t> topPadding;
  std::optional<int32_t> bottomPadding;
};

// The `<tooltip>` child of a layout element: its title, body, anchor and
// style, merged over the "default:tooltip" definition and its own
// "use_def", and registered for the widget with the tooltip manager of the
// deepest open UI state (a check box's tooltip goes to its button, the part
// that the pointer rests on). Without such a state there is no manager and
// the tooltip is dropped.
//
// Widths, offsets and paddings come from documents: a value that is no
// finite number, or beyond the texture limit, gives a diagnostic and its
// default; colours that do not read are reported and left unset.
#include <cmath>
#include <string>

#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUITooltipManager.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/TooltipData.h"
#include "engine/addons/ui/TooltipStyle.h"
#include "engine/addons/ui/U.h"
#include "engine/addons/ui/interfaces/IFlxUIState.h"
#include "engine/math/FlxPoint.h"
#include "platform/TextFormat.h"


namespace {

// A whole number of pixels from a value text; `def` (with a diagnostic)
// when it is no finite number within the texture limit either way.
int32_t tipWholeOr(const Xml& node, const char* attribute, double value, int32_t def) {
  if (std::isfinite(value) && std::abs(value) <= flxui_load::maxSide()) return int32_t(std::trunc(value));
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " gives no usable number; " + std::to_string(def) + " is used");
  return def;
}

double tipOffsetOr(const Xml& node, const char* attribute, double value) {
  if (std::isfinite(value) && std::abs(value) <= flxui_load::maxSide()) return value;
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " gives no usable offset; 0 is used");
  return 0;
}

}  // namespace

void FlxUI::_loadTooltip(IFlxUIWidget* thing, const Xml& data) {
  if (!thing || !data.valid()) return;
  const Xml tooltip = data.element("tooltip");
  if (!tooltip.valid()) return;
  Ref<TooltipData> tt = _loadTooltipData(tooltip);
  IFlxUIState* state = getLeafUIState();
  FlxUITooltipManager* manager = state ? state->get_tooltips() : nullptr;
  if (!manager) return;
  FlxObject* target = dynamic_cast<FlxObject*>(thing);
  if (auto* check = dynamic_cast<FlxUICheckBox*>(thing)) target = check->button.get();
  if (target) manager->add(target, tt);
}

Ref<TooltipData> FlxUI::_loadTooltipData(const Xml& node) {
  auto tt = make<TooltipData>(std::string(), std::string(), nullptr, make<TooltipStyle>());
  Xml tNode = node;
  if (Xml def = getDefinition("default:tooltip", true); def.valid()) tNode = consolidateData(tNode, def, true);
  if (tNode.valid() && tNode.has("use_def"))
    if (Xml def = getDefinition(U::xml_str(tNode, "use_def", true), true); def.valid())
      tNode = consolidateData(tNode, def, true);
  if (tNode.valid() && tNode.has("text")) _loadTooltipText(tNode, "text", *tt);
  if (Xml title = tNode.element("title"); title.valid()) _loadTooltipText(title, "text", *tt);
  if (Xml body = tNode.element("body"); body.valid()) _loadTooltipText(body, "text", *tt);
  tt->anchor = _loadAnchor(tNode);
  _loadTooltipStyle(tNode, *tt);
  return tt;
}

void FlxUI::_loadTooltipText(const Xml& node, const std::string& field, TooltipData& tt) {
  const std::string kind = node.valid() ? node.name() : std::string();
  const std::string text = _loadString(node, field);
  const double x = _loadX(node), y = _loadY(node);
  auto offset = make<FlxPoint>(tipOffsetOr(node, "x", x), tipOffsetOr(node, "y", y));
  Xml info = node;
  if (node.has("use_def"))
    if (Xml def = getDefinition(U::xml_str(node, "use_def", true), true); def.valid())
      info = consolidateData(node, def, false);
  Ref<BorderDef> border = _loadBorder(info);
  Ref<FontDef> format = _loadFontDef(info);
  if (format && format->format) format->format->color = U::xml_colorOr(info, "color", FlxColor(0xFF000000u)).value();
  const int32_t width = tipWholeOr(info, "width", _loadWidth(info, -1, "width"), -1);
  if (!tt.style) tt.style = make<TooltipStyle>();
  TooltipStyle& style = *tt.style;
  if (kind == "body") {
    if (!text.empty()) tt.body = text;
    style.bodyOffset = offset;
    style.bodyFormat = format;
    style.bodyWidth = width;
    style.bodyBorder = border;
  } else if (kind == "title" || kind == "tooltip") {
    if (!text.empty()) tt.title = text;
    style.titleOffset = offset;
    style.titleFormat = format;
    style.titleWidth = width;
    style.titleBorder = border;
  }
}

void FlxUI::_loadTooltipStyle(const Xml& node, TooltipData& tt) {
  if (!tt.style) tt.style = make<TooltipStyle>();
  TooltipStyle& style = *tt.style;
  style.background = flxui_load::optColor(node, "background");
  style.borderSize = U::xml_i(node, "border", -1);
  style.borderColor = flxui_load::optColor(node, "border_color");
  // An arrow image that does not exist is kept as a path; the box shows
  // what its loader makes of it.
  if (node.valid() && node.has("arrow")) {
    const std::string arrow = U::xml_str(node, "arrow");
    style.arrow = FlxGraphicSource(arrow.empty() ? std::string() : U::gfx(arrow));
  }
  style.autoSizeHorizontal = U::xml_bool(node, "auto_size_horizontal", true);
  style.autoSizeVertical = U::xml_bool(node, "auto_size_vertical", true);
  const int32_t pad = tipWholeOr(node, "pad_all", _loadHeight(node, -1, "pad_all"), -1);
  if (pad == -1) {
    style.leftPadding = tipWholeOr(node, "pad_left", _loadWidth(node, 0, "pad_left"), 0);
    style.rightPadding = tipWholeOr(node, "pad_right", _loadWidth(node, 0, "pad_right"), 0);
    style.topPadding = tipWholeOr(node, "pad_top", _loadHeight(node, 0, "pad_top"), 0);
    style.bottomPadding = tipWholeOr(node, "pad_bottom", _loadHeight(node, 0, "pad_bottom"), 0);
  } else {
    style.leftPadding = style.rightPadding = style.topPadding = style.bottomPadding = pad;
  }
}

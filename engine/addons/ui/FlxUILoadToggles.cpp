// Layout elements that make toggle widgets: the `checkbox` element and the
// `radio_group` element with its `radio` choices. Box, check-mark and dot
// images are given by an attribute (an image id) or by a child element (a
// sprite, or a nine-slice sprite when it has cut lines); without either the
// widget keeps its own image. Labels are formatted by the element's
// `<text>` child, always aligned left on a check box.
//
// Sizes come from documents: a width, height, spacing or offset that is no
// finite number within the texture limit gives a diagnostic and its
// default. A radio group takes at most kMaxRadios choices (each is a widget
// with its own label); the rest are reported and left out.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/addons/ui/BorderDef.h"
#include "engine/addons/ui/CheckStyle.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIRadioGroup.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FontDef.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "runtime/Trace.h"


namespace {

// Every radio is a check box with its own button and label, and the
// group lays them all out again on each change: 64 is more than a screen
// shows.
constexpr size_t kMaxRadios = 64;

// A whole number from a value text within ± the texture limit; `def`
// (with a diagnostic) otherwise.
double toggleWholeOr(const Xml& node, const char* attribute, double value, double def) {
  if (std::isfinite(value) && std::abs(value) <= flxui_load::maxSide()) return std::trunc(value);
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " gives no usable number; " + Dynamic(def).toString() +
           " is used");
  return def;
}

}  // namespace

namespace flxui_load {

// The image of an attribute (its asset path) or of a child element (a
// sprite, or a nine-slice sprite when the child has cut lines); none when
// neither is given, or the child makes nothing.
FlxUICheckBox::Art imageArt(FlxUI& ui, const Xml& node, const char* attribute, const char* child) {
  if (const std::string id = U::xml_str(node, attribute, true); !id.empty()) return FlxUICheckBox::Art(U::gfx(id));
  const Xml c = node.element(child);
  if (!c.valid()) return {};
  Ref<FlxSprite> sprite;
  if (!U::xml_str(c, "slice9").empty()) sprite = ui._load9SliceSprite(c);
  else sprite = ui._loadSprite(c);
  if (!sprite) return {};
  return FlxUICheckBox::Art(sprite);
}

}  // namespace flxui_load

Ref<FlxUICheckBox> FlxUI::_loadCheckBox(const Xml& data) {
  const std::string label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, "ui"), true,
                                    U::xml_str(data, "code", true));
  const bool checked = U::xml_bool(data, "checked");
  const double labelWidth = flxui_load::sizeOr(data, "label_width", std::trunc(_loadWidth(data, 100, "label_width")), 100);
  Ref<DynArray> params = getParams(data);
  const FlxUICheckBox::Art box = flxui_load::imageArt(*this, data, "box_src", "box");
  const FlxUICheckBox::Art check = flxui_load::imageArt(*this, data, "check_src", "check");
  auto checkBox = make<FlxUICheckBox>(0, 0, box, check, label, int32_t(labelWidth), params);
  formatButtonText(data, checkBox.get());
  checkBox->set_textX(toggleWholeOr(data, "text_x", _loadWidth(data, 0, "text_x"), 0));
  checkBox->set_textY(toggleWholeOr(data, "text_y", _loadHeight(data, 0, "text_y"), 0));
  checkBox->set_text(label);
  checkBox->set_checked(checked);
  return checkBox;
}

Ref<FlxUIRadioGroup> FlxUI::_loadRadioGroup(const Xml& data) {
  const double radioWidth = flxui_load::sizeOr(data, "radio_width", std::trunc(_loadWidth(data, 11, "radio_width")), 11);
  const double radioHeight = flxui_load::sizeOr(data, "radio_height", std::trunc(_loadHeight(data, 11, "radio_height")), 11);
  const double height = flxui_load::sizeOr(data, "height", std::trunc(_loadHeight(data, 0)), 0, 0);
  const double width = flxui_load::sizeOr(data, "width", std::trunc(_loadWidth(data, 0)), 0, 0);
  const double labelWidth = flxui_load::sizeOr(data, "label_width", std::trunc(_loadWidth(data, 100, "label_width")), 100);

  std::vector<Xml> radios = data.elements("radio");
  if (radios.size() > kMaxRadios) {
    BT_TRACE(flxui_load::elementName(data) + ": more than " + std::to_string(kMaxRadios) + " radios; the rest are left out");
    radios.resize(kMaxRadios);
  }
  auto ids = std::make_shared<FlxUIRadioGroup::Ids>();
  auto labels = std::make_shared<FlxUIRadioGroup::Ids>();
  for (const Xml& r : radios) {
    ids->push_back(U::xml_name(r));
    labels->push_back(getText(U::xml_str(r, "label"), U::xml_str(r, "context", true, "ui"), true,
                              U::xml_str(r, "code", true)));
  }
  std::reverse(ids->begin(), ids->end());
  std::reverse(labels->begin(), labels->end());
  double ySpace = _loadHeight(data, 25, "y_space");
  if (!std::isfinite(ySpace) || std::abs(ySpace) > flxui_load::maxSide()) {
    BT_TRACE(flxui_load::elementName(data) + ": y_space gives no usable spacing; 25 is used");
    ySpace = 25;
  }
  Ref<DynArray> params = getParams(data);
  const FlxUICheckBox::Art box = flxui_load::imageArt(*this, data, "radio_src", "box");
  const FlxUICheckBox::Art dot = flxui_load::imageArt(*this, data, "dot_src", "dot");
  const bool hasBox = box.sprite || !box.asset.empty();

  Ref<FlxPoint> prevOffset, nextOffset;
  for (const Xml& b : data.elements("button")) {
    const std::string name = U::xml_name(b);
    const double x = U::xml_f(b, "x", 0), y = U::xml_f(b, "y", 0);
    auto at = make<FlxPoint>(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0);
    if (name == "previous" || name == "prev") prevOffset = at;
    else if (name == "next") nextOffset = at;
  }
  auto group = make<FlxUIRadioGroup>(0, 0, ids, labels, nullptr, ySpace, int32_t(radioWidth), int32_t(radioHeight),
                                     int32_t(labelWidth), std::string("<X> more..."), prevOffset, nextOffset);
  group->set_params(params);
  if (hasBox) group->loadGraphics(box, dot);

  const double textX = toggleWholeOr(data, "text_x", _loadWidth(data, 0, "text_x"), 0);
  const double textY = toggleWholeOr(data, "text_y", _loadHeight(data, 0, "text_y"), 0);
  // The radios run last to first beside the `radio` children in document
  // order, so each choice meets its own child.
  std::vector<Ref<FlxUICheckBox>> checks = group->getRadios();
  bool styled = false;
  size_t k = 0;
  for (auto it = checks.rbegin(); it != checks.rend(); ++it, ++k) {
    FlxUICheckBox* radio = it->get();
    if (!radio) continue;
    FlxText* label = formatButtonText(data, radio);
    if (label && !styled) {
      styled = true;
      auto border = make<BorderDef>(label->get_borderStyle(), label->get_borderColor(), label->get_borderSize(),
                                    label->get_borderQuality());
      group->set_activeStyle(make<CheckStyle>(0xFFFFFFu, FontDef::copyFromFlxText(label), label->get_alignment(),
                                              label->get_color(), border));
    }
    radio->set_textX(textX);
    radio->set_textY(textY);
    if (k < radios.size()) _loadTooltip(radio, radios[k]);
  }
  if (width != 0) {
    group->fixedSize = true;
    group->set_width(width);
  }
  if (height != 0) {
    group->fixedSize = true;
    group->set_height(height);
  }
  return group;
}

// The `<tab_menu>` layout element: a background (nine-slice chrome, a
// sprite or an invisible region), one toggle button per named `<tab>`
// merged over the tab definition, and one page per `<group>`, each a nested
// root container that loads the group element as its own layout, with the
// menu as its owner and this container as its parent.
//
// A menu takes at most kMaxTabs tabs and kMaxPages pages (each is a widget
// tree of its own); the rest are reported and left out. Nesting of pages is
// bounded by the containers' own nesting limit.
#include <cmath>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUILoadDetail.h"
#include "engine/addons/ui/FlxUIRegion.h"
#include "engine/addons/ui/FlxUISprite.h"
#include "engine/addons/ui/FlxUITabMenu.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "runtime/Trace.h"


namespace {

constexpr size_t kMaxTabs = 64;
constexpr size_t kMaxPages = 64;

double tabOffsetOr(const Xml& node, const char* attribute, double value) {
  if (std::isfinite(value) && std::abs(value) <= flxui_load::maxSide()) return value;
  BT_TRACE(flxui_load::elementName(node) + ": " + attribute + " gives no usable offset; 0 is used");
  return 0;
}

}  // namespace

Ref<FlxUITabMenu> FlxUI::_loadTabMenu(const Xml& data) {
  Xml backDef = getDefinition(U::xml_str(data, "back_def"), true);
  if (!backDef.valid()) backDef = data;
  const Xml back = consolidateData(backDef, data, false);
  const std::string backType = U::xml_str(data, "back_type", true, "chrome");
  Ref<FlxSprite> backSprite;
  if (backType == "region") backSprite = make<FlxUIRegion>();
  else if (backType == "sprite") backSprite = _loadSprite(back);
  else backSprite = _load9SliceSprite(back, "tab_menu");

  bool stretch = U::xml_bool(data, "stretch_tabs");
  const Xml stacking = data.element("stacking");
  const std::vector<std::string> stack{U::xml_str(stacking, "toggled", true, "front"),
                                       U::xml_str(stacking, "untoggled", true, "back")};
  std::optional<double> spacing;
  if (!U::xml_str(data, "spacing").empty())
    spacing = tabOffsetOr(data, "spacing", _loadWidth(data, 0, "spacing"));
  Ref<FlxPoint> offset = FlxPoint::get(tabOffsetOr(data, "tab_x", _loadWidth(data, 0, "tab_x")),
                                       tabOffsetOr(data, "tab_y", _loadHeight(data, 0, "tab_y")));

  std::vector<Xml> tabNodes = data.elements("tab");
  if (tabNodes.size() > kMaxTabs) {
    BT_TRACE(flxui_load::elementName(data) + ": more than " + std::to_string(kMaxTabs) + " tabs; the rest are left out");
    tabNodes.resize(kMaxTabs);
  }
  // The tab definition: the one named by the last "use_def" of a tab, else
  // the first tab itself.
  std::string useDef;
  for (const Xml& t : tabNodes)
    if (const std::string u = U::xml_str(t, "use_def"); !u.empty()) useDef = u;
  Xml tabDef = useDef.empty() ? (tabNodes.empty() ? Xml() : tabNodes[0]) : getDefinition(useDef, true);

  FlxUITabMenu::Tabs tabs;
  for (const Xml& t : tabNodes) {
    const std::string name = U::xml_name(t);
    if (name.empty()) continue;
    const Xml info = consolidateData(t, tabDef, false);
    Ref<FlxUITypedButton> button = refCast<FlxUITypedButton>(_loadButton(info, true, true, "tab_menu"));
    if (!button) continue;
    button->name = name;
    tabs.push_back(button);
    _loadTooltip(button.get(), info);
  }
  if (!tabs.empty()) {
    if (!tabDef.valid() || !tabDef.element("text").valid()) {
      for (const Ref<FlxUITypedButton>& tab : tabs) {
        auto* textTab = dynamic_cast<FlxUIButton*>(tab.get());
        if (!textTab) continue;
        Ref<FlxUIText> label = textTab->getLabel();
        if (!label) continue;
        label->set_color(0xFFFFFF);
        label->set_borderStyle(FlxTextBorderStyle::OUTLINE);
        label->set_borderColor(0);
        label->set_borderSize(1);
        label->set_borderQuality(1);
      }
    }
    if (!tabDef.valid() || !tabDef.has("width")) stretch = true;
  }
  auto menu = make<FlxUITabMenu>(backSprite, tabs, std::nullopt, offset, stretch, spacing, stack);

  std::vector<Xml> groups = data.elements("group");
  if (groups.size() > kMaxPages) {
    BT_TRACE(flxui_load::elementName(data) + ": more than " + std::to_string(kMaxPages) + " pages; the rest are left out");
    groups.resize(kMaxPages);
  }
  // Pages are containers nested in this one: a menu in a page of a menu in
  // a page ... stops at the nesting bound.
  int depth = 1;
  for (const FlxUI* up = get_superIndexUI(); up && depth <= kMaxNesting; up = up->get_superIndexUI()) ++depth;
  if (depth >= kMaxNesting && !groups.empty()) {
    BT_TRACE(flxui_load::elementName(data) + ": pages nested deeper than " + std::to_string(kMaxNesting) +
             " containers are not loaded");
    groups.clear();
  }
  for (const Xml& g : groups) {
    Ref<FlxUI> page = FlxUI::create(g, menu.get(), this, get_tongue());
    if (!page) continue;
    if (!tabs.empty()) page->set_y(page->get_y() + tabs[0]->get_height());
    page->name = U::xml_name(g);
    menu->addGroup(page);
  }
  return menu;
}

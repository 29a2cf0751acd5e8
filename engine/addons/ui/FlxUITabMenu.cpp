/*
 * Builds the tab row and its panel, and sends every selection down one path: a click reaches
 * `_onTabEvent`, which calls `showTabId`, which toggles the buttons, shows the matching group and
 * restacks the drawing order. The setters and `showTabInt` end in `showTabId` too, so the selected
 * index and id are updated together there. Layout is a separate step that sorts `_tabs` in place,
 * so a tab index only has meaning against the current order, and the first tab is the first one
 * after sorting. Buttons fire events during a selection, which is why the destroyed flag is tested
 * again after such calls.
 */
#include "engine/addons/ui/FlxUITabMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/addons/ui/U.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/util/FlxStringUtil.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "runtime/Utf16.h"

namespace {

// A descriptor field as text; null stays null.
FlxUITabMenu::Id textField(const Dynamic& record, const char* name) {
  const Dynamic v = U::field(record, name);
  if (v.isNull()) return std::nullopt;
  // Values that are not text are converted, so a descriptor whose name is the number 3 yields the
  // id "3" and matches a group named "3".
  return v.isString() ? v.asString() : v.toString();
}

// The id order of the tabs: a missing id first, then texts by UTF-16 code
// units.
bool idBefore(const FlxUITypedButton* a, const FlxUITypedButton* b) {
  const FlxUITabMenu::Id* ia = a ? &a->name : nullptr;
  const FlxUITabMenu::Id* ib = b ? &b->name : nullptr;
  const bool hasA = ia && *ia, hasB = ib && *ib;
  // True only when the left id is missing and the right one is present. Two missing ids are
  // therefore equivalent, as a strict ordering requires, and a null button counts as a missing id.
  if (!hasA || !hasB) return !hasA && hasB;
  // Case matters in this order: "B" (0x42) comes before "a" (0x61).
  return utf16::compare(**ia, **ib) < 0;
}

}  // namespace

// A tab list takes precedence over descriptors, even when that list is empty. Nothing is selected
// here: the index stays -1 until a group is added or a caller picks a tab.
FlxUITabMenu::FlxUITabMenu(Ref<FlxSprite> back, const std::optional<Tabs>& tabs,
                           const std::optional<std::vector<Dynamic>>& tabDescriptors, Ref<FlxPoint> tabOffset,
                           bool stretchTabs, std::optional<double> tabSpacing,
                           const std::optional<std::vector<std::string>>& tabStacking)
    : FlxUIGroup(0, 0) {
  if (!back) {
    back = make<FlxUI9SliceSprite>(0, 0, FlxGraphicSource(FlxUIAssets::IMG_CHROME_FLAT),
                                   platform::Rectangle(0, 0, 200, 200));
  }
  _back = back;
  add(_back);
  if (tabs) {
    _tabs = *tabs;
  } else if (tabDescriptors) {
    for (const Dynamic& descriptor : *tabDescriptors) _tabs.push_back(makeTab(descriptor));
  }
  _stretch_tabs = stretchTabs;
  _tab_spacing = tabSpacing;
  if (tabStacking) _tab_stacking = *tabStacking;
  _tab_offset = std::move(tabOffset);
  const Weak<FlxUITabMenu> self(this);
  for (const Ref<FlxUITypedButton>& tab : _tabs) {
    if (!tab) continue;
    add(tab);
    // The id is copied into the callback now, so renaming a tab's button later does not change
    // which id its click selects.
    const Id id = tab->name;
    if (tab->onUp) {
      tab->onUp->callback = [self, id] {
        if (FlxUITabMenu* menu = self.get()) menu->_onTabEvent(id);
      };
    }
  }
  // Comes last because the layout reads the tabs, the back, the spacing, the stretch flag and the
  // offset set above.
  distributeTabs();
}

FlxUITabMenu::~FlxUITabMenu() = default;

Ref<FlxUITypedButton> FlxUITabMenu::makeTab(const Dynamic& descriptor) {
  auto tab = make<FlxUIButton>(0, 0, textField(descriptor, "label"));
  tab->up_color = tab->down_color = tab->over_color = 0xFFFFFFu;
  tab->up_toggle_color = tab->down_toggle_color = tab->over_toggle_color = 0xFFFFFFu;
  if (Ref<FlxUIText> label = tab->getLabel()) {
    label->set_color(0xFFFFFFu);
    label->set_borderStyle(FlxTextBorderStyle::OUTLINE);
    label->set_borderColor(0);
    label->set_borderSize(1);
    label->set_borderQuality(1);
  }
  tab->name = textField(descriptor, "name");
  const std::vector<int32_t> slice = FlxStringUtil::toIntArray(FlxUIAssets::SLICE9_TAB).value_or(std::vector<int32_t>{});
  const FlxGraphicSource back(FlxUIAssets::IMG_TAB_BACK), front(FlxUIAssets::IMG_TAB);
  // Six graphics go with six slice lists: the back picture fills the first three entries and the
  // front picture the last three, all cut by the same slice. If the slice text cannot be parsed,
  // each list is empty.
  tab->loadGraphicSlice9(std::vector<FlxGraphicSource>{back, back, back, front, front, front}, 0, 0,
                         std::vector<std::vector<int32_t>>(6, slice), FlxUI9SliceSprite::TILE_NONE, -1, true);
  return tab;
}

// ---- selection

int32_t FlxUITabMenu::get_numTabs() const { return static_cast<int32_t>(_tabs.size()); }

// Returns the resulting selection, which can differ from the request: an index out of range
// normally gives -1.
int32_t FlxUITabMenu::set_selected_tab(int32_t index) {
  showTabInt(index);
  return _selected_tab;
}

FlxUITabMenu::Id FlxUITabMenu::set_selected_tab_id(const Id& id) {
  showTabId(id);
  return _selected_tab_id;
}

FlxUITypedButton* FlxUITabMenu::getTab(const Id& id, std::optional<int32_t> index) const {
  if (id) {
    for (const Ref<FlxUITypedButton>& tab : _tabs)
      if (tab && tab->name == id) return tab.get();
  }
  // Reached without an id and also when no tab carries the given one, so a caller passing both
  // gets the index as a fallback. The slot itself may hold null.
  if (index && *index >= 0 && *index < get_numTabs()) return _tabs[size_t(*index)].get();
  return nullptr;
}

FlxUIGroup* FlxUITabMenu::getTabGroup(const Id& id, std::optional<int32_t> index) const {
  if (id) {
    for (const Ref<FlxUIGroup>& g : _tab_groups)
      if (g && g->name == id) return g.get();
  }
  if (index && *index >= 0 && size_t(*index) < _tab_groups.size()) return _tab_groups[size_t(*index)].get();
  return nullptr;
}

FlxUITypedButton* FlxUITabMenu::getFirstTab() const { return _tabs.empty() ? nullptr : _tabs.front().get(); }

void FlxUITabMenu::showTabId(const Id& wanted) {
  if (_destroyed) return;
  const Ref<FlxUITabMenu> keep(this);
  // Taken by value before the fields are reset. With a reference to `_selected_tab_id`, the reset
  // below would turn the wanted id into empty text and no tab would match.
  const Id id = wanted;  // may be `_selected_tab_id` itself, which is cleared below
  _selected_tab = -1;
  _selected_tab_id = std::string();
  for (size_t i = 0; i < _tabs.size(); ++i) {
    // An own reference keeps the button alive while its state handler runs, even if that handler
    // empties the tab list.
    const Ref<FlxUITypedButton> tab = _tabs[i];
    if (!tab) continue;
    tab->set_toggled(false);
    tab->forceStateHandler(std::string(FlxUITypedButton::OUT_EVENT));  // heard by the screen: may destroy us
    if (_destroyed) return;
    // The walk does not stop at a match, because the remaining tabs still have to be untoggled. If
    // two tabs share the id, both end up toggled and the index is that of the later one. A missing
    // id selects tabs that have no id.
    if (tab->name == id) {
      tab->set_toggled(true);
      _selected_tab_id = id;
      _selected_tab = static_cast<int32_t>(i);
    }
  }
  // Runs even when no tab matched. The index is then -1, and groups are still shown or hidden by
  // comparing their names with the id.
  _showOnlyGroup(id);
  stackTabs();
}

// Translates the index to an id and selects by that id. An index out of range or an empty slot
// becomes the empty text, which deselects everything unless a tab is really named with empty text.
void FlxUITabMenu::showTabInt(int32_t index) {
  const Id id = index >= 0 && index < get_numTabs() && _tabs[size_t(index)] ? _tabs[size_t(index)]->name
                                                                           : Id(std::string());
  showTabId(id);
}

void FlxUITabMenu::_showOnlyGroup(const Id& id) {
  for (size_t i = 0; i < _tab_groups.size(); ++i) {
    const Ref<FlxUIGroup> g = _tab_groups[i];
    if (!g) continue;
    // Active and visible change together, so a hidden group is not updated either. Passing the
    // empty text hides each group whose name is something else.
    const bool show = g->name == id;
    g->set_active(show);
    g->set_visible(show);
  }
}

// ---- layout

void FlxUITabMenu::distributeTabs(double width) {
  if (_destroyed || !_back) return;
  if (width == -1) width = _back->get_width();
  if (!std::isfinite(width)) {
    BT_TRACE("FlxUITabMenu: refused to lay the tabs out over a width of " + Dynamic(width).toString());
    return;
  }
  const double n = static_cast<double>(_tabs.size());
  double tw = 0, r = 0;
  const bool stretch = _stretch_tabs && n > 0;
  // Shares the width in whole pixels and hands the remainder out one pixel at a time from the
  // left. For a width of 200 and three tabs, `tw` is 66.67, the whole shares total 198 and `r` is
  // 2, so the positions advance by 67, 67 and 66, which is 200 again.
  if (stretch) {
    tw = width / n;
    const double total = std::trunc(tw) * n;
    r = width > total ? width - total : 0;
  }
  // Sorting is stable, so tabs with equal or missing ids keep their relative order when the layout
  // runs again.
  std::stable_sort(_tabs.begin(), _tabs.end(),
                   [](const Ref<FlxUITypedButton>& a, const Ref<FlxUITypedButton>& b) {
                     return idBefore(a.get(), b.get());
                   });
  double xx = 0, h0 = 0;
  for (size_t i = 0; i < _tabs.size(); ++i) {
    const Ref<FlxUITypedButton> tab = _tabs[i];
    if (!tab) continue;
    tab->set_x(get_x() + xx);
    tab->set_y(get_y());
    // The offset moves each tab but is not added to `xx`, so it shifts the row as a whole without
    // accumulating from tab to tab.
    if (_tab_offset) {
      tab->set_x(tab->get_x() + _tab_offset->get_x());
      tab->set_y(tab->get_y() + _tab_offset->get_y());
    }
    if (stretch) {
      double th = tab->get_height();
      if (i > 0) {
        tab->resize_ratio = -1;
        // Later tabs take the height that the first one ended up with, recorded after its own
        // resize, so a stretched row is even.
        th = h0;
      }
      if (r > 0) {
        tab->resize(tw + 1, th);
        r -= 1;
        xx += std::trunc(tw) + 1;
      } else {
        tab->resize(tw, th);
        xx += std::trunc(tw);
      }
    } else {
      // Without stretching the tabs keep their own widths and the spacing goes after each one. The
      // spacing has no effect on a stretched row.
      xx += tab->get_width() + _tab_spacing.value_or(0);
    }
    if (i == 0) h0 = tab->get_height();
  }
  if (FlxUITypedButton* first = getFirstTab()) {
    // The back starts two pixels above the first tab's lower edge, so the two overlap. A tab at y
    // 0 with height 20 puts the back at 18. The vertical offset is taken out again on the next
    // line, so it moves the tabs but not the back.
    _back->set_y(first->get_y() + first->get_height() - 2);
    if (_tab_offset) _back->set_y(_back->get_y() - _tab_offset->get_y());
  }
  calcBounds();
}

void FlxUITabMenu::stackTabs() {
  if (_destroyed || !group || !_back) return;
  const Ref<FlxUITabMenu> keep(this);
  const Ref<FlxSprite> back = _back;
  const double bx = back->get_x(), by = back->get_y();
  Tabs toggled;
  for (const Ref<FlxUITypedButton>& tab : _tabs)
    if (tab && tab->get_toggled()) toggled.push_back(tab);
  // Taking out the back and the toggled tabs and appending them again in that order leaves the
  // untoggled tabs behind the back and the toggled ones in front. The groups are appended after
  // them.
  group->removeBasic(back.get(), true);
  for (const Ref<FlxUITypedButton>& tab : toggled) group->removeBasic(tab.get(), true);
  group->addBasic(back);
  for (const Ref<FlxUITypedButton>& tab : toggled) group->addBasic(tab);
  // Walks a copy, so a change to `_tab_groups` during the removals and additions cannot invalidate
  // the loop.
  const std::vector<Ref<FlxUIGroup>> groups = _tab_groups;
  for (const Ref<FlxUIGroup>& g : groups) {
    if (!g || _destroyed) continue;
    // Removing and adding a member can shift it by the menu's own position, so the place is saved
    // first and put back afterwards. Without that, groups could drift with every selection.
    const double gx = g->get_x(), gy = g->get_y();
    remove(g.get(), true);
    add(g);
    g->set_x(gx);
    g->set_y(gy);
  }
  back->set_x(bx);
  back->set_y(by);
}

int32_t FlxUITabMenu::sortTabs(const FlxUITypedButton* a, const FlxUITypedButton* b) {
  if (!a || !b || !a->name || !b->name) return -1;
  return utf16::compare(*a->name, *b->name) > 0 ? 1 : -1;
}

void FlxUITabMenu::addGroup(const Ref<FlxUIGroup>& g) {
  if (_destroyed || !g || g.get() == this) return;
  // A group already in the menu is not added twice, but the selection below is still refreshed.
  if (!hasThis(g.get())) {
    // Adding shifts the group by the menu's position, so its y is given relative to the menu. With
    // the menu at 100 and the back at 118, the group gets 18 and lands at 118.
    g->set_y(_back->get_y() - get_y());
    add(g);
    _tab_groups.push_back(g);
  }
  _showOnlyGroup(std::string());
  // The first group to arrive selects the first tab. With later groups the current selection
  // stays.
  if (_tab_groups.size() == 1) {
    FlxUITypedButton* first = getFirstTab();
    showTabId(first ? first->name : Id(std::string()));
  }
  // All groups were hidden above, so the current tab is selected again to bring its group back and
  // to restack the new one.
  if (_selected_tab != -1) showTabInt(_selected_tab);
}

void FlxUITabMenu::replaceBack(const Ref<FlxSprite>& newBack) {
  if (_destroyed || !group || !_back || !newBack || newBack == _back) return;
  if (group->indexOf(_back.get()) < 0) return;
  // A back that can be resized takes the old one's size; another kind keeps its own.
  if (auto* r = dynamic_cast<IResizable*>(newBack.get())) r->resize(_back->get_width(), _back->get_height());
  const Ref<FlxSprite> old = _back;
  // Replacing in place keeps the drawing slot. The old back is destroyed only after its position
  // has been read and `_back` points to the new one.
  group->replaceBasic(old.get(), newBack);
  newBack->set_x(old->get_x());
  newBack->set_y(old->get_y());
  _back = newBack;
  old->destroy();
}

void FlxUITabMenu::resize(double width, double height) {
  if (_destroyed || !_back) return;
  if (!std::isfinite(width) || !std::isfinite(height)) {
    BT_TRACE("FlxUITabMenu: refused the size " + Dynamic(width).toString() + " x " + Dynamic(height).toString());
    return;
  }
  // The tabs are laid out first, because sorting can change which tab is first and stretching can
  // change its height. That height is then taken from the request: 150 with a 20 pixel tab leaves
  // 130 for the back. A back that cannot be resized keeps its size, and the tabs are laid out over
  // its present width.
  if (auto* r = dynamic_cast<IResizable*>(_back.get())) {
    distributeTabs(width);
    if (FlxUITypedButton* first = getFirstTab()) height -= first->get_height();
    r->resize(width, height);
  } else {
    distributeTabs();
  }
}

double FlxUITabMenu::get_width() const { return _back ? _back->get_width() : 0; }

double FlxUITabMenu::get_height() const {
  if (!_back) return 0;
  // Measures from the first tab's top to the back's bottom, which counts the overlap once: a tab
  // at 0 and a back at 18 with height 100 give 118.
  if (FlxUITypedButton* first = getFirstTab()) return _back->get_y() + _back->get_height() - first->get_y();
  return _back->get_height();
}

bool FlxUITabMenu::set_skipButtonUpdate(bool value) {
  skipButtonUpdate_ = value;
  for (const Ref<FlxUITypedButton>& tab : _tabs)
    if (tab) tab->set_skipButtonUpdate(value);
  for (const Ref<FlxUIGroup>& g : _tab_groups) {
    if (!g || !g->group) continue;
    // Reaches only the direct members of each group; those that are not clickable are passed over.
    for (int32_t i = 0; i < g->group->slotCount(); ++i)
      if (auto* clickable = dynamic_cast<IFlxUIClickable*>(g->group->slot(i))) clickable->set_skipButtonUpdate(value);
  }
  return value;
}

// ---- events

void FlxUITabMenu::_onTabEvent(const Id& id) {
  if (_destroyed) return;
  const Ref<FlxUITabMenu> keep(this);
  showTabId(id);
  if (_destroyed) return;
  FlxUITypedButton* tab = getTab(id);
  const Ref<DynArray> params = tab ? tab->get_params() : nullptr;
  // With broadcasting off the tab is still selected and only the event is left out. A missing id
  // is sent as null.
  if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, Dynamic(keep), id ? Dynamic(*id) : Dynamic(), params);
}

void FlxUITabMenu::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Ref<DynArray>&) {}

Dynamic FlxUITabMenu::getRequest(const std::string&, const Dynamic&, const Dynamic&, const Ref<DynArray>&) {
  return Dynamic();
}

void FlxUITabMenu::destroy() {
  if (_destroyed) return;
  const Ref<FlxUITabMenu> keep(this);
  // Set before the base teardown, so a selection or restacking in progress further up the stack
  // sees it and stops. A second call returns at once.
  _destroyed = true;
  FlxUIGroup::destroy();
  U::clearArray(&_tab_groups);
  U::clearArray(&_tabs);
  _back = nullptr;
  _tab_offset = nullptr;
}

BT_REFLECT(FlxUITabMenu, "engine.addons.ui.FlxUITabMenu") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    std::optional<FlxUITabMenu::Tabs> tabs;
    if (a.size() > 1 && !a[1].isNull()) {
      FlxUITabMenu::Tabs list;
      for (int32_t i = 0; i < a[1].length(); ++i) {
        auto* tab = dynamic_cast<FlxUITypedButton*>(a[1].at(i).object());
        // A null entry fails the cast as well, so a list passed by name cannot contain empty
        // slots.
        if (!tab) throw ArgumentError("FlxUITabMenu: a tab must be a skinned button: " + a[1].at(i).toString());
        list.push_back(Ref<FlxUITypedButton>(tab));
      }
      tabs = std::move(list);
    }
    std::optional<std::vector<Dynamic>> descriptors;
    if (a.size() > 2 && !a[2].isNull()) {
      if (!a[2].isArray()) throw ArgumentError("FlxUITabMenu: the tab descriptors must be a list");
      descriptors.emplace();
      for (int32_t i = 0; i < a[2].length(); ++i) descriptors->push_back(a[2].at(i));
    }
    return make<FlxUITabMenu>(argOr(a, 0, Ref<FlxSprite>()), tabs, descriptors, argOr(a, 3, Ref<FlxPoint>()),
                              argOr(a, 4, false), argOr(a, 5, std::optional<double>()),
                              argOr(a, 6, std::optional<std::vector<std::string>>()));
  });
  c.staticProperty("CLICK_EVENT", []() -> std::string { return FlxUITabMenu::CLICK_EVENT; });
  c.staticProperty("STACK_FRONT", []() -> std::string { return FlxUITabMenu::STACK_FRONT; });
  c.staticProperty("STACK_BACK", []() -> std::string { return FlxUITabMenu::STACK_BACK; });
  c.property("numTabs", &FlxUITabMenu::get_numTabs);
  c.property("selected_tab", &FlxUITabMenu::get_selected_tab, &FlxUITabMenu::set_selected_tab);
  c.property("selected_tab_id", &FlxUITabMenu::get_selected_tab_id, &FlxUITabMenu::set_selected_tab_id);
  // Writing these fields by name only stores the value. Selecting a tab needs the properties or
  // methods, which run `showTabId`.
  c.field("_back", &FlxUITabMenu::_back);
  c.field("_tabs", &FlxUITabMenu::_tabs);
  c.field("_tab_groups", &FlxUITabMenu::_tab_groups);
  c.field("_stretch_tabs", &FlxUITabMenu::_stretch_tabs);
  c.field("_tab_spacing", &FlxUITabMenu::_tab_spacing);
  c.field("_tab_stacking", &FlxUITabMenu::_tab_stacking);
  c.field("_tab_offset", &FlxUITabMenu::_tab_offset);
  c.field("_selected_tab_id", &FlxUITabMenu::_selected_tab_id);
  c.field("_selected_tab", &FlxUITabMenu::_selected_tab);
  c.method("addGroup", &FlxUITabMenu::addGroup);
  auto idArg = [](Args a, size_t i) -> FlxUITabMenu::Id {
    if (a.size() <= i || a[i].isNull()) return std::nullopt;
    return a[i].isString() ? a[i].asString() : a[i].toString();
  };
  c.method("getTab", &FlxUITabMenu::getTab);
  c.method("getTabGroup", &FlxUITabMenu::getTabGroup);
  c.method("getFirstTab", &FlxUITabMenu::getFirstTab);
  c.method("getBack", &FlxUITabMenu::getBack);
  c.method("showTabId", [idArg](FlxUITabMenu& m, Args a) -> Dynamic {
    m.showTabId(idArg(a, 0));
    return Dynamic();
  });
  c.method("showTabInt", &FlxUITabMenu::showTabInt);
  c.method("distributeTabs", &FlxUITabMenu::distributeTabs, defaults(-1.0));
  c.method("stackTabs", &FlxUITabMenu::stackTabs);
  c.method("sortTabs", [](FlxUITabMenu&, Args a) -> Dynamic {
    return Dynamic(FlxUITabMenu::sortTabs(dynamic_cast<FlxUITypedButton*>(a.size() > 0 ? a[0].object() : nullptr),
                                          dynamic_cast<FlxUITypedButton*>(a.size() > 1 ? a[1].object() : nullptr)));
  });
  c.method("replaceBack", &FlxUITabMenu::replaceBack);
  c.method("get_numTabs", &FlxUITabMenu::get_numTabs);
  c.method("get_selected_tab", &FlxUITabMenu::get_selected_tab);
  c.method("set_selected_tab", &FlxUITabMenu::set_selected_tab);
  c.method("get_selected_tab_id", &FlxUITabMenu::get_selected_tab_id);
  c.method("set_selected_tab_id", &FlxUITabMenu::set_selected_tab_id);
  c.method("_onTabEvent", [idArg](FlxUITabMenu& m, Args a) -> Dynamic {
    m._onTabEvent(idArg(a, 0));
    return Dynamic();
  });
  c.method("_showOnlyGroup", [idArg](FlxUITabMenu& m, Args a) -> Dynamic {
    m._showOnlyGroup(idArg(a, 0));
    return Dynamic();
  });
  c.implements<IResizable>();
  c.implements<IEventGetter>();
  c.implements<IFlxUIClickable>();
}

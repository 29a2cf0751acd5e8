#pragma once
// A tabbed panel: a row of toggle buttons (the tabs) on top of a back
// panel, and one content group per tab of which only the selected tab's is
// shown. A tab's id is its button's `name`; a content group belongs to the
// tab whose id equals the group's `name` (exact text comparison; a missing
// id equals only another missing id). A click on a tab selects it,
// restacks the tabs so the selected one is drawn over the back, shows the
// matching group and sends "tab_menu_click" (the id as data, the tab's
// params) through `FlxUI::event`.
//
// Drawing order after every selection: the unselected tabs, the back, the
// selected tab(s), the content groups in the order they were added.
//
// Invariants and mends:
// - A menu made with neither tabs nor tab descriptors has an empty tab
//   list: it lays out, selects and stacks nothing, and answers as a menu
//   without tabs.
// - Tabs are ordered by id in UTF-16 code-unit order; a tab without id
//   comes before every tab with one (a total order, so sorting is safe).
// - Sizes that are not finite numbers are refused with a diagnostic: the
//   layout stays as it was.
// - The menu may be destroyed by whoever hears one of its events (a tab's
//   "out_button" while selecting, "tab_menu_click", or a tab's own click):
//   walks hold what they visit and stop once the menu is destroyed, and the
//   tabs call back through a weak handle.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/interfaces/IEventGetter.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IResizable.h"
#include "runtime/Dynamic.h"

class FlxPoint;
class FlxUITypedButton;

class FlxUITabMenu : public FlxUIGroup, public IResizable, public IEventGetter, public IFlxUIClickable {
  BT_CLASS(FlxUITabMenu, FlxUIGroup)

 public:
  static constexpr const char* CLICK_EVENT = "tab_menu_click";
  static constexpr const char* STACK_FRONT = "front";
  static constexpr const char* STACK_BACK = "back";

  using Id = std::optional<std::string>;
  using Tabs = std::vector<Ref<FlxUITypedButton>>;

  // `back` null: a 200 × 200 flat chrome panel. `tabs` null and
  // `tabDescriptors` given: one text button per descriptor, a record read
  // by name ("name": the tab id, "label": its text).
  explicit FlxUITabMenu(Ref<FlxSprite> back = nullptr, const std::optional<Tabs>& tabs = std::nullopt,
                        const std::optional<std::vector<Dynamic>>& tabDescriptors = std::nullopt,
                        Ref<FlxPoint> tabOffset = nullptr, bool stretchTabs = false,
                        std::optional<double> tabSpacing = std::nullopt,
                        const std::optional<std::vector<std::string>>& tabStacking = std::nullopt);
  ~FlxUITabMenu() override;

  Ref<FlxSprite> _back;
  Tabs _tabs;
  std::vector<Ref<FlxUIGroup>> _tab_groups;
  bool _stretch_tabs = false;
  std::optional<double> _tab_spacing;
  std::vector<std::string> _tab_stacking{STACK_FRONT, STACK_BACK};
  Ref<FlxPoint> _tab_offset;
  Id _selected_tab_id = std::string();
  int32_t _selected_tab = -1;

  int32_t get_numTabs() const;
  int32_t get_selected_tab() const { return _selected_tab; }
  int32_t set_selected_tab(int32_t index);
  const Id& get_selected_tab_id() const { return _selected_tab_id; }
  Id set_selected_tab_id(const Id& id);
  bool set_skipButtonUpdate(bool value) override;

  void addGroup(const Ref<FlxUIGroup>& group);
  // The first tab with that id; else (no id, or none matches) the tab at
  // that index; else null. `getTabGroup` is the same over the groups.
  FlxUITypedButton* getTab(const Id& id = std::nullopt, std::optional<int32_t> index = std::nullopt) const;
  FlxUIGroup* getTabGroup(const Id& id = std::nullopt, std::optional<int32_t> index = std::nullopt) const;
  FlxUITypedButton* getFirstTab() const;
  FlxSprite* getBack() const { return _back.get(); }
  void showTabId(const Id& id);
  void showTabInt(int32_t index);
  // Lays the tabs out along the top of the back (`width` -1: the back's).
  void distributeTabs(double width = -1);
  void stackTabs();
  static int32_t sortTabs(const FlxUITypedButton* a, const FlxUITypedButton* b);
  void replaceBack(const Ref<FlxSprite>& newBack);
  void resize(double width, double height) override;

  double get_width() const override;
  double set_width(double value) override { return FlxUIGroup::set_width(value); }
  double get_height() const override;
  double set_height(double value) override { return FlxUIGroup::set_height(value); }

  void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                const Ref<DynArray>& params) override;
  Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Ref<DynArray>& params) override;
  void destroy() override;

  // The tab's click handler (the up callback of every tab).
  void _onTabEvent(const Id& id);
  void _showOnlyGroup(const Id& id);

 private:
  bool _destroyed = false;
  // Makes the text button of one tab descriptor.
  static Ref<FlxUITypedButton> makeTab(const Dynamic& descriptor);
};

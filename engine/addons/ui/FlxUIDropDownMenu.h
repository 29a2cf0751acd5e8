#pragma once
// The widget library's drop-down list: a header showing the current choice
// beside a small mark button, and a panel of item buttons that opens below
// the header, or above it when there is no room below. Picking an item
// selects it, closes the list, calls `callback` with the item's id and
// (while `broadcastToFlxUI`) reports "click_dropdown" through `FlxUI::event`.
// While the list is open the drop-down holds its root container's focus
// (`FlxUI::forceFocus`), so no other widget of the tree takes the clicks
// meant for the list; a left press outside the drop-down closes it, and the
// focus is given back once that press is released, so the press that closes
// the list never clicks the widget under it.
//
// Members, in drawing order: the panel, the item buttons (`list` holds the
// same buttons in item order; buttons added later by `setData` come after),
// the header last. Item buttons send no events of their own.
//
// Lists taller than the screen: the open list shows at most the items that
// fit between the header and the screen's edge it opens towards (at least
// one), and the mouse wheel over the open panel scrolls through the rest;
// opening brings the selected item into view. Items outside the shown
// window are hidden, inactive and parked on the panel's first row, so they
// neither draw nor widen the area a press counts as inside. A list that fits
// is laid out with every item shown. The placement is worked out again each
// time the list opens, so a drop-down moved after it was made opens towards
// the room it has where it is.
//
// An empty list never shows a panel; opening it still holds the focus until
// it is closed like any other list. Destroying an open drop-down (from its
// own callback too) gives the focus back first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/StrNameLabel.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "runtime/ReflectDecl.h"

class FlxUI9SliceSprite;
class FlxUIButton;
class FlxUISpriteButton;
class FlxUIText;

enum class FlxUIDropDownMenuDropDirection { Automatic, Down, Up };
BT_ENUM(FlxUIDropDownMenuDropDirection);

// The header: a box, the open/close button (whose hit box spans the whole
// header while its picture stays at the right end) and the label of the
// current choice, drawn in that order.
class FlxUIDropDownHeader : public FlxUIGroup {
  BT_CLASS(FlxUIDropDownHeader, FlxUIGroup)

 public:
  explicit FlxUIDropDownHeader(int32_t width = 120, Ref<FlxSprite> background = nullptr, Ref<FlxUIText> text = nullptr,
                               Ref<FlxUISpriteButton> button = nullptr);
  ~FlxUIDropDownHeader() override;

  Ref<FlxSprite> background;
  Ref<FlxUIText> text;
  Ref<FlxUISpriteButton> button;

  void destroy() override;
};

class FlxUIDropDownMenu : public FlxUIGroup, public IFlxUIClickable, public IHasParams {
  BT_CLASS(FlxUIDropDownMenu, FlxUIGroup)

 public:
  static constexpr const char* CLICK_EVENT = "click_dropdown";
  using Callback = std::function<void(const std::string&)>;
  using Data = std::vector<Ref<StrNameLabel>>;
  using Buttons = std::vector<Ref<FlxUIButton>>;

  // With `data`, one item button per entry and the first entry selected;
  // else with `buttonList`, those buttons as items and nothing selected.
  explicit FlxUIDropDownMenu(double x = 0, double y = 0, const std::optional<Data>& data = std::nullopt,
                             Callback callback = nullptr, Ref<FlxUIDropDownHeader> header = nullptr,
                             Ref<FlxUI9SliceSprite> dropPanel = nullptr,
                             const std::optional<Buttons>& buttonList = std::nullopt);
  ~FlxUIDropDownMenu() override;

  std::optional<std::string> _selectedId;
  std::optional<std::string> _selectedLabel;
  Ref<FlxUIDropDownHeader> header;
  Buttons list;
  Ref<FlxUI9SliceSprite> dropPanel;
  FlxUIDropDownMenuDropDirection get_dropDirection() const { return dropDirection_; }
  Callback callback;

  void setData(const std::optional<Data>& data);
  void selectSomething(const std::optional<std::string>& id, const std::optional<std::string>& label);
  Ref<FlxUIButton> makeListButton(int32_t index, const std::string& label, const std::string& id);
  void showList(bool show);
  void onDropdown();
  void onClickItem(int32_t index);
  void updateButtonPositions();
  bool dropsUp() const;
  bool exceedsHeight() const;
  // The height of the open panel: every item's row, or the rows shown at
  // once when the list is cut to the screen.
  double getPanelHeight() const;
  FlxUIButton* getBtnById(const std::string& id) const;
  FlxUIButton* getBtnByIndex(int32_t index) const;
  void changeLabelById(const std::string& id, const std::string& label);
  void changeLabelByIndex(int32_t index, const std::string& label);

  const std::optional<std::string>& get_selectedId() const { return _selectedId; }
  const std::optional<std::string>& get_selectedLabel() const { return _selectedLabel; }
  std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
  std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);
  FlxUIDropDownMenuDropDirection set_dropDirection(FlxUIDropDownMenuDropDirection direction);
  Ref<DynArray> set_params(Ref<DynArray> p) override { return params_ = std::move(p); }
  bool set_skipButtonUpdate(bool value) override;

  bool set_visible(bool value) override;
  void update(double elapsed) override;
  void destroy() override;

  // One entry per text: the text as label and as name, or with `useIndexAsId`
  // the entry's index in decimal as name.
  static Data makeStrIdLabelArray(const std::vector<std::string>& texts, bool useIndexAsId = false);

  // ---- the shown window of a list cut to the screen
  // Whether the list is open (the panel of an empty list never shows).
  bool isOpen() const { return _open; }
  // The first item shown and how many rows the open list shows at once.
  int32_t get_scrollIndex() const { return _scrollIndex; }
  int32_t shownCount() const;
  // Scrolls so that `first` is the first item shown (kept in range).
  void scrollTo(int32_t first);

 private:
  bool _open = false;
  bool _focusUntilRelease = false;
  int32_t _scrollIndex = 0;

  // Opens or closes the list without touching the focus.
  void setShown(bool show);

  double rowHeight() const;
  double headerWidth() const;
  int32_t count() const { return static_cast<int32_t>(list.size()); }
  // Rows that fit between the header and the screen edge on that side.
  double roomBelow() const;
  double roomAbove() const { return get_y(); }
  void resizePanel();
  // Shows and activates the items of the shown window while open (every
  // item of a list that fits); hides and deactivates the others.
  void applyWindow();
  bool _cut = false;

 private:
  // Written by set_dropDirection, which also places the list again, and by
  // the plain by-name store.
  FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Automatic;
};

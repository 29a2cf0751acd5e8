#pragma once
// The editors' drop-down list: a header showing the selected entry (a click
// on it opens or closes the list), a panel behind the list and one text
// button per entry. It opens downwards unless told otherwise; while open the
// mouse wheel and the up and down arrow keys move the list one entry per
// frame (entries above the first shown, and those past the window's edge,
// are parked far above the screen, the rest laid out one below the other),
// and a left press anywhere outside the drop-down closes it. Clicking an
// entry selects it, closes the list, calls `callback` with the entry's id
// and (while `broadcastToFlxUI`) reports "click_dropdown" to the current
// screen.
//
// Members, in drawing order: the panel, the entry buttons (`list` holds the
// same buttons in entry order), the header last. While the list is open the
// drop-down holds the screen's focus (`FlxUI::forceFocus`); closing, and
// destroying an open drop-down, give it back. The callback may destroy the
// drop-down: nothing of it is touched after the call then.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUIDropDownMenu.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/StrNameLabel.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IHasParams.h"
#include "runtime/ReflectDecl.h"

class FlxUI9SliceSprite;
class FlxUIButton;

class FlxUIDropDownMenuCustom : public FlxUIGroup, public IFlxUIClickable, public IHasParams {
  BT_CLASS(FlxUIDropDownMenuCustom, FlxUIGroup)

 public:
  static constexpr const char* CLICK_EVENT = "click_dropdown";
  using Callback = std::function<void(const std::string&)>;
  using Data = std::vector<Ref<StrNameLabel>>;
  using Buttons = std::vector<Ref<FlxUIButton>>;

  // With `dataList`, one button per entry and the first entry selected;
  // else with `buttonList`, those buttons as entries and nothing selected.
  explicit FlxUIDropDownMenuCustom(double x = 0, double y = 0, const std::optional<Data>& dataList = std::nullopt,
                                   Callback callback = nullptr, Ref<FlxUIDropDownHeader> header = nullptr,
                                   Ref<FlxUI9SliceSprite> dropPanel = nullptr,
                                   const std::optional<Buttons>& buttonList = std::nullopt);
  ~FlxUIDropDownMenuCustom() override;

  // One entry per text: the text as label, and as id unless `useIndexID`
  // makes the id the entry's index in decimal.
  static Data makeStrIdLabelArray(const std::vector<std::string>& strings, bool useIndexID = false);

  int32_t currentScroll = 0;  // the first entry shown at the top of the open list
  bool canScroll = true;
  Ref<FlxUIDropDownHeader> header;
  Buttons list;
  Ref<FlxUI9SliceSprite> dropPanel;
  Callback callback;

  const std::optional<std::string>& get_selectedId() const { return selectedId_; }
  const std::optional<std::string>& get_selectedLabel() const { return selectedLabel_; }
  std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
  std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);
  FlxUIDropDownMenuDropDirection get_dropDirection() const { return dropDirection_; }
  FlxUIDropDownMenuDropDirection set_dropDirection(FlxUIDropDownMenuDropDirection direction);
  bool set_skipButtonUpdate(bool value) override;
  Ref<DynArray> set_params(Ref<DynArray> p) override { return params_ = std::move(p); }

  void setData(const std::optional<Data>& dataList);
  void selectSomething(const std::optional<std::string>& name, const std::optional<std::string>& label);
  FlxUIButton* getBtnById(const std::string& name) const;
  FlxUIButton* getBtnByIndex(int32_t i) const;
  void changeLabelById(const std::string& name, const std::string& newLabel);
  void changeLabelByIndex(int32_t i, const std::string& newLabel);
  double getPanelHeight() const;
  bool dropsUp() const;
  bool exceedsHeight() const;
  void showList(bool b);
  void onDropdown();
  void onClickItem(int32_t i);
  void updateButtonPositions();
  Ref<FlxUIButton> makeListButton(int32_t i, const std::string& label, const std::string& name);

  void update(double elapsed) override;
  bool set_visible(bool value) override;
  void destroy() override;

 private:
  double rowHeight() const;
  double headerWidth() const;
  int32_t count() const { return static_cast<int32_t>(list.size()); }
  // Rows that fit between the header and the window's edge on the side the
  // list opens to (one at least).
  int32_t roomRows() const;
  bool open() const;

  std::optional<std::string> selectedId_;
  std::optional<std::string> selectedLabel_;
  FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Down;
};

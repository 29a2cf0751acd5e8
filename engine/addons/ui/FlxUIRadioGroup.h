#pragma once
// A column of radio buttons: one check box per entry, each with a label, of
// which at most one is checked. A click selects its radio, unchecks the
// others, calls `callback` with the selected id and (while
// `broadcastToFlxUI`) reports "click_radio_group" through `FlxUI::event`.
// The radios themselves send nothing: their own broadcast is off.
//
// The radios live in a scrolling widget list (`_list`); with `fixedSize`
// the group's width and height size the list, which then shows the radios
// that fit. Radios are made on demand and reused: fewer ids hide the surplus
// radios, more ids make only the missing ones. A rebuild lays the list out
// at most once. The group keeps the id and label lists it is given (no
// copies) and writes into them. Hidden radios (beyond the id list) are never
// checked or selected.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/interfaces/IFlxUIClickable.h"
#include "engine/addons/ui/interfaces/IHasParams.h"

#include "engine/addons/ui/CheckStyle.h"
class FlxUIList;
class FlxUITypedButton;

class FlxUIRadioGroup : public FlxUIGroup, public IFlxUIClickable, public IHasParams {
  BT_CLASS(FlxUIRadioGroup, FlxUIGroup)

 public:
  static constexpr const char* CLICK_EVENT = "click_radio_group";
  using Ids = std::vector<std::optional<std::string>>;
  using IdList = std::shared_ptr<Ids>;
  using Callback = std::function<void(const std::optional<std::string>&)>;

  FlxUIRadioGroup(double x, double y, IdList ids, IdList labels, Callback callback = nullptr, double ySpace = 25,
                  int32_t width = 100, int32_t height = 20, int32_t labelWidth = 100,
                  const std::optional<std::string>& moreString = std::string("<X> more..."),
                  Ref<FlxPoint> prevButtonOffset = nullptr, Ref<FlxPoint> nextButtonOffset = nullptr,
                  Ref<FlxUITypedButton> prevButton = nullptr, Ref<FlxUITypedButton> nextButton = nullptr);

  Ref<CheckStyle> get_activeStyle() const { return activeStyle_; }
  Ref<CheckStyle> get_inactiveStyle() const { return inactiveStyle_; }
  Callback callback;
  bool fixedSize = false;
  std::vector<bool> _list_active;
  Ref<FlxUIList> _list;
  FlxUICheckBox::Art _box_asset;
  FlxUICheckBox::Art _dot_asset;
  IdList _labels;
  IdList _ids;
  int32_t _label_width = 100;
  int32_t _width = 100;
  int32_t _height = 20;
  double _y_space = 25;
  // Nothing is selected until a click or a selection setter: no radio is
  // checked then either.
  int32_t _selected = -1;
  bool _clickable = true;
  std::vector<Ref<FlxUICheckBox>> _list_radios;

  void updateRadios(IdList ids, IdList labels);
  bool updateId(int32_t index, const std::optional<std::string>& id);
  bool updateLabel(int32_t index, const std::optional<std::string>& label);
  std::optional<std::string> getId(int32_t index) const;
  std::optional<std::string> getLabel(int32_t index) const;
  bool getIsVisible(int32_t index) const;
  std::vector<Ref<FlxUICheckBox>>& getRadios() { return _list_radios; }
  void show(bool visible);
  void setRadioActive(int32_t index, bool active);
  void updateActives();
  Ref<CheckStyle> makeActiveStyle();
  // Box and dot art (none: the radio images); a sprite is replaced by the
  // key of its graphic.
  void loadGraphics(const FlxUICheckBox::Art& box = {}, const FlxUICheckBox::Art& dot = {});
  // Scrolls the list to a line; the point (from the pool, the caller puts it
  // back) holds the numbers of radios hidden before and after.
  Ref<FlxPoint> setLineScroll(int32_t line, std::optional<double> height = std::nullopt);

  Ref<CheckStyle> set_activeStyle(Ref<CheckStyle> style);
  Ref<CheckStyle> set_inactiveStyle(Ref<CheckStyle> style);
  bool set_skipButtonUpdate(bool value) override;
  Ref<DynArray> set_params(Ref<DynArray> list) override { return params_ = std::move(list); }
  bool get_clickable() const { return _clickable; }
  bool set_clickable(bool value);
  int32_t get_numRadios() const { return static_cast<int32_t>(_list_radios.size()); }
  int32_t get_selectedIndex() const { return _selected; }
  int32_t set_selectedIndex(int32_t index);
  std::optional<std::string> get_selectedId() const;
  std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
  std::optional<std::string> get_selectedLabel() const;
  std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);

  double set_width(double value) override;
  double set_height(double value) override;
  void destroy() override;

  // The radio has toggled itself before it calls here: a click the group
  // refuses toggles it back, so that it keeps agreeing with the selection.
  void _onCheckBoxEvent(FlxUICheckBox* radio) {
    if (!_onClick(radio, true) && radio) radio->set_checked(!radio->get_checked());
  }
  bool _onClick(FlxUICheckBox* radio, bool doCallback);
  void _refreshRadios();

 private:
  // Checks exactly the shown radios whose entry in `list` equals `value`;
  // the last match becomes the selection (-1 without one).
  void selectBy(const Ids* list, const std::optional<std::string>& value);
  static std::optional<std::string> entry(const IdList& list, int32_t index);
  // The radios that show an entry: the first ones, one per id.
  int32_t shownRadios() const;

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  Ref<CheckStyle> activeStyle_;
  Ref<CheckStyle> inactiveStyle_;
};

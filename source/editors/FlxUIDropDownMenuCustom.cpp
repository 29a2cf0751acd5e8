/*
 * Builds a scrolling drop-down from a header, a panel and one button per entry, with the shared
 * work left to the `dropdown` helpers. A click on the header toggles showList, and a click on an
 * entry goes through onClickItem, which selects, closes and then reports. Layout is done in one
 * place, updateButtonPositions, from the row height, `currentScroll` and the drop direction, so
 * whatever changes one of these has to call it again. The header's background gives the size of
 * every row, which is why the header must exist before anything is measured.
 */
#include "source/editors/FlxUIDropDownMenuCustom.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/DropDownParts.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/ui/FlxButtonEvent.h"
#include "runtime/Reflect.h"

namespace {

constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyDown = 40;
// Where entries scrolled past wait: far above anything on screen.
constexpr double kParkedY = -99999;

}  // namespace

FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double x, double y, const std::optional<Data>& dataList,
                                                 Callback cb, Ref<FlxUIDropDownHeader> head,
                                                 Ref<FlxUI9SliceSprite> panel, const std::optional<Buttons>& buttonList)
    : FlxUIGroup(x, y) {
  callback = std::move(cb);
  header = std::move(head);
  dropPanel = std::move(panel);
  // The header is settled first, because headerWidth and rowHeight read it for the panel and the
  // entries that follow.
  if (!header) header = make<FlxUIDropDownHeader>();
  if (!dropPanel) dropPanel = dropdown::box(headerWidth(), rowHeight());
  dropdown::fillEntries(list, dataList, buttonList, headerWidth(), rowHeight(),
                        [this](int32_t i, const std::string& label, const std::string& name) {
                          return makeListButton(i, label, name);
                        });
  // Selected after the entries are filled in, since the selection is given `list` to work with.
  // Buttons passed in without data leave the selection unset.
  if (const StrNameLabel* first = dropdown::firstEntry(dataList)) selectSomething(first->name, first->label);
  dropPanel->resize(headerWidth(), getPanelHeight());
  updateButtonPositions();
  // The header's button gets a weak reference, so its click handler neither keeps the drop-down
  // alive nor calls one that is gone.
  Weak<FlxUIDropDownMenuCustom> self(this);
  dropdown::addClosed(*this, *dropPanel, list, *header, [self] {
    if (FlxUIDropDownMenuCustom* d = self.get()) d->onDropdown();
  });
  add(header);
}

FlxUIDropDownMenuCustom::~FlxUIDropDownMenuCustom() = default;

FlxUIDropDownMenuCustom::Data FlxUIDropDownMenuCustom::makeStrIdLabelArray(const std::vector<std::string>& strings,
                                                                          bool useIndexID) {
  return FlxUIDropDownMenu::makeStrIdLabelArray(strings, useIndexID);
}

// Gives 0 without a header or its background; roomRows tests for that before it divides.
double FlxUIDropDownMenuCustom::rowHeight() const {
  return header && header->background ? header->background->get_height() : 0;
}

double FlxUIDropDownMenuCustom::headerWidth() const {
  return header && header->background ? header->background->get_width() : 0;
}

bool FlxUIDropDownMenuCustom::open() const { return dropPanel && dropPanel->get_visible(); }

Ref<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int32_t i, const std::string& label,
                                                         const std::string& name) {
  Weak<FlxUIDropDownMenuCustom> self(this);
  // The button remembers its index, not its entry, and onClickItem looks that index up in `list`.
  // Reordering `list` without making new buttons would select the wrong entry.
  return dropdown::entryButton(headerWidth(), rowHeight(), label, name, [self, i] {
    if (FlxUIDropDownMenuCustom* d = self.get()) d->onClickItem(i);
  });
}

void FlxUIDropDownMenuCustom::setData(const std::optional<Data>& dataList) {
  // No value at all keeps the present entries and only repeats the layout, while an empty list
  // goes on to replace them with nothing.
  if (dataList) {
    dropdown::replaceEntries(*this, list, *dataList, [this](int32_t i, const std::string& label,
                                                            const std::string& name) {
      return makeListButton(i, label, name);
    });
    // An empty list keeps the selection and the header as they were.
    if (!dataList->empty()) {
      const StrNameLabel* first = dataList->front().get();
      selectSomething(first ? first->name : "", first ? first->label : "");
    }
  }
  if (dropPanel) dropPanel->resize(headerWidth(), getPanelHeight());
  updateButtonPositions();
}

void FlxUIDropDownMenuCustom::selectSomething(const std::optional<std::string>& name,
                                              const std::optional<std::string>& label) {
  dropdown::select(selectedId_, selectedLabel_, list, header.get(), name, label);
}

// Hands back the id it was given, as a property setter does; what is now selected is read with
// get_selectedId.
std::optional<std::string> FlxUIDropDownMenuCustom::set_selectedId(const std::optional<std::string>& id) {
  dropdown::selectById(selectedId_, selectedLabel_, list, header.get(), id);
  return id;
}

std::optional<std::string> FlxUIDropDownMenuCustom::set_selectedLabel(const std::optional<std::string>& label) {
  dropdown::selectByLabel(selectedId_, selectedLabel_, list, header.get(), label);
  return label;
}

FlxUIButton* FlxUIDropDownMenuCustom::getBtnById(const std::string& name) const { return dropdown::byId(list, name); }

FlxUIButton* FlxUIDropDownMenuCustom::getBtnByIndex(int32_t i) const { return dropdown::byIndex(list, i); }

void FlxUIDropDownMenuCustom::changeLabelById(const std::string& name, const std::string& newLabel) {
  dropdown::relabel(getBtnById(name), newLabel);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int32_t i, const std::string& newLabel) {
  dropdown::relabel(getBtnByIndex(i), newLabel);
}

// The height of all entries together, whether or not they fit the window; updateButtonPositions
// cuts the panel down to the rows that do.
double FlxUIDropDownMenuCustom::getPanelHeight() const { return count() * rowHeight(); }

bool FlxUIDropDownMenuCustom::exceedsHeight() const {
  const double h = rowHeight();
  // The extra row is the header. At y 500 with rows of 20 in a window 720 high, 10 entries end
  // exactly at 720 and still fit, while 11 reach 740 and do not.
  return get_y() + count() * h + h > FlxG::height;
}

bool FlxUIDropDownMenuCustom::dropsUp() const {
  // The height matters only for the automatic direction; a fixed one is kept even when the list
  // has to be cut short.
  return dropDirection_ == FlxUIDropDownMenuDropDirection::Up ||
         (dropDirection_ == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

FlxUIDropDownMenuDropDirection FlxUIDropDownMenuCustom::set_dropDirection(FlxUIDropDownMenuDropDirection d) {
  dropDirection_ = d;
  updateButtonPositions();
  return d;
}

bool FlxUIDropDownMenuCustom::set_skipButtonUpdate(bool value) {
  skipButtonUpdate_ = value;
  // The header's button is told as well, so that both hold the same setting.
  if (header && header->button) header->button->set_skipButtonUpdate(value);
  return value;
}

int32_t FlxUIDropDownMenuCustom::roomRows() const {
  const double h = rowHeight();
  // Written as a negated comparison so that a NaN height is caught along with 0 and negative ones;
  // without a usable height all entries count as fitting.
  if (!header || !header->background || !(h > 0)) return count();
  const double headerTop = header->background->get_y();
  // With the header's top at 600, rows of 20 and a window of 720, there is room for 5 rows below
  // (720 - 620 = 100) and for 30 above.
  const double room = dropsUp() ? headerTop : FlxG::height - (headerTop + h);
  const double fit = std::floor(room / h);
  // The limit is applied before the conversion, as a double beyond the range of int32_t must not
  // be cast. A result below 1 or NaN gives one row, so an open list can still be scrolled.
  return fit >= 1 ? static_cast<int32_t>(std::min(fit, 1e6)) : 1;
}

void FlxUIDropDownMenuCustom::updateButtonPositions() {
  if (!header || !header->background || !dropPanel) return;
  const double h = rowHeight();
  // The open list stays inside the window: the panel holds as many rows as
  // fit between the header and the window's edge, the entries from
  // `currentScroll` on fill it, the rest are reached by scrolling.
  const int32_t room = roomRows();
  const int32_t panelRows = std::min(count(), room);
  // The panel keeps its height while the rows may run out: with 10 entries, room for 5 and a
  // scroll of 7, `panelRows` is 5 and `rows` is 3, entries 7 to 9. The lower bound of 0 covers a
  // scroll position left beyond the end of a shorter list.
  const int32_t rows = std::min(std::max(count() - currentScroll, 0), room);
  double top = header->background->get_y();
  // Upwards, the panel starts its own height above the header, so 5 rows of 20 over a header at
  // 600 start at 500. Downwards it starts right under the header.
  top = dropsUp() ? top - h * panelRows : top + h;
  // Resized only when the height differs, so scrolling does not rebuild the panel at each step.
  if (panelRows > 0 && dropPanel->get_height() != h * panelRows) dropPanel->resize(headerWidth(), h * panelRows);
  dropPanel->set_y(top);
  double offset = top;
  for (int32_t k = 0; k < count(); ++k) {
    FlxUIButton* b = list[static_cast<size_t>(k)].get();
    if (!b) continue;
    if (k < currentScroll || k >= currentScroll + rows) {
      b->set_y(kParkedY);
      continue;
    }
    b->set_y(offset);
    // Moves on only after a button has been placed, so parked and null entries leave no gap.
    offset += h;
  }
}

void FlxUIDropDownMenuCustom::showList(bool b) {
  // Keeps the drop-down alive to the end of the method, but only when something already owns it by
  // reference.
  Ref<FlxUIDropDownMenuCustom> keep(refCount() > 0 ? this : nullptr);
  for (const Ref<FlxUIButton>& button : list) {
    if (!button) continue;
    button->set_visible(b);
    // Visibility and activity go together, so a closed list's buttons are not updated either.
    button->set_active(b);
  }
  if (dropPanel) dropPanel->set_visible(b);
  // The list opens where the drop-down stands now (it may have moved since
  // it was laid out), as many entries as the window has room for.
  if (currentScroll != 0 || b) {
    currentScroll = 0;
    updateButtonPositions();
  }
  // Comes last, when the list is already in its new state; the focus is taken on opening and given
  // back on closing.
  FlxUI::forceFocus(b, this);
}

void FlxUIDropDownMenuCustom::onDropdown() { showList(!open()); }

void FlxUIDropDownMenuCustom::onClickItem(int32_t i) {
  Ref<FlxUIDropDownMenuCustom> keep(refCount() > 0 ? this : nullptr);
  FlxUIButton* item = getBtnByIndex(i);
  if (!item) return;
  // Copied out of the button, because the callback may replace the entries and the name is still
  // needed for the event afterwards.
  const std::string name = item->name.value_or("");
  selectSomething(name, dropdown::labelOf(*item));
  // Closed before the callback runs, so the callback finds the focus released and may open the
  // list again itself.
  showList(false);
  // From a copy: the callback may destroy this drop-down, which clears it.
  if (Callback cb = callback) cb(name);
  if (!group) return;  // destroyed by the callback
  if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, Dynamic(Ref<Object>(this)), Dynamic(name), params_);
}

void FlxUIDropDownMenuCustom::update(double elapsed) {
  Ref<FlxUIDropDownMenuCustom> keep(refCount() > 0 ? this : nullptr);
  FlxUIGroup::update(elapsed);
  // Asked after the group's update, since a click handled in there can close the list or destroy
  // the drop-down.
  if (!group || !open()) return;
  FlxMouse* mouse = FlxG::get_mouse().get();
  const int32_t wheel = mouse ? mouse->wheel : 0;
  if (count() > 1 && canScroll) {
    // Upward input wins when both directions come in one frame, and a fast wheel turn still moves
    // a single entry.
    const bool up = wheel > 0 || (FlxG::keys && FlxG::keys->anyJustPressed({kKeyUp}));
    const bool down = wheel < 0 || (FlxG::keys && FlxG::keys->anyJustPressed({kKeyDown}));
    if (up) {
      currentScroll = std::max(0, currentScroll - 1);
      updateButtonPositions();
    } else if (down) {
      // The last entry can be scrolled up to the top of the list, standing there alone, but not
      // past it.
      currentScroll = std::min(count() - 1, currentScroll + 1);
      updateButtonPositions();
    }
  }
  if (mouse && mouse->get_justPressed() && !mouse->overlaps(this)) showList(false);
}

bool FlxUIDropDownMenuCustom::set_visible(bool value) {
  // The base class setter is passed in as a function, so the helper can run it around its own
  // handling of the panel and the entries.
  dropdown::setVisibleKeepingList(dropPanel.get(), list, [this, value] { FlxUIGroup::set_visible(value); });
  return value;
}

void FlxUIDropDownMenuCustom::destroy() {
  // Nothing may stay held by a list that no longer exists.
  if (open()) FlxUI::forceFocus(false, this);
  // The focus check above needs the panel, so it has to run before this. Once the rest is cleared,
  // open() is false and count() is 0.
  FlxUIGroup::destroy();
  if (dropPanel) dropPanel->destroy();
  dropPanel = nullptr;
  for (const Ref<FlxUIButton>& b : list)
    if (b) b->destroy();
  list.clear();
  callback = nullptr;
}

namespace {
FlxUIDropDownMenuCustom::Callback customCallbackOf(const Dynamic& fn) {
  // Anything but a function becomes an empty callback, which onClickItem tests for before calling.
  if (!fn.isFunction()) return nullptr;
  return [fn](const std::string& id) {
    const Dynamic arg[] = {Dynamic(id)};
    fn.call(arg);
  };
}
}  // namespace

// Registered by name for the editors; scripts are not given it.
BT_REFLECT(FlxUIDropDownMenuCustom, "FlxUIDropDownMenuCustom") {
  using D = FlxUIDropDownMenuCustom;
  c.factory([](Args a) -> Ref<Object> {
    // A wrong callback type is refused here, because customCallbackOf would turn it into no
    // callback without a word. Null and a missing argument are both accepted.
    if (a.size() > 3 && !a[3].isNull() && !a[3].isFunction())
      throw ArgumentError("FlxUIDropDownMenuCustom: the callback must be a function");
    return make<D>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, std::optional<D::Data>()),
                   customCallbackOf(a.size() > 3 ? a[3] : Dynamic()), argOr(a, 4, Ref<FlxUIDropDownHeader>()),
                   argOr(a, 5, Ref<FlxUI9SliceSprite>()), argOr(a, 6, std::optional<D::Buttons>()));
  });
  c.staticProperty("CLICK_EVENT", []() -> std::string { return D::CLICK_EVENT; });
  c.property("selectedId", &D::get_selectedId, &D::set_selectedId);
  c.property("selectedLabel", &D::get_selectedLabel, &D::set_selectedLabel);
  // The underscored names write the members directly, without the setters, so the header's text
  // does not follow.
  c.field("_selectedId", &D::selectedId_);
  c.field("_selectedLabel", &D::selectedLabel_);
  c.field("currentScroll", &D::currentScroll);
  c.field("canScroll", &D::canScroll);
  c.field("header", &D::header);
  c.field("list", &D::list);
  c.field("dropPanel", &D::dropPanel);
  c.property("dropDirection", &D::get_dropDirection, &D::set_dropDirection, &D::dropDirection_);
  c.property(
      "callback", [](D& d) { return d.callback ? Dynamic(true) : Dynamic(); },
      [](D& d, Dynamic fn) {
        // Checked before the assignment, so a refused value leaves the previous callback in place.
        if (!fn.isNull() && !fn.isFunction()) throw ArgumentError("FlxUIDropDownMenuCustom: the callback must be a function");
        d.callback = customCallbackOf(fn);
        return fn;
      });
  c.method("setData", &D::setData);
  c.method("selectSomething", &D::selectSomething);
  c.method("getBtnById", &D::getBtnById);
  c.method("getBtnByIndex", &D::getBtnByIndex);
  c.method("changeLabelById", &D::changeLabelById);
  c.method("changeLabelByIndex", &D::changeLabelByIndex);
  c.method("getPanelHeight", &D::getPanelHeight);
  c.method("dropsUp", &D::dropsUp);
  c.method("exceedsHeight", &D::exceedsHeight);
  c.method("showList", &D::showList);
  c.method("onDropdown", &D::onDropdown);
  c.method("onClickItem", &D::onClickItem);
  c.method("updateButtonPositions", &D::updateButtonPositions);
  c.method("makeListButton", &D::makeListButton);
  c.staticMethod("makeStrIdLabelArray", &D::makeStrIdLabelArray, defaults(false));
  c.implements<IFlxUIClickable>();
  c.implements<IHasParams>();
}

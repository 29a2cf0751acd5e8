/*
 * Builds a drop-down from a header and a panel of entry buttons, one header-height row per entry,
 * and exposes both classes to scripts. A header click toggles the list through showList. An entry
 * click runs onClickItem, which selects, closes, then notifies. When the rows do not fit on the
 * chosen side, `_scrollIndex` and shownCount define a window of visible rows, which
 * updateButtonPositions lays out and applyWindow shows. An open list holds the forced UI focus, so
 * each way of closing it has to give that focus back: at once in showList and destroy, or after
 * the mouse is released in update.
 */
#include "engine/addons/ui/FlxUIDropDownMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/addons/ui/DropDownParts.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/FlxUIText.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/ui/FlxButtonEvent.h"
#include "engine/util/FlxStringUtil.h"
#include "runtime/Reflect.h"

// ---- header

FlxUIDropDownHeader::FlxUIDropDownHeader(int32_t width, Ref<FlxSprite> bg, Ref<FlxUIText> txt,
                                         Ref<FlxUISpriteButton> btn)
    : FlxUIGroup(0, 0), background(std::move(bg)), text(std::move(txt)), button(std::move(btn)) {
  // Parts passed as null are built here. The background comes first because the button and the
  // text take their sizes from it.
  if (!background) background = dropdown::box(width, 20);
  if (!button) {
    auto mark = make<FlxSprite>(0, 0);
    mark->loadGraphic(FlxGraphicSource(FlxUIAssets::IMG_DROPDOWN));
    button = make<FlxUISpriteButton>(0, 0, mark);
    button->loadGraphicSlice9(std::vector<FlxGraphicSource>{FlxGraphicSource(FlxUIAssets::IMG_BUTTON_THIN)}, 80, 20,
                              std::vector<std::vector<int32_t>>{FlxStringUtil::toIntArray("6,6,11,11").value()}, 0,
                              -1, false, 18, 18);
  }
  // The button starts as a square of the header's height at the right end: with a 120 by 20
  // background it is 20 wide at x 100.
  const double h = background->get_height();
  button->resize(h, h);
  button->set_x(background->get_x() + background->get_width() - button->get_width());
  // The hit box spans the header; the picture stays at the right end.
  button->set_width(width);
  // An offset is subtracted when drawing, so lowering it moves the picture right: width 120 and a
  // 20 wide frame give a shift of 100.
  button->offset->set_x(button->offset->get_x() - (width - button->frameWidth));
  // With the picture shifted, the button itself goes back to the left so that the widened hit box
  // starts there. The `offset` read here is the group's own, not the button's.
  button->set_x(offset->get_x());
  // The label takes over the button's final offset, so this has to follow the shift above.
  if (button->get_label()) button->get_label()->offset->set_x(button->get_label()->offset->get_x() + button->offset->get_x());
  if (!text) text = make<FlxUIText>(0, 0, std::trunc(background->get_width()), std::nullopt);
  text->set_x(2);
  text->set_y(4);
  text->set_color(0xFF000000);
  // Members draw in the order they are added, which puts the text on top of the button and the
  // background.
  add(background);
  add(button);
  add(text);
}

FlxUIDropDownHeader::~FlxUIDropDownHeader() = default;

void FlxUIDropDownHeader::destroy() {
  FlxUIGroup::destroy();
  if (background) background->destroy();
  if (text) text->destroy();
  if (button) button->destroy();
  // Cleared fields matter to the owning menu: its rowHeight and headerWidth test `background` and
  // then answer 0.
  background = nullptr;
  text = nullptr;
  button = nullptr;
}

// ---- drop-down

FlxUIDropDownMenu::FlxUIDropDownMenu(double x, double y, const std::optional<Data>& data, Callback cb,
                                     Ref<FlxUIDropDownHeader> head, Ref<FlxUI9SliceSprite> panel,
                                     const std::optional<Buttons>& buttonList)
    : FlxUIGroup(x, y) {
  // The header has to exist before the panel and the entries, since headerWidth and rowHeight
  // measure its background.
  callback = std::move(cb);
  header = std::move(head);
  dropPanel = std::move(panel);
  if (!header) header = make<FlxUIDropDownHeader>();
  if (!dropPanel) dropPanel = dropdown::box(headerWidth(), rowHeight());
  dropdown::fillEntries(list, data, buttonList, headerWidth(), rowHeight(),
                        [this](int32_t i, const std::string& label, const std::string& name) {
                          return makeListButton(i, label, name);
                        });
  // An empty list selects nothing.
  if (const StrNameLabel* first = dropdown::firstEntry(data)) selectSomething(first->name, first->label);
  updateButtonPositions();
  // The handler holds the menu weakly. A strong reference stored in one of the menu's own parts
  // would keep the menu alive for good.
  Weak<FlxUIDropDownMenu> self(this);
  dropdown::addClosed(*this, *dropPanel, list, *header, [self] {
    if (FlxUIDropDownMenu* d = self.get()) d->onDropdown();
  });
  // Added last, so the header draws above whatever was added before it.
  add(header);
}

FlxUIDropDownMenu::~FlxUIDropDownMenu() = default;

// Also the height of each list row; 0 without a header background, which shownCount checks before
// dividing.
double FlxUIDropDownMenu::rowHeight() const {
  return header && header->background ? header->background->get_height() : 0;
}

double FlxUIDropDownMenu::headerWidth() const {
  return header && header->background ? header->background->get_width() : 0;
}

// The index is fixed when the button is made, and onClickItem looks the entry up by it at click
// time. Reordering `list` without making new buttons would let a click pick another entry.
Ref<FlxUIButton> FlxUIDropDownMenu::makeListButton(int32_t index, const std::string& label, const std::string& id) {
  Weak<FlxUIDropDownMenu> self(this);
  return dropdown::entryButton(headerWidth(), rowHeight(), label, id, [self, index] {
    if (FlxUIDropDownMenu* d = self.get()) d->onClickItem(index);
  });
}

// Null data keeps the entries and the selection and only lays the list out again. New data selects
// its first entry, and empty data clears the selection and the header text.
void FlxUIDropDownMenu::setData(const std::optional<Data>& data) {
  if (data) {
    dropdown::replaceEntries(*this, list, *data, [this](int32_t i, const std::string& label, const std::string& name) {
      return makeListButton(i, label, name);
    });
    if (!data->empty()) {
      const StrNameLabel* first = data->front().get();
      selectSomething(first ? first->name : "", first ? first->label : "");
    } else {
      _selectedId = std::nullopt;
      _selectedLabel = std::nullopt;
      if (header && header->text) header->text->set_text("");
    }
  }
  updateButtonPositions();
  // An open list that became empty hides its panel, and one that gained entries shows it again.
  if (_open && dropPanel) dropPanel->set_visible(!list.empty());
}

void FlxUIDropDownMenu::selectSomething(const std::optional<std::string>& id, const std::optional<std::string>& label) {
  dropdown::select(_selectedId, _selectedLabel, list, header.get(), id, label);
}

// Returns the id as given, whether or not an entry has it. `callback` is not handed to the helper,
// so setting the selection from code does not run it.
std::optional<std::string> FlxUIDropDownMenu::set_selectedId(const std::optional<std::string>& id) {
  dropdown::selectById(_selectedId, _selectedLabel, list, header.get(), id);
  return id;
}

std::optional<std::string> FlxUIDropDownMenu::set_selectedLabel(const std::optional<std::string>& label) {
  dropdown::selectByLabel(_selectedId, _selectedLabel, list, header.get(), label);
  return label;
}

// Tests the header plus all rows, not just the shown ones. At y 300 with 20 high rows and a game
// height of 480, 8 entries end exactly at 480 and fit; 9 end at 500 and do not.
bool FlxUIDropDownMenu::exceedsHeight() const {
  const double H = rowHeight();
  return get_y() + H * count() + H > FlxG::height;
}

double FlxUIDropDownMenu::roomBelow() const { return FlxG::height - (get_y() + rowHeight()); }

// A fixed direction wins even when the rows do not fit there; shownCount then cuts the list.
// Automatic drops down whenever everything fits below.
bool FlxUIDropDownMenu::dropsUp() const {
  switch (dropDirection_) {
    case FlxUIDropDownMenuDropDirection::Up: return true;
    case FlxUIDropDownMenuDropDirection::Down: return false;
    case FlxUIDropDownMenuDropDirection::Automatic: break;
  }
  if (!exceedsHeight()) return false;
  // Too tall for either side: the side with more room, where more rows show.
  const bool fitsAbove = rowHeight() * count() <= roomAbove();
  return fitsAbove || roomAbove() >= roomBelow();
}

// How many rows fit on the side the list drops to. Dropping down from y 400 with 20 high rows and
// a game height of 480 leaves 60, so 10 entries show 3 rows.
int32_t FlxUIDropDownMenu::shownCount() const {
  const int32_t n = count();
  const double H = rowHeight();
  // Written as a negation so that a NaN height is caught along with zero and negative ones.
  if (n == 0 || !(H > 0)) return n;
  const double room = dropsUp() ? roomAbove() : roomBelow();
  if (H * n <= room) return n;
  const double rows = std::floor(room / H);
  // At least one row stays, even with less room than a row needs, so a non-empty list can still be
  // scrolled and used.
  if (!(rows >= 1)) return 1;
  // The comparison happens in double, before the cast, so the converted value is below `n`.
  return rows >= n ? n : static_cast<int32_t>(rows);
}

double FlxUIDropDownMenu::getPanelHeight() const { return shownCount() * rowHeight(); }

// Lays out the panel and the rows from the current entries, direction and scroll position.
// Whatever changes one of these has to call it afterwards.
void FlxUIDropDownMenu::updateButtonPositions() {
  if (!header || !header->background || !dropPanel) return;
  const int32_t n = count(), m = shownCount();
  const double H = rowHeight();
  // Entries or room may have changed since the last layout. With 10 entries and 4 shown rows the
  // index stays within 0 to 6.
  _scrollIndex = std::clamp(_scrollIndex, 0, std::max(0, n - m));
  dropPanel->resize(headerWidth(), H * m);
  const double top = header->background->get_y();
  // Dropping up puts the panel's top `m` rows above the header, so its bottom edge meets the
  // header's top.
  dropPanel->set_y(dropsUp() ? top - H * m : top + H);
  for (int32_t k = 0; k < n; ++k) {
    FlxUIButton* b = list[static_cast<size_t>(k)].get();
    if (!b) continue;
    // With a scroll index of 2, entry 5 lands in row 3. Parking the entries outside the window
    // keeps every button within the panel's box.
    int32_t row = k - _scrollIndex;
    if (row < 0 || row >= m) row = 0;  // parked under the first shown row
    b->set_y(dropPanel->get_y() + row * H);
  }
  const bool cut = m < n;
  // Also runs on the first layout after the list stops being cut, to bring back rows the old
  // window had hidden. Otherwise visibility is left alone.
  if (cut || _cut) applyWindow();
  _cut = cut;
}

// Entries outside the window are made inactive as well as invisible, because they are parked on
// the first shown row and must not react to the mouse there.
void FlxUIDropDownMenu::applyWindow() {
  const int32_t m = shownCount();
  for (int32_t k = 0; k < count(); ++k) {
    FlxUIButton* b = list[static_cast<size_t>(k)].get();
    if (!b) continue;
    const bool show = _open && k >= _scrollIndex && k < _scrollIndex + m;
    b->set_visible(show);
    b->set_active(show);
  }
}

// Out-of-range targets are clamped: with 10 entries and 4 shown rows, 9 becomes 6. An unchanged
// index skips the layout.
void FlxUIDropDownMenu::scrollTo(int32_t first) {
  const int32_t limit = std::max(0, count() - shownCount());
  first = std::clamp(first, 0, limit);
  if (first == _scrollIndex) return;
  _scrollIndex = first;
  updateButtonPositions();
}

FlxUIDropDownMenuDropDirection FlxUIDropDownMenu::set_dropDirection(FlxUIDropDownMenuDropDirection direction) {
  // Stored before the layout, which reads it through dropsUp.
  dropDirection_ = direction;
  updateButtonPositions();
  return direction;
}

void FlxUIDropDownMenu::showList(bool show) {
  // Keeps the menu alive until the end of the call. An object nobody counts yet gets no reference,
  // as this one would be its sole owner.
  Ref<FlxUIDropDownMenu> keep(refCount() > 0 ? this : nullptr);
  setShown(show);
  // The focus is settled right below, so a hand-back still waiting in update is dropped; it would
  // take the focus from a list just reopened.
  _focusUntilRelease = false;
  FlxUI::forceFocus(show, this);
}

// Changes what is shown but not the focus, which lets update close the list now and return the
// focus later.
void FlxUIDropDownMenu::setShown(bool show) {
  _open = show;
  if (show) {
    // The selected item comes into view.
    const int32_t m = shownCount();
    // Scrolls just far enough: with 4 shown rows starting at 0, a selected entry 6 moves the start
    // to 3, showing 3 to 6. Without a selection the old position stays.
    for (int32_t k = 0; k < count(); ++k) {
      const FlxUIButton* b = list[static_cast<size_t>(k)].get();
      if (!b || !_selectedId || b->name != _selectedId) continue;
      if (k < _scrollIndex) _scrollIndex = k;
      else if (k >= _scrollIndex + m) _scrollIndex = k - m + 1;
      break;
    }
    updateButtonPositions();
  }
  // Needed even after the layout above, which applies the window only for a cut list, and needed
  // when closing.
  applyWindow();
  if (dropPanel) dropPanel->set_visible(show && !list.empty());
}

void FlxUIDropDownMenu::onDropdown() { showList(!_open); }

void FlxUIDropDownMenu::onClickItem(int32_t index) {
  // Held across the callback and the event, either of which may drop the last outside reference.
  Ref<FlxUIDropDownMenu> keep(refCount() > 0 ? this : nullptr);
  FlxUIButton* item = getBtnByIndex(index);
  if (!item) return;
  // Copied because the callback may replace the entries; `item` is not used once it has run. An
  // entry without a name reports an empty id.
  const std::string id = item->name.value_or("");
  selectSomething(id, dropdown::labelOf(*item));
  // Closing comes before the callback, which therefore sees the new selection and a closed list.
  showList(false);
  // From a copy: the callback may destroy this drop-down, which drops it.
  if (Callback cb = callback) cb(id);
  if (!group) return;  // destroyed by the callback
  if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, Dynamic(Ref<Object>(this)), Dynamic(id), params_);
}

FlxUIButton* FlxUIDropDownMenu::getBtnById(const std::string& id) const { return dropdown::byId(list, id); }

FlxUIButton* FlxUIDropDownMenu::getBtnByIndex(int32_t index) const { return dropdown::byIndex(list, index); }

void FlxUIDropDownMenu::changeLabelById(const std::string& id, const std::string& label) {
  dropdown::relabel(getBtnById(id), label);
}

void FlxUIDropDownMenu::changeLabelByIndex(int32_t index, const std::string& label) {
  dropdown::relabel(getBtnByIndex(index), label);
}

bool FlxUIDropDownMenu::set_skipButtonUpdate(bool value) {
  skipButtonUpdate_ = value;
  // Only the header's button follows the flag; the entry buttons are not touched.
  if (header && header->button) header->button->set_skipButtonUpdate(value);
  return value;
}

bool FlxUIDropDownMenu::set_visible(bool value) {
  // A sprite group's setter passes visibility on to its members, which could reveal the panel and
  // rows of a closed list, so the helper gets them along with the base setter.
  dropdown::setVisibleKeepingList(dropPanel.get(), list, [this, value] { FlxUIGroup::set_visible(value); });
  return value;
}

void FlxUIDropDownMenu::update(double elapsed) {
  Ref<FlxUIDropDownMenu> keep(refCount() > 0 ? this : nullptr);
  // Child updates can run click handlers that destroy this menu; the null `group` tested below
  // tells so.
  FlxUIGroup::update(elapsed);
  FlxMouse* mouse = FlxG::get_mouse().get();
  if (!group || !mouse) return;
  // Second half of closing by an outside press: once the button is up the focus goes back, and the
  // rest of this update is skipped.
  if (_focusUntilRelease && !mouse->get_pressed()) {
    _focusUntilRelease = false;
    FlxUI::forceFocus(false, this);
    return;
  }
  if (!_open) return;
  // The wheel value is subtracted: at index 3, a value of 1 scrolls to 2. It counts only over the
  // panel and when some rows are cut off.
  if (mouse->wheel != 0 && shownCount() < count() && dropPanel && mouse->overlaps(dropPanel.get()))
    scrollTo(_scrollIndex - mouse->wheel);
  if (mouse->get_justPressed() && !mouse->overlaps(this)) {
    // Closed at once; the other widgets get the mouse back once this press
    // is over, so that it clicks nothing under it.
    setShown(false);
    _focusUntilRelease = true;
  }
}

void FlxUIDropDownMenu::destroy() {
  // Nothing may stay suppressed by a list that no longer exists.
  if (_open || _focusUntilRelease) {
    // Flags are cleared first, so a repeated destroy does not release the focus again.
    _open = _focusUntilRelease = false;
    FlxUI::forceFocus(false, this);
  }
  FlxUIGroup::destroy();
  if (dropPanel) dropPanel->destroy();
  dropPanel = nullptr;
  for (const Ref<FlxUIButton>& b : list)
    if (b) b->destroy();
  list.clear();
  // Also lets go of anything the callback captured.
  callback = nullptr;
}

// With `useIndexAsId`, "Low" and "High" get the ids "0" and "1"; otherwise each text is its own
// id, and equal texts share one.
FlxUIDropDownMenu::Data FlxUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& texts,
                                                              bool useIndexAsId) {
  Data out;
  out.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    out.push_back(make<StrNameLabel>(useIndexAsId ? std::to_string(i) : texts[i], texts[i]));
  return out;
}

// ---- reflection

BT_REFLECT_ENUM(FlxUIDropDownMenuDropDirection, "engine.addons.ui.FlxUIDropDownMenuDropDirection") {
  // Names carry no values here, so their order has to match the enumerators.
  e.values({"Automatic", "Down", "Up"});
}

BT_REFLECT(FlxUIDropDownHeader, "engine.addons.ui.FlxUIDropDownHeader") {
  c.scriptable();
  c.ctor<int32_t, Ref<FlxSprite>, Ref<FlxUIText>, Ref<FlxUISpriteButton>>(defaults(120, nullptr, nullptr, nullptr));
  c.field("background", &FlxUIDropDownHeader::background);
  c.field("text", &FlxUIDropDownHeader::text);
  c.field("button", &FlxUIDropDownHeader::button);
}

namespace {
// Wraps a script function, which the closure keeps by value. Anything else gives an empty
// callback, which onClickItem skips.
FlxUIDropDownMenu::Callback callbackOf(const Dynamic& fn) {
  if (!fn.isFunction()) return nullptr;
  return [fn](const std::string& id) {
    const Dynamic arg[] = {Dynamic(id)};
    fn.call(arg);
  };
}
}  // namespace

BT_REFLECT(FlxUIDropDownMenu, "engine.addons.ui.FlxUIDropDownMenu") {
  c.scriptable();
  c.factory([](Args a) -> Ref<Object> {
    using D = FlxUIDropDownMenu;
    // A wrong type is rejected here because callbackOf would silently turn it into no callback;
    // null is accepted as none.
    if (a.size() > 3 && !a[3].isNull() && !a[3].isFunction())
      throw ArgumentError("FlxUIDropDownMenu: the callback must be a function");
    return make<D>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, std::optional<D::Data>()),
                   callbackOf(a.size() > 3 ? a[3] : Dynamic()), argOr(a, 4, Ref<FlxUIDropDownHeader>()),
                   argOr(a, 5, Ref<FlxUI9SliceSprite>()), argOr(a, 6, std::optional<D::Buttons>()));
  });
  c.staticProperty("CLICK_EVENT", []() -> std::string { return FlxUIDropDownMenu::CLICK_EVENT; });
  c.property(
      "selectedId", [](FlxUIDropDownMenu& d) { return d.get_selectedId(); },
      [](FlxUIDropDownMenu& d, std::optional<std::string> v) { return d.set_selectedId(v); });
  c.property(
      "selectedLabel", [](FlxUIDropDownMenu& d) { return d.get_selectedLabel(); },
      [](FlxUIDropDownMenu& d, std::optional<std::string> v) { return d.set_selectedLabel(v); });
  // Writes the stored value directly, unlike `selectedId` above, so the header text does not
  // follow.
  c.field("_selectedId", &FlxUIDropDownMenu::_selectedId);
  c.field("_selectedLabel", &FlxUIDropDownMenu::_selectedLabel);
  c.field("header", &FlxUIDropDownMenu::header);
  c.field("list", &FlxUIDropDownMenu::list);
  c.field("dropPanel", &FlxUIDropDownMenu::dropPanel);
  c.property("dropDirection", &FlxUIDropDownMenu::get_dropDirection, &FlxUIDropDownMenu::set_dropDirection, &FlxUIDropDownMenu::dropDirection_);
  // Reading gives true or null, not the function, since only the wrapped C++ callable is stored.
  c.property(
      "callback", [](FlxUIDropDownMenu& d) { return Dynamic(d.callback ? Dynamic(true) : Dynamic()); },
      [](FlxUIDropDownMenu& d, Dynamic fn) {
        if (!fn.isNull() && !fn.isFunction()) throw ArgumentError("FlxUIDropDownMenu: the callback must be a function");
        d.callback = callbackOf(fn);
        return fn;
      });
  c.method("setData", &FlxUIDropDownMenu::setData);
  c.method("selectSomething", &FlxUIDropDownMenu::selectSomething);
  c.method("makeListButton", &FlxUIDropDownMenu::makeListButton);
  c.method("showList", &FlxUIDropDownMenu::showList);
  c.method("onDropdown", &FlxUIDropDownMenu::onDropdown);
  c.method("onClickItem", &FlxUIDropDownMenu::onClickItem);
  c.method("updateButtonPositions", &FlxUIDropDownMenu::updateButtonPositions);
  c.method("dropsUp", &FlxUIDropDownMenu::dropsUp);
  c.method("exceedsHeight", &FlxUIDropDownMenu::exceedsHeight);
  c.method("getPanelHeight", &FlxUIDropDownMenu::getPanelHeight);
  c.method("getBtnById", &FlxUIDropDownMenu::getBtnById);
  c.method("getBtnByIndex", &FlxUIDropDownMenu::getBtnByIndex);
  c.method("changeLabelById", &FlxUIDropDownMenu::changeLabelById);
  c.method("changeLabelByIndex", &FlxUIDropDownMenu::changeLabelByIndex);
  c.method("scrollTo", &FlxUIDropDownMenu::scrollTo);
  // Read-only for scripts; scrollTo is the way to change it, as it clamps and lays out.
  c.property("scrollIndex", &FlxUIDropDownMenu::get_scrollIndex);
  c.staticMethod("makeStrIdLabelArray", &FlxUIDropDownMenu::makeStrIdLabelArray, defaults(false));
  c.implements<IFlxUIClickable>();
  c.implements<IHasParams>();
}

/*
 * Builds a column of check boxes from an id list and a label list matched by index, and keeps
 * their checked marks in step with one selected index. updateRadios takes new lists and
 * _refreshRadios makes, reuses and places the radios; _list_radios and _list_active grow together,
 * so one index serves both. A click runs from the radio's callback through _onCheckBoxEvent to
 * _onClick, which moves the selection before it tells anyone. Selecting from code changes the
 * marks but calls neither the callback nor the event.
 */
#include "engine/addons/ui/FlxUIRadioGroup.h"

#include <algorithm>

#include "engine/addons/ui/CheckStyle.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIList.h"
#include "engine/addons/ui/FlxUITypedButton.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/text/FlxTextAlign.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

FlxUIRadioGroup::FlxUIRadioGroup(double x, double y, IdList ids, IdList labels, Callback cb, double ySpace,
                                 int32_t width, int32_t height, int32_t labelWidth,
                                 const std::optional<std::string>& moreString, Ref<FlxPoint> prevOffset,
                                 Ref<FlxPoint> nextOffset, Ref<FlxUITypedButton> prev, Ref<FlxUITypedButton> next)
    : FlxUIGroup(0, 0) {
  _y_space = ySpace;
  _width = width;
  _height = height;
  _label_width = labelWidth;
  if (!ids) ids = std::make_shared<Ids>();
  if (!labels) labels = std::make_shared<Ids>();
  callback = std::move(cb);
  // The list has to exist before updateRadios, because _refreshRadios returns at once without it.
  _list = make<FlxUIList>(0, 0, nullptr, 0, 0, moreString.value_or("<X> more..."), FlxUIList::STACK_VERTICAL, 0,
                          std::move(prevOffset), std::move(nextOffset), std::move(prev), std::move(next));
  add(_list);
  // The first radios are made while the art is still unset; loadGraphics then settles the art,
  // loads it into them and lays them out again.
  updateRadios(std::move(ids), std::move(labels));
  loadGraphics();
  set_x(x);
  set_y(y);
}

// Null stands both for an index outside the list and for an entry that is itself null; callers
// cannot tell the two apart.
std::optional<std::string> FlxUIRadioGroup::entry(const IdList& list, int32_t index) {
  if (!list || index < 0 || index >= static_cast<int32_t>(list->size())) return std::nullopt;
  return (*list)[static_cast<size_t>(index)];
}

void FlxUIRadioGroup::_refreshRadios() {
  if (!_list || !_ids) return;
  double xx = get_x(), yy = get_y();
  double maxX = 0, maxY = 0;
  // Holds back the list's own layout while radios are added and sizes change, so that it does not
  // run once per radio.
  _list->_skipRefresh = true;
  for (size_t i = 0; i < _ids->size(); ++i) {
    const std::optional<std::string>& id = (*_ids)[i];
    const std::optional<std::string> labelEntry = entry(_labels, static_cast<int32_t>(i));
    // A label that is null shows as empty text, but a missing one shows the id in brackets: ids
    // "a", "b" with the single label "A" give "A" and "<b>", and a null id gives "<null>".
    const std::string label =
        _labels && i < _labels->size() ? labelEntry.value_or("") : "<" + id.value_or("null") + ">";
    Ref<FlxUICheckBox> radio;
    if (i < _list_radios.size()) {
      radio = _list_radios[i];
      radio->set_visible(true);
      radio->set_text(label);
      // The first radio stays where it is and anchors the column, so a rebuild does not move a
      // group that has been placed elsewhere. The others are set to whole pixels, but yy keeps its
      // fraction: from 10.5 with a spacing of 25 they land on 35 and 60, and rounding errors do
      // not add up.
      if (i == 0) {
        xx = radio->get_x();
        yy = radio->get_y();
      } else {
        radio->set_x(static_cast<double>(toInt32(xx)));
        radio->set_y(static_cast<double>(toInt32(yy)));
      }
    } else {
      auto params = make<DynArray>(std::vector<Dynamic>{id ? Dynamic(*id) : Dynamic(), Dynamic(false)});
      radio = make<FlxUICheckBox>(0, 0, _box_asset, _dot_asset, label, _label_width, params);
      radio->broadcastToFlxUI = false;
      // The group holds the radio and the radio holds this callback, so strong references here
      // would form a cycle and neither would be freed.
      Weak<FlxUIRadioGroup> self(this);
      Weak<FlxUICheckBox> weakRadio(radio);
      radio->callback = [self, weakRadio] {
        FlxUIRadioGroup* g = self.get();
        FlxUICheckBox* r = weakRadio.get();
        if (g && r) g->_onCheckBoxEvent(r);
      };
      _list->add(radio);
      radio->set_x(static_cast<double>(toInt32(xx)));
      radio->set_y(static_cast<double>(toInt32(yy)));
      radio->set_text(label);
      // Later radios copy the button style, size and text offset of the first, so a change made to
      // that one carries over to radios added afterwards. The very first radio has nothing to copy
      // from, as it joins _list_radios further down.
      if (!_list_radios.empty()) {
        FlxUICheckBox& first = *_list_radios.front();
        if (radio->button && first.button) radio->button->copyStyle(first.button.get());
        // Without a style set by the caller, the default is taken from the first radio's label
        // when a second radio is made. A group with a single radio therefore has no active style
        // of its own.
        if (!activeStyle_) set_activeStyle(makeActiveStyle());
        if (radio->button && first.button) {
          radio->button->set_width(first.button->get_width());
          radio->button->set_height(first.button->get_height());
        }
        radio->set_textX(first.get_textX());
        radio->set_textY(first.get_textY());
      }
      _list_radios.push_back(radio);
      // A new radio starts out active, while a reused one keeps the flag it had.
      _list_active.push_back(true);
    }
    maxX = std::max(maxX, xx + radio->get_width());
    maxY = std::max(maxY, yy + radio->get_height());
    yy += _y_space;
  }
  // The list only grows here, while the group's own size follows the measured content in both
  // directions.
  if (!fixedSize) {
    const double W = maxX + 5, H = maxY + 5;
    if (_list->get_width() < W) _list->set_width(W);
    if (_list->get_height() < H) _list->set_height(H);
    set_width(W);
    set_height(H);
  }
  _list->_skipRefresh = false;
  if (fixedSize) _list->refreshList();
  updateActives();
}

// Hides all radios first and lets _refreshRadios show again those that have an id. A null id list
// counts as empty and so hides the whole column.
void FlxUIRadioGroup::updateRadios(IdList ids, IdList labels) {
  _ids = ids ? std::move(ids) : std::make_shared<Ids>();
  _labels = std::move(labels);
  for (const Ref<FlxUICheckBox>& r : _list_radios) r->set_visible(false);
  _refreshRadios();
  // A selection among the radios now hidden goes with them.
  const int32_t shown = shownRadios();
  // With five radios, the fourth selected (index 3) and two new ids, shown is 2: radios 2 to 4 are
  // unchecked and 3 >= 2 resets the selection to -1. A selection at index 1 would stay, by
  // position and not by id.
  for (int32_t i = shown; i < get_numRadios(); ++i) _list_radios[static_cast<size_t>(i)]->set_checked(false);
  if (_selected >= shown) _selected = -1;
}

int32_t FlxUIRadioGroup::shownRadios() const {
  const size_t ids = _ids ? _ids->size() : 0;
  // The smaller count is needed in both directions: hidden radios outnumber the ids after a
  // shrink, and the shared id list can be lengthened by its owner before any radio is made for the
  // new entries.
  return static_cast<int32_t>(std::min(ids, _list_radios.size()));
}

bool FlxUIRadioGroup::updateId(int32_t index, const std::optional<std::string>& id) {
  if (index < 0 || index >= get_numRadios()) return false;
  if (!_ids) _ids = std::make_shared<Ids>();
  // A list shorter than the index is filled up with null ids. The write goes into the shared list,
  // so whoever passed it in sees the change.
  if (_ids->size() <= static_cast<size_t>(index)) _ids->resize(static_cast<size_t>(index) + 1);
  (*_ids)[static_cast<size_t>(index)] = id;
  return true;
}

// Works on radios already made, and returns false for any other index. A null label is stored as
// null but drawn as empty text.
bool FlxUIRadioGroup::updateLabel(int32_t index, const std::optional<std::string>& label) {
  if (index < 0 || index >= get_numRadios()) return false;
  if (!_labels) _labels = std::make_shared<Ids>();
  if (_labels->size() <= static_cast<size_t>(index)) _labels->resize(static_cast<size_t>(index) + 1);
  (*_labels)[static_cast<size_t>(index)] = label;
  FlxUICheckBox& radio = *_list_radios[static_cast<size_t>(index)];
  if (radio.button) radio.button->set_width(_label_width);
  radio.set_text(label.value_or(""));
  return true;
}

std::optional<std::string> FlxUIRadioGroup::getId(int32_t index) const { return entry(_ids, index); }
std::optional<std::string> FlxUIRadioGroup::getLabel(int32_t index) const { return entry(_labels, index); }

bool FlxUIRadioGroup::getIsVisible(int32_t index) const {
  if (index < 0 || index >= get_numRadios()) return false;
  return _list_radios[static_cast<size_t>(index)]->get_visible();
}

void FlxUIRadioGroup::show(bool visible) {
  if (!_list || !_list->group) return;
  // The group and its slot count are read afresh on each turn, so a list that shrinks or goes away
  // during the loop ends it in time. Empty slots are passed over.
  for (int32_t i = 0; _list->group && i < _list->group->slotCount(); ++i)
    if (Ref<FlxBasic> m = _list->group->held(i)) m->set_visible(visible);
}

// Brings each radio in line with its flag in _list_active. When the matching style is null the
// radio's present look is left alone, so switching a radio off without an inactive style does not
// change how it is drawn.
void FlxUIRadioGroup::updateActives() {
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    FlxUICheckBox* radio = _list_radios[i].get();
    const bool active = i < _list_active.size() && _list_active[i];
    radio->set_active(active);
    if (active && activeStyle_) activeStyle_->applyToCheck(radio);
    if (!active && inactiveStyle_) inactiveStyle_->applyToCheck(radio);
  }
}

void FlxUIRadioGroup::setRadioActive(int32_t index, bool active) {
  if (index >= 0 && index < static_cast<int32_t>(_list_active.size())) _list_active[static_cast<size_t>(index)] = active;
  updateActives();
}

// Reads the look of the first radio's label. It gives null when there is no radio, no button or a
// label that is not a FlxText; _refreshRadios then tries again with the next radio it makes.
Ref<CheckStyle> FlxUIRadioGroup::makeActiveStyle() {
  if (_list_radios.empty() || !_list_radios.front()->button) return nullptr;
  auto* t = dynamic_cast<FlxText*>(_list_radios.front()->button->get_label().get());
  if (!t) return nullptr;
  return make<CheckStyle>(0xFFFFFFu, FontDef::copyFromFlxText(t),
                          FlxTextAlign::fromOpenFL(t->_defaultFormat ? t->_defaultFormat->align : std::nullopt),
                          t->get_color(), make<BorderDef>(t->get_borderStyle(), t->get_borderColor(), t->get_borderSize(), t->get_borderQuality()));
}

void FlxUIRadioGroup::loadGraphics(const FlxUICheckBox::Art& box, const FlxUICheckBox::Art& dot) {
  // A sprite takes precedence over an asset. The result never holds a sprite, so the one stored
  // art can be loaded into any number of radios.
  auto settle = [](const FlxUICheckBox::Art& art, const std::string& fallback) -> FlxUICheckBox::Art {
    if (art.sprite) {
      if (art.sprite->get_graphic()) return FlxGraphicSource(art.sprite->get_graphic()->key);
      return FlxGraphicSource(fallback);
    }
    if (art.asset.empty()) return FlxGraphicSource(fallback);
    return art.asset;
  };
  _box_asset = settle(box, FlxUIAssets::IMG_RADIO);
  _dot_asset = settle(dot, FlxUIAssets::IMG_RADIO_DOT);
  for (const Ref<FlxUICheckBox>& r : _list_radios) {
    // The box is loaded as an animated sheet, the dot as a single picture.
    if (r->box) r->box->loadGraphic(_box_asset.asset, true);
    if (r->mark) r->mark->loadGraphic(_dot_asset.asset);
  }
  // New art can change the radios' sizes, so the column is measured and laid out again.
  _refreshRadios();
}

Ref<FlxPoint> FlxUIRadioGroup::setLineScroll(int32_t line, std::optional<double> height) {
  if (!_list) return FlxPoint::get(0, 0);
  _list->set_scrollIndex(line);
  // The height is counted in lines: 4 lines at a spacing of 25 give 4 * 25 + 1 = 101 pixels. It is
  // set before the hidden amounts are read, so that they belong to the new size, and it reaches
  // the list only with fixedSize.
  if (height && _list->get_stacking() == FlxUIList::STACK_VERTICAL) set_height(*height * _y_space + 1);
  return FlxPoint::get(_list->amountPrevious, _list->amountNext);
}

Ref<CheckStyle> FlxUIRadioGroup::set_activeStyle(Ref<CheckStyle> style) {
  activeStyle_ = std::move(style);
  updateActives();
  return activeStyle_;
}

Ref<CheckStyle> FlxUIRadioGroup::set_inactiveStyle(Ref<CheckStyle> style) {
  inactiveStyle_ = std::move(style);
  updateActives();
  return inactiveStyle_;
}

bool FlxUIRadioGroup::set_skipButtonUpdate(bool value) {
  skipButtonUpdate_ = value;
  for (const Ref<FlxUICheckBox>& r : _list_radios) r->set_skipButtonUpdate(value);
  return value;
}

// Leaves _list_active untouched, so a later updateActives puts the single radios' own flags back.
// What makes _onClick refuse a click is _clickable.
bool FlxUIRadioGroup::set_clickable(bool value) {
  _clickable = value;
  for (const Ref<FlxUICheckBox>& r : _list_radios) r->set_active(value);
  return value;
}

int32_t FlxUIRadioGroup::set_selectedIndex(int32_t index) {
  // An index without a shown radio clears the selection: with three shown, 3 and -5 both become
  // -1, and the loop then unchecks all radios.
  _selected = index < 0 || index >= shownRadios() ? -1 : index;
  for (size_t i = 0; i < _list_radios.size(); ++i) _list_radios[i]->set_checked(static_cast<int32_t>(i) == _selected);
  return _selected;
}

void FlxUIRadioGroup::selectBy(const Ids* list, const std::optional<std::string>& value) {
  _selected = -1;
  const size_t shown = static_cast<size_t>(shownRadios());
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    _list_radios[i]->set_checked(false);
    if (i >= shown) continue;
    // A radio without an entry in the list compares as null, so looking for null matches a shown
    // radio whose id or label is null or missing.
    const std::optional<std::string> e = list && i < list->size() ? (*list)[i] : std::nullopt;
    if (e == value) {
      _selected = static_cast<int32_t>(i);
      _list_radios[i]->set_checked(true);
    }
  }
}

std::optional<std::string> FlxUIRadioGroup::get_selectedId() const { return entry(_ids, _selected); }

std::optional<std::string> FlxUIRadioGroup::set_selectedId(const std::optional<std::string>& id) {
  selectBy(_ids.get(), id);
  // Read back instead of returning the argument: an id that no shown radio has clears the
  // selection and gives null.
  return get_selectedId();
}

std::optional<std::string> FlxUIRadioGroup::get_selectedLabel() const { return entry(_labels, _selected); }

std::optional<std::string> FlxUIRadioGroup::set_selectedLabel(const std::optional<std::string>& label) {
  selectBy(_labels.get(), label);
  return get_selectedLabel();
}

// Returns false only when the group is not clickable, which tells _onCheckBoxEvent to undo the
// radio's own toggle.
bool FlxUIRadioGroup::_onClick(FlxUICheckBox* radio, bool doCallback) {
  if (!_clickable) return false;
  Ref<FlxUIRadioGroup> keep(this);  // the callback may let go of the last other holder
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    FlxUICheckBox* r = _list_radios[i].get();
    // The clicked radio is checked again explicitly. A click on the one already selected has just
    // toggled it off, and without this step the group would show no selection.
    r->set_checked(false);
    if (r == radio) {
      _selected = static_cast<int32_t>(i);
      r->set_checked(true);
    }
  }
  if (!doCallback) return true;
  if (callback) callback(get_selectedId());
  // Tested after the callback, which may have torn the group down. The id is read again too, so
  // the event carries the selection as the callback left it.
  if (broadcastToFlxUI && group) {
    const std::optional<std::string> id = get_selectedId();
    FlxUI::event(CLICK_EVENT, Dynamic(keep), id ? Dynamic(*id) : Dynamic(), params_);
  }
  return true;
}

double FlxUIRadioGroup::set_width(double value) {
  FlxUIGroup::set_width(value);
  // Without fixedSize the list keeps its own size, which _refreshRadios manages. After destroy
  // there is no list to pass the width to.
  if (fixedSize && _list) _list->set_width(value);
  return value;
}

double FlxUIRadioGroup::set_height(double value) {
  FlxUIGroup::set_height(value);
  if (fixedSize && _list) _list->set_height(value);
  return value;
}

void FlxUIRadioGroup::destroy() {
  Ref<FlxUIRadioGroup> keep(this);
  for (const Ref<FlxUICheckBox>& r : _list_radios)
    if (r) r->destroy();
  _list_radios.clear();
  _list_active.clear();
  // With the list gone, a late _refreshRadios or show returns at once and setLineScroll answers 0,
  // 0.
  _list = nullptr;
  _ids = nullptr;
  _labels = nullptr;
  callback = nullptr;
  FlxUIGroup::destroy();
}

namespace {
// Converts a script array into a new list, so later updateId and updateLabel calls do not write
// into the script's array. Null entries stay null and other values become text; anything but an
// array gives a null list.
FlxUIRadioGroup::IdList idList(const Dynamic& v) {
  if (!v.isArray()) return nullptr;
  auto list = std::make_shared<FlxUIRadioGroup::Ids>();
  for (const Dynamic& d : v.arrayBox()->items)
    list->push_back(d.isNull() ? std::nullopt : std::optional<std::string>(d.isString() ? d.asString() : d.toString()));
  return list;
}
}  // namespace

BT_REFLECT(FlxUIRadioGroup, "engine.addons.ui.FlxUIRadioGroup") {
  c.scriptable();
  c.factory([](Args a) {
    FlxUIRadioGroup::Callback cb;
    if (a.size() > 4 && a[4].isFunction()) {
      // The captured copy keeps the script function alive for as long as the callback exists.
      Dynamic fn = a[4];
      cb = [fn](const std::optional<std::string>& id) {
        const Dynamic arg[] = {id ? Dynamic(*id) : Dynamic()};
        fn.call(arg);
      };
    }
    // Left-out arguments get the same defaults as in the C++ constructor; a missing "more" text is
    // passed as null, which the constructor replaces.
    return make<FlxUIRadioGroup>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), idList(a.size() > 2 ? a[2] : Dynamic()),
                                 idList(a.size() > 3 ? a[3] : Dynamic()), std::move(cb), argOr(a, 5, 25.0),
                                 argOr(a, 6, 100), argOr(a, 7, 20), argOr(a, 8, 100),
                                 argOr(a, 9, std::optional<std::string>()), argOr(a, 10, Ref<FlxPoint>()),
                                 argOr(a, 11, Ref<FlxPoint>()), argOr(a, 12, Ref<FlxUITypedButton>()),
                                 argOr(a, 13, Ref<FlxUITypedButton>()));
  });
  c.staticProperty("CLICK_EVENT", []() -> std::string { return FlxUIRadioGroup::CLICK_EVENT; });
  // The last argument gives by-name access to the field itself; a write that takes that way skips
  // the setter, so the radios change their look only at the next updateActives.
  c.property("activeStyle", &FlxUIRadioGroup::get_activeStyle, &FlxUIRadioGroup::set_activeStyle, &FlxUIRadioGroup::activeStyle_);
  c.property("inactiveStyle", &FlxUIRadioGroup::get_inactiveStyle, &FlxUIRadioGroup::set_inactiveStyle, &FlxUIRadioGroup::inactiveStyle_);
  c.field("fixedSize", &FlxUIRadioGroup::fixedSize);
  c.property("clickable", &FlxUIRadioGroup::get_clickable, &FlxUIRadioGroup::set_clickable);
  c.property("selectedIndex", &FlxUIRadioGroup::get_selectedIndex, &FlxUIRadioGroup::set_selectedIndex);
  c.property("selectedId", &FlxUIRadioGroup::get_selectedId, &FlxUIRadioGroup::set_selectedId);
  c.property("selectedLabel", &FlxUIRadioGroup::get_selectedLabel, &FlxUIRadioGroup::set_selectedLabel);
  c.property("numRadios", &FlxUIRadioGroup::get_numRadios);
  c.method("getId", &FlxUIRadioGroup::getId);
  c.method("getLabel", &FlxUIRadioGroup::getLabel);
  c.method("getIsVisible", &FlxUIRadioGroup::getIsVisible);
  c.method("updateId", &FlxUIRadioGroup::updateId);
  c.method("updateLabel", &FlxUIRadioGroup::updateLabel);
  c.method("show", &FlxUIRadioGroup::show);
  c.method("setRadioActive", &FlxUIRadioGroup::setRadioActive);
  c.method("updateActives", &FlxUIRadioGroup::updateActives);
  c.method("makeActiveStyle", &FlxUIRadioGroup::makeActiveStyle);
  // Wrapped because script arrays must first be converted to id lists. Called without arguments it
  // hides all radios.
  c.method("updateRadios", [](FlxUIRadioGroup& g, Args a) -> Dynamic {
    g.updateRadios(idList(a.size() > 0 ? a[0] : Dynamic()), idList(a.size() > 1 ? a[1] : Dynamic()));
    return Dynamic();
  });
  c.method("setLineScroll", &FlxUIRadioGroup::setLineScroll);
  c.implements<IFlxUIClickable>();
  c.implements<IHasParams>();
}

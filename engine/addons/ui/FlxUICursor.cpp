/*
 * Moves a pointer sprite between registered widgets by keyboard or gamepad and plays mouse events
 * on the widget it points at. `_lists` holds the widget lists, `listIndex_` picks one, `_widgets`
 * is a shortcut to that one and `location_` counts within it; a negative location means nothing is
 * selected. In each `update`, `_checkKeys` turns bindings into steps, which `_doInput` carries
 * out, and into presses and releases, which `pressEdge` sends to the stage and then to `callback`.
 * Selection changes end in `_updateCursor`, which places the sprite. While a click key is held the
 * mouse is pinned on the widget, and it is let go one update after the release.
 */
#include "engine/addons/ui/FlxUICursor.h"

// Row searches (`_findNextY`, `_wrapY`) work on one list: widgets, or the
// records of the list of lists, both read by their truncated x and y. The
// next row is the nearest one in the step's direction (never the same
// row), nearest in x within it; wrapping lands on the farthest row the
// other way. Ties keep the earlier entry.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/addons/ui/Anchor.h"
#include "engine/addons/ui/FlxMultiGamepad.h"
#include "engine/addons/ui/FlxMultiGamepadAnalogStick.h"
#include "engine/addons/ui/FlxMultiKey.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUICheckBox.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUIMouse.h"
#include "engine/addons/ui/interfaces/ICursorPointable.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/input/keyboard/FlxKey.h"
#include "engine/input/keyboard/FlxKeyboard.h"
#include "engine/system/scaleModes/BaseScaleMode.h"
#include "platform/Lib.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"

namespace {

using Key = FlxKey;
using Pad = FlxGamepadInputID;
using Codes = FlxBaseMultiInput::Codes;

// The widget an entry holds, or null when it is empty, gone or destroyed.
FlxSprite* usable(const Weak<FlxSprite>& entry) {
  FlxSprite* w = entry.get();
  // Sprites lose their `scrollFactor` when destroyed, so a null one marks a widget that is still
  // referenced somewhere but no longer of use.
  return w && w->scrollFactor ? w : nullptr;
}

FlxSprite* entryAt(const CursorWidgets* list, int32_t i) {
  // Out-of-range indices are normal input here: `location_` is -1 when nothing is selected.
  if (!list || i < 0 || i >= static_cast<int32_t>(list->items.size())) return nullptr;
  return usable(list->items[static_cast<size_t>(i)]);
}

// Signed on purpose: callers compute `count - 1`, which has to give -1 for an empty list.
int32_t countOf(const CursorWidgets* list) { return list ? static_cast<int32_t>(list->items.size()) : 0; }

int32_t visibleOrder(const FlxSprite* a, const FlxSprite* b) {
  // A null entry counts as hidden, so gone and destroyed widgets sort behind the visible ones.
  const bool va = a && a->get_visible(), vb = b && b->get_visible();
  if (va && !vb) return -1;
  if (vb && !va) return 1;
  return 0;
}

// The truncated position of an entry of either kind of list; false for an
// empty entry.
bool positionOf(const CursorWidgets* widgets, const std::vector<Ref<CursorWidgetList>>* lists, int32_t i,
                int32_t& x, int32_t& y) {
  // A given `lists` wins over `widgets`. List records already hold whole numbers, while widget
  // positions are cut here, so widgets at y 10.2 and 10.9 share row 10.
  if (lists) {
    if (i < 0 || i >= static_cast<int32_t>(lists->size()) || !(*lists)[static_cast<size_t>(i)]) return false;
    x = (*lists)[static_cast<size_t>(i)]->x;
    y = (*lists)[static_cast<size_t>(i)]->y;
    return true;
  }
  const FlxSprite* w = entryAt(widgets, i);
  if (!w) return false;
  x = static_cast<int32_t>(w->get_x());
  y = static_cast<int32_t>(w->get_y());
  return true;
}

int32_t lengthOf(const CursorWidgets* widgets, const std::vector<Ref<CursorWidgetList>>* lists) {
  return lists ? static_cast<int32_t>(lists->size()) : countOf(widgets);
}

bool anyOf(const FlxUICursor::Inputs& list, bool (FlxBaseMultiInput::*test)() const) {
  // The test is a member pointer so that the held and the just-pressed queries share one loop;
  // null bindings are skipped.
  for (const Ref<FlxBaseMultiInput>& input : list)
    if (input && (input.get()->*test)()) return true;
  return false;
}

bool keyHeld(int32_t code) { return FlxG::keys && FlxG::keys->checkStatus(code, FlxInputState::PRESSED); }

// Falls back to 1 without a scale mode, so the divisions by it leave a coordinate unchanged.
double scaleX() { return FlxG::get_scaleMode() && FlxG::get_scaleMode()->scale ? FlxG::get_scaleMode()->scale->get_x() : 1; }
double scaleY() { return FlxG::get_scaleMode() && FlxG::get_scaleMode()->scale ? FlxG::get_scaleMode()->scale->get_y() : 1; }

}  // namespace

// ---- construction and bindings

FlxUICursor::FlxUICursor(Callback cb, int32_t method, int32_t defaultKeys, const FlxGraphicSource& asset)
    : FlxUISprite(0, 0) {
  FlxGraphicSource graphic = asset;
  if (graphic.empty())
    graphic = FlxGraphicSource(FlxG::height < 400 ? FlxUIAssets::IMG_FINGER_SMALL : FlxUIAssets::IMG_FINGER_BIG);
  loadGraphic(graphic);
  inputMethod = method;
  // Starts with one empty list, so `addWidget` has somewhere to write at once; `addWidgetList`
  // later reuses this blank record instead of adding a second one.
  _lists.push_back(make<CursorWidgetList>());
  _widgets = _lists[0]->widgets;
  // The finger's right edge meets the widget's left side, 2 pixels further out, with both centred
  // in height.
  anchor = make<Anchor>(-2, 0, Anchor::LEFT, Anchor::CENTER, Anchor::RIGHT, Anchor::CENTER);
  setDefaultKeys(defaultKeys);
  callback = std::move(cb);
  if (scrollFactor) scrollFactor->set(0, 0);
  // Pinning needs the `updateGlobalScreenPosition` switch of `FlxUIMouse`, so a plain mouse is
  // replaced for the whole game, keeping its cursor container. If the right kind is already in
  // place, it is shared; without a mouse `_newMouse` stays null.
  if (FlxG::get_mouse() && !dynamic_cast<FlxUIMouse*>(FlxG::get_mouse().get())) {
    _newMouse = make<FlxUIMouse>(FlxG::get_mouse()->cursorContainer);
    FlxG::set_mouse(_newMouse);
  } else {
    _newMouse = Ref<FlxUIMouse>(dynamic_cast<FlxUIMouse*>(FlxG::get_mouse().get()));
  }
}

FlxUICursor::~FlxUICursor() = default;

void FlxUICursor::_addToKeys(Inputs& list, const Ref<FlxBaseMultiInput>& input) {
  for (const Ref<FlxBaseMultiInput>& held : list)
    if (held && held->equals(input.get())) return;
  list.push_back(input);
}

void FlxUICursor::_clearKeys() {
  // Bindings put into these lists from outside are destroyed along with the default ones.
  for (Inputs* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
    for (const Ref<FlxBaseMultiInput>& input : *list)
      if (input) input->destroy();
    list->clear();
  }
}

// `code` is a bit mask of the KEYS_ and GAMEPAD_ constants, and schemes add up. The previous
// bindings are thrown away first, and the mask is remembered so that `set_gamepad` can build the
// same set for another pad.
void FlxUICursor::setDefaultKeys(int32_t code) {
  _defaultCode = code;
  _clearKeys();
  auto key = [](int32_t k, Codes combos = std::nullopt, Codes forbiddens = std::nullopt) {
    return Ref<FlxBaseMultiInput>(make<FlxMultiKey>(k, std::move(combos), std::move(forbiddens)));
  };
  if (code & KEYS_TAB) {
    // Shift+Tab steps back. The forward binding forbids Shift, for otherwise one Shift+Tab would
    // match both directions and the steps would cancel out.
    _addToKeys(keysLeft, key(Key::TAB, std::vector<int32_t>{Key::SHIFT}));
    _addToKeys(keysRight, key(Key::TAB, std::nullopt, std::vector<int32_t>{Key::SHIFT}));
    _addToKeys(keysClick, key(Key::ENTER));
  }
  struct KeyRow {
    int32_t bit, left, right, up, down;
  };
  for (const KeyRow& r : {KeyRow{KEYS_ARROWS, Key::LEFT, Key::RIGHT, Key::UP, Key::DOWN},
                          KeyRow{KEYS_WASD, Key::A, Key::D, Key::W, Key::S},
                          KeyRow{KEYS_NUMPAD, Key::NUMPADFOUR, Key::NUMPADSIX, Key::NUMPADEIGHT, Key::NUMPADTWO}}) {
    if (!(code & r.bit)) continue;
    _addToKeys(keysLeft, key(r.left));
    _addToKeys(keysRight, key(r.right));
    _addToKeys(keysUp, key(r.up));
    _addToKeys(keysDown, key(r.down));
    _addToKeys(keysClick, key(Key::ENTER));
  }
  // The pad may still be null here. The bindings are made all the same, and `update` has them
  // rebuilt through `set_gamepad` once a pad turns up.
  if (!_gamepad) _gamepad = getGamepad(true);
  auto button = [this](int32_t id) { return Ref<FlxBaseMultiInput>(make<FlxMultiGamepad>(_gamepad, id)); };
  if (code & GAMEPAD_DPAD) {
    _addToKeys(keysLeft, button(Pad::DPAD_LEFT));
    _addToKeys(keysRight, button(Pad::DPAD_RIGHT));
    _addToKeys(keysUp, button(Pad::DPAD_UP));
    _addToKeys(keysDown, button(Pad::DPAD_DOWN));
    _addToKeys(keysClick, button(Pad::A));
  }
  if (code & GAMEPAD_SHOULDER_BUTTONS) {
    _addToKeys(keysLeft, button(Pad::LEFT_SHOULDER));
    _addToKeys(keysRight, button(Pad::RIGHT_SHOULDER));
    _addToKeys(keysClick, button(Pad::A));
  }
  for (auto [bit, stickId] : {std::pair{GAMEPAD_LEFT_STICK, Pad::LEFT_ANALOG_STICK},
                              std::pair{GAMEPAD_RIGHT_STICK, Pad::RIGHT_ANALOG_STICK}}) {
    if (!(code & bit)) continue;
    // `stickId` is captured by an initialiser because C++ before C++20 does not let a lambda
    // capture a structured binding by name.
    auto stick = [&, stickId = stickId](XY axis, bool positive) {
      return Ref<FlxBaseMultiInput>(make<FlxMultiGamepadAnalogStick>(
          _gamepad, FlxMultiGamepadAnalogStick::StickInput{stickId, axis, positive}));
    };
    // The negative direction of an axis means left or up, matching the -1 steps in `_checkKeys`.
    _addToKeys(keysLeft, stick(XY::X, false));
    _addToKeys(keysRight, stick(XY::X, true));
    _addToKeys(keysUp, stick(XY::Y, false));
    _addToKeys(keysDown, stick(XY::Y, true));
    _addToKeys(keysClick, button(Pad::A));
  }
}

Ref<FlxGamepad> FlxUICursor::getGamepad(bool fallback) const {
  FlxGamepadManager* pads = FlxG::gamepads.get();
  if (!pads) return nullptr;
  Ref<FlxGamepad> found;
  using Kind = GamepadAutoConnectPreference::Kind;
  // The preference is asked first; a negative id or `Never` finds nothing at this stage. Only with
  // `fallback` are the ids from 0 upward tried afterwards, and the first pad found is taken.
  switch (gamepadAutoConnect.kind) {
    case Kind::FirstActive: found = Ref<FlxGamepad>(pads->getFirstActiveGamepad()); break;
    case Kind::LastActive: found = pads->lastActive; break;
    case Kind::GamepadID:
      if (gamepadAutoConnect.id >= 0) found = Ref<FlxGamepad>(pads->getByID(gamepadAutoConnect.id));
      break;
    case Kind::Never: break;
  }
  if (!found && fallback) {
    const int32_t n = pads->get_numActiveGamepads();
    for (int32_t i = 0; i < n && !found; ++i) found = Ref<FlxGamepad>(pads->getByID(i));
  }
  return found;
}

Ref<FlxGamepad> FlxUICursor::get_gamepad() const { return _gamepad; }

Ref<FlxGamepad> FlxUICursor::set_gamepad(Ref<FlxGamepad> gamepad) {
  // Stored before the rebuild, because `setDefaultKeys` looks for a pad of its own when none is
  // held. The rebuild drops bindings added by hand.
  _gamepad = gamepad;
  setDefaultKeys(_defaultCode);
  for (Inputs* list : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
    for (const Ref<FlxBaseMultiInput>& input : *list)
      if (auto* g = dynamic_cast<FlxMultiGamepad*>(input.get())) g->gamepad = gamepad;
  return gamepad;
}

// ---- registering widgets

void FlxUICursor::addWidget(FlxSprite* widget) {
  if (!widget || !_widgets) return;
  // Tested before the group case: a check box is both a group and pointable, and has to become one
  // entry instead of being split into its parts.
  if (dynamic_cast<ICursorPointable*>(widget)) {
    _widgets->items.emplace_back(widget);
  } else if (auto* group = dynamic_cast<FlxUIGroup*>(widget)) {
    // Members are collected first and held strongly, so the recursion works on a fixed set. Nested
    // groups unpack the same way, and a group's members that are not widgets are left out.
    std::vector<Ref<FlxSprite>> members;
    for (int32_t i = 0; group->group && i < group->group->slotCount(); ++i)
      if (auto* s = dynamic_cast<FlxSprite*>(group->group->slot(i))) members.emplace_back(s);
    for (const Ref<FlxSprite>& m : members)
      if (dynamic_cast<IFlxUIWidget*>(m.get())) addWidget(m.get());
  }
  sortList(_widgets.get(), &FlxUICursor::_sortXYVisible);
}

void FlxUICursor::addWidgetList(const std::vector<Ref<FlxSprite>>& widgets) {
  for (const Ref<CursorWidgetList>& record : _lists) {
    const auto& items = record->widgets->items;
    // A list with the same widgets in the same order as a stored one is not added again, so
    // repeated calls with it do no harm.
    if (items.size() == widgets.size() &&
        std::equal(items.begin(), items.end(), widgets.begin(),
                   [](const Weak<FlxSprite>& a, const Ref<FlxSprite>& b) { return a.get() == b.get(); }))
      return;
  }
  // Starting from infinities, the first widget sets all four edges. Widgets at (10, 20) sized 30 ×
  // 10 and at (50, 15) sized 20 × 20 give left 10, top 15, right 70 and bottom 35, thus a record
  // at (10, 15) sized 60 × 20.
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  for (const Ref<FlxSprite>& w : widgets) {
    if (!w) continue;
    left = std::min(left, w->get_x());
    top = std::min(top, w->get_y());
    right = std::max(right, w->get_x() + w->get_width());
    bottom = std::max(bottom, w->get_y() + w->get_height());
  }
  // An empty list has no box: it sits at the origin.
  if (left > right) left = top = right = bottom = 0;
  Ref<CursorWidgetList> record;
  // The blank record from construction is filled first; left in place it would be an empty stop at
  // the origin when stepping between lists.
  if (_lists.size() == 1 && _lists[0]->widgets->items.empty()) {
    record = _lists[0];
    record->widgets = make<CursorWidgets>();
  } else {
    record = make<CursorWidgetList>();
    _lists.push_back(record);
  }
  record->x = static_cast<int32_t>(left);
  record->y = static_cast<int32_t>(top);
  record->width = static_cast<int32_t>(right - left);
  record->height = static_cast<int32_t>(bottom - top);
  // `addWidget` writes to `_widgets`, so that is pointed at the new record for the loop and put
  // back afterwards.
  Ref<CursorWidgets> before = _widgets;
  _widgets = record->widgets;
  for (const Ref<FlxSprite>& w : widgets) addWidget(w.get());
  _widgets = before;
  // Lists are ordered top to bottom, then left to right, so `listIndex_` 0 is the topmost and a
  // horizontal wrap walks them in reading order.
  std::stable_sort(_lists.begin(), _lists.end(), [](const Ref<CursorWidgetList>& a, const Ref<CursorWidgetList>& b) {
    return _sortXYWidgetList(a.get(), b.get()) < 0;
  });
  for (const Ref<CursorWidgetList>& r : _lists) sortList(r->widgets.get(), &FlxUICursor::_sortXYVisible);
}

void FlxUICursor::addWidgetsFromUI(FlxUI* ui) {
  if (!ui) return;
  if (ui->cursorLists) {
    // The container keeps its lists; the cursor copies their widgets.
    const std::vector<std::vector<Ref<FlxSprite>>> lists = *ui->cursorLists;
    // Building the lists leaves the selection alone, so the cursor is then sent to the first entry
    // of the first list.
    for (const std::vector<Ref<FlxSprite>>& list : lists) addWidgetList(list);
    if (!_lists.empty()) _widgets = _lists[0]->widgets;
    set_location(0);
    set_listIndex(0);
    return;
  }
  std::vector<Ref<FlxSprite>> members;
  for (int32_t i = 0; ui->group && i < ui->group->slotCount(); ++i)
    if (auto* s = dynamic_cast<FlxSprite*>(ui->group->slot(i))) members.emplace_back(s);
  // Without prepared lists everything goes into the current one. A group that is not pointable
  // itself is passed on too, for `addWidget` to unpack.
  for (const Ref<FlxSprite>& m : members)
    if (dynamic_cast<ICursorPointable*>(m.get()) || dynamic_cast<FlxUIGroup*>(m.get())) addWidget(m.get());
}

// Works on the current list when none is given and takes out the first match only. Entries are
// compared by address, so a destroyed widget that is still alive in memory can be removed; null is
// turned down, or it would match an entry whose widget is gone.
bool FlxUICursor::removeWidget(const FlxSprite* widget, CursorWidgets* list) {
  if (!list) list = _widgets.get();
  if (!list || !widget) return false;
  auto it = std::find_if(list->items.begin(), list->items.end(),
                         [&](const Weak<FlxSprite>& e) { return e.get() == widget; });
  if (it == list->items.end()) return false;
  list->items.erase(it);
  sortList(list, &FlxUICursor::_sortXYVisible);
  return true;
}

void FlxUICursor::clearWidgets() {
  if (_widgets) _widgets->items.clear();
}

void FlxUICursor::sortWidgets(SortMethod method, CursorWidgets* list) {
  sortList(list ? list : _widgets.get(),
           method == SortMethod::ID ? &FlxUICursor::_sortIDVisible : &FlxUICursor::_sortXYVisible);
}

void FlxUICursor::sortList(CursorWidgets* list, int32_t (*compare)(const FlxSprite*, const FlxSprite*)) {
  if (!list) return;
  // Entries are resolved through `usable`, which puts destroyed widgets at the back with the
  // hidden ones. The sort is stable, so equal entries keep their order.
  std::stable_sort(list->items.begin(), list->items.end(), [compare](const Weak<FlxSprite>& a, const Weak<FlxSprite>& b) {
    return compare(usable(a), usable(b)) < 0;
  });
}

// Reading order among visible widgets, which is also the order in which left and right steps walk:
// (50, 10), (5, 20), (10, 10) become (10, 10), (50, 10), (5, 20). Positions are compared uncut
// here, unlike in the row searches.
int32_t FlxUICursor::_sortXYVisible(const FlxSprite* a, const FlxSprite* b) {
  if (int32_t v = visibleOrder(a, b)) return v;
  if (!a || !b) return 0;
  if (a->get_y() < b->get_y()) return -1;
  if (b->get_y() < a->get_y()) return 1;
  if (a->get_x() < b->get_x()) return -1;
  if (b->get_x() < a->get_x()) return 1;
  return 0;
}

int32_t FlxUICursor::_sortIDVisible(const FlxSprite* a, const FlxSprite* b) {
  if (int32_t v = visibleOrder(a, b)) return v;
  if (!a || !b) return 0;
  return a->ID < b->ID ? -1 : b->ID < a->ID ? 1 : 0;
}

int32_t FlxUICursor::_sortXYWidgetList(const CursorWidgetList* a, const CursorWidgetList* b) {
  if (a->y != b->y) return a->y < b->y ? -1 : 1;
  if (a->x != b->x) return a->x < b->x ? -1 : 1;
  return 0;
}

// ---- selection

FlxSprite* FlxUICursor::getCurrentWidget() const { return entryAt(_widgets.get(), location_); }

// Cuts at the upper end only: 5 in a list of three becomes 2, and 0 in an empty list becomes -1. A
// negative index is let through, since that is how callers deselect and hide the cursor.
int32_t FlxUICursor::set_location(int32_t index) {
  const int32_t count = countOf(_widgets.get());
  location_ = index < count ? index : count - 1;
  _updateCursor();
  return location_;
}

int32_t FlxUICursor::set_listIndex(int32_t index) {
  const int32_t count = static_cast<int32_t>(_lists.size());
  // Held to the existing lists: 4 out of three becomes 2, and -1 becomes 0. Without lists
  // `_widgets` ends up null.
  listIndex_ = index >= count ? count - 1 : index < 0 ? 0 : index;
  // The location is counted in the list switched to, not the one left.
  _widgets = listIndex_ >= 0 && listIndex_ < count ? _lists[static_cast<size_t>(listIndex_)]->widgets : nullptr;
  const int32_t held = countOf(_widgets.get());
  // Switching lists selects the first entry, or -1 in an empty list, so callers that want another
  // entry set the location afterwards.
  location_ = held > 0 ? 0 : held - 1;
  _updateCursor();
  _updateCursor();
  return listIndex_;
}

bool FlxUICursor::set_visible(bool value) {
  FlxBasic::set_visible(value);
  return value;
}

void FlxUICursor::_updateCursor() {
  // Looked up afresh from `listIndex_`, so `_widgets` is right again after lists were added,
  // sorted or cleared.
  _widgets = listIndex_ >= 0 && listIndex_ < static_cast<int32_t>(_lists.size()) ? _lists[static_cast<size_t>(listIndex_)]->widgets
                                                                               : nullptr;
  if (location_ < 0 || !_widgets) {
    set_visible(false);
    return;
  }
  set_active(true);
  set_visible(true);
  FlxSprite* widget = entryAt(_widgets.get(), location_);
  // An empty entry leaves the sprite shown at its former place; `_doInput` then steps on past it.
  if (!widget) return;
  // Sharing the widget's scroll factor keeps the pointer beside it while the camera scrolls.
  if (widget->scrollFactor && scrollFactor) scrollFactor->set(widget->scrollFactor->get_x(), widget->scrollFactor->get_y());
  FlxObject* target = widget;
  // Points at the box image, because the check box as a whole also includes its label.
  if (auto* box = dynamic_cast<FlxUICheckBox*>(widget); box && box->box) target = box->box.get();
  if (anchor) anchor->anchorThing(this, target);
  // Past an edge of the game the finger moves to the widget's other side
  // (where the anchor allows it) and is mirrored; a finger the anchor does
  // not move keeps pointing at the widget unmirrored.
  auto pastEdge = [&](double pos, double size, int32_t gameSize, const std::string& low, const std::string& high) {
    if (pos < 0) return _flipAnchor(low, target);
    if (pos + size > gameSize) return _flipAnchor(high, target);
    return false;
  };
  // Checked after anchoring, on the position just set. With a left anchor 2 pixels out, a widget
  // at x 5 puts a 20-pixel finger at -17; that is below 0, so it moves to the right side and is
  // mirrored.
  const bool flipXNow = pastEdge(get_x(), get_width(), FlxG::width, Anchor::LEFT, Anchor::RIGHT);
  const bool flipYNow = pastEdge(get_y(), get_height(), FlxG::height, Anchor::TOP, Anchor::BOTTOM);
  set_flipX(flipXNow);
  set_flipY(flipYNow);
}

bool FlxUICursor::_flipAnchor(const std::string& side, FlxObject* target) {
  if (!anchor) return false;
  const bool horizontal = side == Anchor::LEFT || side == Anchor::RIGHT;
  const bool vertical = side == Anchor::TOP || side == Anchor::BOTTOM;
  if (!horizontal && !vertical) return false;
  const auto& axisSide = horizontal ? anchor->x->side : anchor->y->side;
  // Only an anchor sitting on the side that ran out can be flipped. A left-anchored finger beyond
  // the right edge of the game stays where it is, and the caller leaves it unmirrored.
  if (axisSide != side) return false;
  Ref<Anchor>& slot = side == Anchor::LEFT    ? _leftAnchor
                      : side == Anchor::RIGHT ? _rightAnchor
                      : side == Anchor::TOP   ? _topAnchor
                                              : _bottomAnchor;
  // Each side has its own slot, passed back in on the next flip, and `anchor` itself keeps its
  // setting for the next widget.
  slot = anchor->getFlipped(horizontal, vertical, slot);
  slot->anchorThing(this, target);
  return true;
}

// Steps through the entries from `start` until one is visible. With three widgets of which just
// the first is visible, a forward search from 1 looks at 1 and 2, wraps and stops at 0. If nothing
// is found the location becomes -1, which hides the cursor.
void FlxUICursor::findVisibleLocation(int32_t start, bool forward, bool wrapAround) {
  set_location(start);
  if (location_ == -1) return;
  bool wrapped = false;
  // Every entry is looked at once, and once more after one wrap: the
  // search ends even when no widget is visible.
  for (;;) {
    if (location_ < 0) return;
    FlxSprite* w = entryAt(_widgets.get(), location_);
    if (w && w->get_visible()) return;
    const int32_t last = countOf(_widgets.get()) - 1;
    if (forward) {
      if (location_ < last) {
        set_location(location_ + 1);
      } else if (wrapAround && !wrapped) {
        wrapped = true;
        set_location(0);
      } else {
        set_location(-1);
        return;
      }
    } else {
      if (location_ > 0) {
        set_location(location_ - 1);
      } else if (wrapAround && !wrapped) {
        wrapped = true;
        location_ = last;
        _updateCursor();
      } else {
        set_location(-1);
        return;
      }
    }
  }
}

bool FlxUICursor::jumpTo(const FlxSprite* widget) {
  if (!widget) return false;
  for (size_t r = 0; r < _lists.size(); ++r) {
    const auto& items = _lists[r]->widgets->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].get() != widget) continue;
      // The list has to be set first, since `set_listIndex` resets the location to 0.
      set_listIndex(static_cast<int32_t>(r));
      set_location(static_cast<int32_t>(i));
      return true;
    }
  }
  return false;
}

// Among the visible widgets of all lists that contain the point, edges included, the one whose
// centre is nearest wins. At x 70, with heights centred alike, a widget from 0 to 100 is 20 away
// and one from 60 to 90 only 5, so the smaller is taken. A miss returns false and leaves the
// selection as it was.
bool FlxUICursor::jumpToXY(double px, double py) {
  int32_t bestList = -1, bestIndex = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t r = 0; r < _lists.size(); ++r) {
    const auto& items = _lists[r]->widgets->items;
    for (size_t i = 0; i < items.size(); ++i) {
      FlxSprite* w = usable(items[i]);
      if (!w || !w->get_visible()) continue;
      const double wd = w->get_width(), ht = w->get_height();
      if (px < w->get_x() || px > w->get_x() + wd || py < w->get_y() || py > w->get_y() + ht) continue;
      const double dx = w->get_x() + wd * 0.5 - px, dy = w->get_y() + ht * 0.5 - py;
      // Squared distances rank the same as real ones, so no root is needed.
      const double d = dx * dx + dy * dy;
      if (d < bestDistance) {
        bestDistance = d;
        bestList = static_cast<int32_t>(r);
        bestIndex = static_cast<int32_t>(i);
      }
    }
  }
  if (bestList < 0) return false;
  set_listIndex(bestList);
  set_location(bestIndex);
  return true;
}

// ---- moving

int32_t FlxUICursor::bestRow(int32_t step, int32_t index, const CursorWidgets* widgets,
                             const std::vector<Ref<CursorWidgetList>>* lists, bool farthestOtherWay) const {
  int32_t refX = 0, refY = 0;
  if (!positionOf(widgets, lists, index, refX, refY)) return -1;
  int32_t best = -1;
  // The farthest search starts from 0, which any other row exceeds; the nearest starts from
  // infinity, which any row undercuts.
  double bestDy = farthestOtherWay ? 0 : std::numeric_limits<double>::infinity();
  double bestDx = std::numeric_limits<double>::infinity();
  const bool down = step >= 0;
  const int32_t n = lengthOf(widgets, lists);
  for (int32_t i = 0; i < n; ++i) {
    int32_t cx = 0, cy = 0;
    if (i == index || !positionOf(widgets, lists, i, cx, cy)) continue;
    const int32_t dy = cy - refY;
    // Drops the reference row and the rows on the wrong side. Going down from y 50, the nearest
    // search keeps rows below 50 on the screen, while the wrapping search keeps those above it, so
    // of rows 10 and 30 it ends on 10, which is 40 away.
    if (dy == 0 || ((dy > 0) == down) == farthestOtherWay) continue;
    const double ady = std::abs(dy), dx = std::abs(refX - cx);
    const bool better = farthestOtherWay ? ady > bestDy : ady < bestDy;
    // A better row replaces the pick whatever its x; within the same row a smaller x distance is
    // needed.
    if (better || (ady == bestDy && dx < bestDx)) {
      best = i;
      bestDy = ady;
      bestDx = dx;
    }
  }
  return best;
}

int32_t FlxUICursor::_findNextY(int32_t step, int32_t index, const CursorWidgets* widgets,
                                const std::vector<Ref<CursorWidgetList>>* lists) const {
  return bestRow(step, index, widgets, lists, false);
}

int32_t FlxUICursor::_wrapY(int32_t step, int32_t index, const CursorWidgets* widgets,
                            const std::vector<Ref<CursorWidgetList>>* lists) const {
  const int32_t found = bestRow(step, index, widgets, lists, true);
  // With no other row to go to, the step stays on the entry it came from.
  return found == -1 ? index : found;
}

int32_t FlxUICursor::_wrapX(int32_t step, int32_t index, int32_t count) {
  // `_doInput` calls this just for steps that leave the list. In a list of three, 2 + 1 gives 3 -
  // 3 = 0, and 0 - 1 gives -1 + 3 = 2.
  const int32_t n = index + step;
  if (n < 0) return n + count;
  if (n >= count) return n - count;
  return index;
}

void FlxUICursor::_doInput(int32_t xStep, int32_t yStep, int32_t tries) {
  // Uses up the flag, so exactly one step is swallowed.
  if (ignoreNextInput) {
    ignoreNextInput = false;
    return;
  }
  const int32_t lists = static_cast<int32_t>(_lists.size());
  FlxSprite* current = nullptr;
  // Whether the move ended on an entry (which, when hidden or empty, is
  // passed over by trying again).
  bool landed = true;
  if (yStep == 0) {
    // Horizontal steps follow the sort order of the list and not the geometry, so a step right
    // from the end of a row goes to the start of the next one.
    const int32_t n = location_ + xStep, count = countOf(_widgets.get());
    if (n >= 0 && n < count) {
      location_ = n;
      _updateCursor();
    } else if (wrap && lists == 1) {
      set_location(_wrapX(xStep, location_, count));
    } else if (wrap && lists > 1) {
      // With several lists, running off an end changes list, and the lists form a ring: from the
      // last of three, +1 gives 3 - 3 = 0. This needs `wrap`, even between neighbouring lists.
      const int32_t m = listIndex_ + xStep;
      set_listIndex(m < 0 ? m + lists : m >= lists ? m - lists : m);
      // `set_listIndex` selected the first entry; coming in from the right, the last one is the
      // natural neighbour.
      if (xStep == -1) {
        location_ = countOf(_widgets.get()) - 1;
        _updateCursor();
      }
    }
    current = getCurrentWidget();
  } else {
    // The current list is searched first. With `wrap` and no further row, a single list wraps to
    // its far row, while several lists are searched like rows themselves, by the corner of their
    // records.
    const int32_t r = _findNextY(yStep, location_, _widgets.get());
    if (r != -1) {
      set_location(r);
      current = getCurrentWidget();
    } else if (wrap) {
      if (lists == 1) {
        set_location(_wrapY(yStep, location_, _widgets.get()));
      } else {
        const int32_t s = _findNextY(yStep, listIndex_, nullptr, &_lists);
        set_listIndex(s != -1 ? s : _wrapY(yStep, listIndex_, nullptr, &_lists));
        // Moving up enters the new list at its last entry, moving down at its first.
        if (yStep == -1) {
          location_ = countOf(_widgets.get()) - 1;
          _updateCursor();
        }
      }
      current = getCurrentWidget();
    } else {
      landed = false;
    }
  }
  const bool onEntry = landed && location_ >= 0 && location_ < countOf(_widgets.get());
  // Repeats the same step over hidden or empty entries. `tries` bounds this by the list's length:
  // three hidden widgets allow three repeats, after which the event is sent as things stand.
  if (onEntry && (!current || !current->get_visible()) && tries < countOf(_widgets.get())) {
    _doInput(xStep, yStep, tries + 1);
    return;
  }
  // Sent for a step that found no entry too; the receiver then gets a null widget.
  emit(JUMP_EVENT, current);
}

void FlxUICursor::emit(const std::string& name, FlxSprite* widget) {
  if (!callback) return;
  // The receiver may destroy the widget or drop this cursor.
  Ref<FlxSprite> keepWidget(widget);
  Ref<FlxUICursor> keepSelf(this);
  // Called through a copy, so a receiver that assigns `callback` does not destroy the function it
  // is running in.
  Callback cb = callback;
  // The receiver gets the widget interface; a sprite without it arrives as null.
  cb(name, dynamic_cast<IFlxUIWidget*>(widget));
}

// ---- per frame

bool FlxUICursor::_clickKeysJustPressed() const { return anyOf(keysClick, &FlxBaseMultiInput::justPressed); }
bool FlxUICursor::_clickKeysPressed() const { return anyOf(keysClick, &FlxBaseMultiInput::pressed); }

void FlxUICursor::_checkKeys() {
  const int32_t lastLocation = location_;
  const bool wasVisible = get_visible();
  struct Direction {
    Inputs* list;
    int32_t dx, dy;
  };
  for (const Direction& d : {Direction{&keysUp, 0, -1}, Direction{&keysDown, 0, 1}, Direction{&keysLeft, -1, 0},
                             Direction{&keysRight, 1, 0}}) {
    // A copy: a receiver of the move's event may change the bindings.
    const Inputs list = *d.list;
    for (const Ref<FlxBaseMultiInput>& input : list) {
      if (input && input->justPressed()) {
        _doInput(d.dx, d.dy);
        // One step per direction and frame, even when two of its bindings go down together.
        break;
      }
    }
  }
  // The first step while the cursor is hidden only brings it back: the location is restored to
  // what it was before the keys were read.
  if (!wasVisible && get_visible() && lastLocation != -1) set_location(lastLocation);
  if (_clickKeysJustPressed()) {
    // A swallowed click is ignored until all click keys are up; otherwise the held key would reach
    // the branch below and count as a press after all.
    if (ignoreNextInput) {
      ignoreNextInput = false;
      _swallowingClick = true;
    } else {
      _clickPressed = true;
      // `update` adds the frame time after this method, so a release is noticed in a later frame
      // than its press.
      _clickTime = 0;
      _doPress();
    }
  }
  if (_swallowingClick) {
    if (!_clickKeysPressed()) _swallowingClick = false;
  } else if (_clickKeysPressed()) {
    _clickPressed = true;
    // Repeated while the key is held, which keeps the mouse on the widget even if the widget
    // moves.
    _doMouseMove();
  } else if (_clickTime > 0 && _clickPressed) {
    // Has to come before the flag is cleared, since `pressEdge` sends the CLICK event only while
    // `_clickPressed` is set.
    _doRelease();
    _clickPressed = false;
  }
}

void FlxUICursor::update(double elapsed) {
  // Receivers called from `_checkKeys` may drop the last other reference, and members are still
  // used after it returns.
  Ref<FlxUICursor> keepSelf(this);
  // Done before anything reads the mouse, so the position compared below is the real one again.
  if (_releasePending) releaseMouse();
  // Picks up a pad that is connected later, following the preference without the fallback. Once a
  // pad is held it is no longer replaced here.
  if (!_gamepad) {
    if (Ref<FlxGamepad> pad = getGamepad(false)) set_gamepad(pad);
  }
  if (FlxG::get_mouse()) {
    const double mx = FlxG::get_mouse()->x, my = FlxG::get_mouse()->y;
    // The selection follows the mouse only in frames where it moved, so a mouse at rest does not
    // undo key steps. Selecting would show the cursor, hence the visibility is put back.
    if (mx != lastMouseX || my != lastMouseY) {
      const bool wasVisible = get_visible();
      jumpToXY(mx, my);
      set_visible(wasVisible);
      lastMouseX = mx;
      lastMouseY = my;
    }
  }
  _checkKeys();
  _clickTime += elapsed;
  FlxUISprite::update(elapsed);
}

// ---- pressing

Ref<FlxPoint> FlxUICursor::_getWidgetPoint(FlxCamera* camera) const {
  // Null means the game's main camera. The result is null when nothing is selected; otherwise the
  // caller gives the point back with `put`.
  if (!camera) camera = FlxG::camera.get();
  FlxSprite* widget = getCurrentWidget();
  if (!widget || !camera) return nullptr;
  Ref<FlxPoint> p = widget->getScreenPosition();
  p->set(camera->totalScaleX * p->get_x() + widget->get_width() * 0.5,
         camera->totalScaleY * p->get_y() + widget->get_height() * 0.5);
  return p;
}

void FlxUICursor::dispatchMouse(const char* type, double localX, double localY) {
  platform::Sprite* root = platform::Lib::current();
  platform::Stage* stage = root ? root->stage() : nullptr;
  if (!stage) return;
  // The event bubbles and cannot be cancelled. The modifier keys are read live, so a click made by
  // key while Shift is held arrives as a Shift click.
  platform::MouseEvent e(type, true, false, localX, localY, stage, keyHeld(Key::CONTROL), keyHeld(Key::ALT),
                         keyHeld(Key::SHIFT), false, 0, false, 0);
  stage->dispatchEvent(e);
}

void FlxUICursor::_doMouseMove(Ref<FlxPoint> point) {
  const bool made = !point;
  if (made) point = _getWidgetPoint();
  if (!point) return;
  if (dispatchEvents && FlxG::get_mouse()) {
    // The mouse keeps its position without the window scale: at a scale of 2, a point at x 220 is
    // stored as 110. `updatePositions` then derives the other coordinates from it.
    FlxG::get_mouse()->_globalScreenX = static_cast<int32_t>(point->get_x() / scaleX());
    FlxG::get_mouse()->_globalScreenY = static_cast<int32_t>(point->get_y() / scaleY());
    FlxG::get_mouse()->updatePositions();
    // Stops the real mouse from overwriting the position just set; `releaseMouse` turns this on
    // again.
    if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
    dispatchMouse(platform::MouseEvent::MOUSE_MOVE, point->get_x(), point->get_y());
  }
  // Only a point fetched here goes back to the pool; one passed in still belongs to the caller.
  if (made) point->put();
}

void FlxUICursor::_doPress(Ref<FlxPoint> point) { pressEdge(false, std::move(point)); }

void FlxUICursor::_doRelease(Ref<FlxPoint> point) {
  // Widgets take the release in their next update, testing the pointer
  // where it is then: the mouse stays on the widget until this cursor's
  // next update.
  // A mouse pinned on a widget that has gone since is let go all the same.
  const bool sent = pressEdge(true, std::move(point));
  if (_newMouse && (sent || !_newMouse->updateGlobalScreenPosition)) _releasePending = true;
}

bool FlxUICursor::pressEdge(bool release, Ref<FlxPoint> point) {
  // Held strongly, because a handler of the dispatched events may destroy the widget that `emit`
  // still needs.
  Ref<FlxSprite> widget(getCurrentWidget());
  if (!widget) return false;
  const bool made = !point;
  if (made) point = _getWidgetPoint();
  if (!point) return false;
  const double zoom = FlxG::camera ? FlxG::camera->get_zoom() : 1;
  const double localX = zoom * point->get_x(), localY = zoom * point->get_y();
  // Both coordinates have been worked out by now, so the point can go back before any handler
  // runs.
  if (made) point->put();
  if (dispatchEvents) {
    if (!release) {
      dispatchMouse(platform::MouseEvent::MOUSE_DOWN, localX, localY);
    } else {
      // The usual mouse order: up first, then a click if this cursor also made the press. The
      // cursor's own event below is sent even with `dispatchEvents` off.
      dispatchMouse(platform::MouseEvent::MOUSE_UP, localX, localY);
      if (_clickPressed) dispatchMouse(platform::MouseEvent::CLICK, localX, localY);
    }
  }
  emit(release ? CLICK_EVENT : DOWN_EVENT, widget.get());
  return true;
}

void FlxUICursor::releaseMouse() {
  _releasePending = false;
  if (!_newMouse) return;
  _newMouse->updateGlobalScreenPosition = true;
  // The position is read from the game at once and not left for the next mouse event, so the mouse
  // does not linger on the widget while the player holds it still.
  const double gx = FlxG::game ? std::trunc(FlxG::game->mouseX()) : 0;
  const double gy = FlxG::game ? std::trunc(FlxG::game->mouseY()) : 0;
  _newMouse->_globalScreenX = static_cast<int32_t>(gx / scaleX());
  _newMouse->_globalScreenY = static_cast<int32_t>(gy / scaleY());
  _newMouse->updatePositions();
}

// ---- teardown

void FlxUICursor::destroy() {
  // A mouse this cursor pinned follows the real one again.
  if (_newMouse && (_releasePending || _clickPressed)) releaseMouse();
  FlxUISprite::destroy();
  // The mouse stays installed in `FlxG`; just this cursor's reference to it is dropped.
  if (FlxG::get_mouse().get() == _newMouse.get()) _newMouse = nullptr;
  _clearKeys();
  anchor = FlxDestroyUtil::destroy(anchor);
  // Records are reference counted and also reachable by scripts, so each is emptied in case
  // someone else still holds it.
  for (const Ref<CursorWidgetList>& record : _lists) record->widgets->items.clear();
  _lists.clear();
  _widgets = nullptr;
}

// ---- by name

namespace {
// A missing argument and an object that is no sprite both become null, which the methods below
// accept and ignore.
FlxSprite* spriteArg(Args a) { return a.empty() ? nullptr : dynamic_cast<FlxSprite*>(a[0].object()); }
}  // namespace

BT_REFLECT(CursorWidgets, "engine.addons.ui.CursorWidgets") {
  c.scriptable();
  c.property("length", [](CursorWidgets& w) { return static_cast<int32_t>(w.items.size()); });
}

BT_REFLECT(CursorWidgetList, "engine.addons.ui.CursorWidgetList") {
  c.scriptable();
  c.field("x", &CursorWidgetList::x);
  c.field("y", &CursorWidgetList::y);
  c.field("width", &CursorWidgetList::width);
  c.field("height", &CursorWidgetList::height);
  c.property("widgets", [](CursorWidgetList& r) {
    auto out = make<DynArray>();
    // Scripts get a new array, with null for widgets that are gone; changing it does not change
    // the cursor's list.
    for (const Weak<FlxSprite>& w : r.widgets->items) out->items.push_back(Dynamic(Ref<Object>(w.get())));
    return Dynamic(out);
  });
}

BT_REFLECT(FlxUICursor, "engine.addons.ui.FlxUICursor") {
  c.scriptable();
  c.staticField("KEYS_TAB", &FlxUICursor::KEYS_TAB);
  c.staticField("KEYS_WASD", &FlxUICursor::KEYS_WASD);
  c.staticField("KEYS_ARROWS", &FlxUICursor::KEYS_ARROWS);
  c.staticField("KEYS_NUMPAD", &FlxUICursor::KEYS_NUMPAD);
  c.staticField("GAMEPAD_DPAD", &FlxUICursor::GAMEPAD_DPAD);
  c.staticField("GAMEPAD_LEFT_STICK", &FlxUICursor::GAMEPAD_LEFT_STICK);
  c.staticField("GAMEPAD_RIGHT_STICK", &FlxUICursor::GAMEPAD_RIGHT_STICK);
  c.staticField("GAMEPAD_SHOULDER_BUTTONS", &FlxUICursor::GAMEPAD_SHOULDER_BUTTONS);
  c.staticField("INPUT_NONE", &FlxUICursor::INPUT_NONE);
  c.staticField("INPUT_KEYS", &FlxUICursor::INPUT_KEYS);
  c.staticField("INPUT_GAMEPAD", &FlxUICursor::INPUT_GAMEPAD);
  c.field("wrap", &FlxUICursor::wrap);
  c.property("location", &FlxUICursor::get_location, &FlxUICursor::set_location, &FlxUICursor::location_);
  c.property("listIndex", &FlxUICursor::get_listIndex, &FlxUICursor::set_listIndex, &FlxUICursor::listIndex_);
  c.field("ignoreNextInput", &FlxUICursor::ignoreNextInput);
  c.property(
      "gamepadAutoConnect", [](FlxUICursor& cur) { return cur.gamepadAutoConnect.toDynamic(); },
      [](FlxUICursor& cur, const Dynamic& v) {
        GamepadAutoConnectPreference p;
        // A value of the wrong type throws before the assignment, so the old preference stays. A
        // new preference does not switch pads by itself: `update` consults it while no pad is
        // held.
        if (!GamepadAutoConnectPreference::fromDynamic(v, p))
          throw ArgumentError("FlxUICursor.gamepadAutoConnect: expected GamepadAutoConnectPreference, got " +
                              Reflect::valueTypeName(v));
        cur.gamepadAutoConnect = p;
        return v;
      });
  c.property("gamepad", &FlxUICursor::get_gamepad, &FlxUICursor::set_gamepad);
  c.field("keysUp", &FlxUICursor::keysUp);
  c.field("keysDown", &FlxUICursor::keysDown);
  c.field("keysLeft", &FlxUICursor::keysLeft);
  c.field("keysRight", &FlxUICursor::keysRight);
  c.field("keysClick", &FlxUICursor::keysClick);
  c.field("anchor", &FlxUICursor::anchor);
  c.field("dispatchEvents", &FlxUICursor::dispatchEvents);
  c.field("inputMethod", &FlxUICursor::inputMethod);
  c.field("_lists", &FlxUICursor::_lists);
  c.field("_newMouse", &FlxUICursor::_newMouse);
  c.field("lastMouseX", &FlxUICursor::lastMouseX);
  c.field("lastMouseY", &FlxUICursor::lastMouseY);
  c.field("_clickPressed", &FlxUICursor::_clickPressed);
  c.field("_defaultCode", &FlxUICursor::_defaultCode);
  c.field("_clickTime", &FlxUICursor::_clickTime);
  c.method("findVisibleLocation", &FlxUICursor::findVisibleLocation, defaults(true, true));
  c.method("getCurrentWidget", &FlxUICursor::getCurrentWidget);
  c.method("set_location", &FlxUICursor::set_location);
  c.method("set_listIndex", &FlxUICursor::set_listIndex);
  c.method("set_gamepad", &FlxUICursor::set_gamepad);
  c.method("get_gamepad", &FlxUICursor::get_gamepad);
  c.method("jumpToXY", &FlxUICursor::jumpToXY);
  c.method("jumpTo", [](FlxUICursor& cur, Args a) { return Dynamic(cur.jumpTo(spriteArg(a))); });
  c.method("addWidget", [](FlxUICursor& cur, Args a) {
    cur.addWidget(spriteArg(a));
    return Dynamic();
  });
  // Called by name, this works on the current list only, since no list is passed on.
  c.method("removeWidget", [](FlxUICursor& cur, Args a) { return Dynamic(cur.removeWidget(spriteArg(a))); });
  c.method("clearWidgets", &FlxUICursor::clearWidgets);
  c.method("setDefaultKeys", &FlxUICursor::setDefaultKeys);
  c.method("getGamepad", &FlxUICursor::getGamepad, defaults(true));
  c.method("addWidgetsFromUI", [](FlxUICursor& cur, Args a) {
    cur.addWidgetsFromUI(a.empty() ? nullptr : dynamic_cast<FlxUI*>(a[0].object()));
    return Dynamic();
  });
  c.method("destroy", &FlxUICursor::destroy);
  c.method("update", &FlxUICursor::update);
}

/*
 * Decides whose tooltip is up and drives one shared box for all registered widgets. add makes an
 * entry for each widget: a button is watched directly, other objects through a blank proxy button
 * laid over them. update adds up the hover time of each entry and calls show or hide, which put
 * the box into the owning state or take it out. The index of the displayed entry is kept in
 * current, with -1 for none, so code that changes the list has to keep the two in step. Styles are
 * completed from the default style when a record is first shown.
 */
#include "engine/addons/ui/FlxUITooltipManager.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "engine/FlxSubState.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUIButton.h"
#include "engine/addons/ui/FlxUIGroup.h"
#include "engine/addons/ui/FlxUIStateHost.h"
#include "engine/addons/ui/interfaces/IFlxUIButton.h"
#include "runtime/Reflect.h"

// ---- entries

FlxUITooltipEntry::FlxUITooltipEntry(Ref<FlxSprite> btn, Ref<TooltipData> data, Ref<FlxObject> obj)
    : obj(std::move(obj)), btn(std::move(btn)), data(std::move(data)) {
  // The parameter has been moved from by now, so the member is the one to read. A delay of -1
  // means that the manager's delay applies. Both values are written into the caller's own record.
  if (this->data) {
    if (!this->data->delay) this->data->delay = -1;
    if (!this->data->moving) this->data->moving = false;
  }
}

// Null when the entry has no button, or when the sprite does not offer the button interface; gone
// relies on this.
IFlxUIButton* FlxUITooltipEntry::button() const { return dynamic_cast<IFlxUIButton*>(btn.get()); }

void FlxUITooltipEntry::destroy() {
  obj = nullptr;
  btn = nullptr;
  count = 0;
  if (data) {
    // The record itself is emptied, not just let go, so whoever still holds it finds no anchor or
    // style in it.
    data->anchor = nullptr;
    data->style = nullptr;
  }
  data = nullptr;
}

// ---- the manager

namespace {

// Whether an object read by name has a member called `name`.
bool hasMember(const Dynamic& target, const std::string& name) {
  for (const MemberInfo& m : Reflect::describeMembers(target))
    if (m.name == name) return true;
  return false;
}

// The proxy button takes the object's place, size and scroll factor.
void alignProxy(FlxSprite& proxy, FlxObject& thing) {
  proxy.set_x(thing.get_x());
  proxy.set_y(thing.get_y());
  proxy.set_width(thing.get_width());
  proxy.set_height(thing.get_height());
  // The factors are copied as values, so each keeps a point of its own. With another factor the
  // proxy would drift off its object when the camera scrolls.
  if (proxy.scrollFactor && thing.scrollFactor) {
    proxy.scrollFactor->set_x(thing.scrollFactor->get_x());
    proxy.scrollFactor->set_y(thing.scrollFactor->get_y());
  }
}

}  // namespace

FlxUITooltipManager::FlxUITooltipManager(FlxState* state, FlxSubState* subState) {
  // Only one owner is kept, and the state wins when both are given. With neither, the box is still
  // laid out but put into no state.
  if (state) {
    this->state = state;
  } else if (subState) {
    this->subState = subState;
  }
  // The starting size hardly matters, as show sizes the box to its texts unless a style turns that
  // off.
  tooltip = make<FlxUITooltip>(100, 50);
  lastPosition = make<FlxPoint>(0, 0);
  // Copies, so that what later happens to the box's own anchor and style does not change the
  // defaults.
  defaultAnchor = tooltip->get_anchor()->clone();
  defaultStyle = FlxUITooltip::cloneStyle(tooltip->get_style());
}

FlxUITooltipManager::~FlxUITooltipManager() = default;

FlxState* FlxUITooltipManager::owner() const { return state ? state : subState; }

// Null when there is no owner or when it is not a host for this UI; callers test for it.
FlxUIStateHost* FlxUITooltipManager::host() const { return dynamic_cast<FlxUIStateHost*>(owner()); }

void FlxUITooltipManager::init() {
  FlxUIStateHost* h = host();
  FlxUI* ui = h ? h->_ui.get() : nullptr;
  // Without a host, its UI or the definition, the defaults made in the constructor stay in force.
  if (!ui || !ui->getDefinition("default:tooltip", true)) return;
  // The tooltip record is read by the container's layout reader, reached by
  // name (it merges the "default:tooltip" definition itself).
  const Dynamic container = toDynamic(Ref<FlxUI>(ui));
  if (!hasMember(container, "_loadTooltipData")) return;
  // The reader is called with a single null argument.
  const Dynamic none[] = {Dynamic()};
  Ref<TooltipData> data;
  fromDynamic(Reflect::callMethod(container, "_loadTooltipData", none), data);
  if (!data || !tooltip) return;
  // Records that have not been shown yet pick up this default too, because show completes a style
  // at its first showing.
  defaultStyle = FlxUITooltip::cloneStyle(data->style);
  tooltip->set_style(defaultStyle);
}

void FlxUITooltipManager::add(FlxObject* thing, const Ref<TooltipData>& data) {
  // A tooltip needs something to point at and something to say.
  if (!thing || !data) return;
  // Once _init is set the style is completed right away; before that it is left to show, since the
  // default style may still change.
  if (_init) data->style = FlxUITooltip::styleFix(data->style, defaultStyle);
  // Both casts have to succeed: the entry stores a sprite, and update asks it for its pointer
  // state. Anything else takes the proxy path below.
  if (auto* sprite = dynamic_cast<FlxSprite*>(thing); sprite && dynamic_cast<IFlxUIButton*>(thing)) {
    const int32_t i = findBtn(thing);
    if (i != -1) {
      // Adding a widget again swaps its record and restarts its wait. Its index, its enabled and
      // sticky flags and a box already on display stay as they are.
      list[i]->data = data;
      list[i]->count = 0;
      return;
    }
    list.push_back(make<FlxUITooltipEntry>(Ref<FlxSprite>(sprite), data, nullptr));
    return;
  }
  const int32_t i = findObj(thing);
  if (i != -1) {
    list[i]->data = data;
    list[i]->count = 0;
    // The object may have moved or changed size since it was first added.
    if (FlxSprite* proxy = list[i]->btn.get()) alignProxy(*proxy, *thing);
    return;
  }
  auto proxy = make<FlxUIButton>(0, 0, std::string(""), nullptr, false, true);
  // The proxy only tells where the pointer is: its clicks and hovers are
  // not the screen's business.
  proxy->broadcastToFlxUI = false;
  proxy->resize(thing->get_width(), thing->get_height());
  alignProxy(*proxy, *thing);
  // The proxy has to be among the owner's members to be updated with them; that is how it learns
  // where the pointer is.
  if (FlxState* o = owner()) o->add(proxy);
  list.push_back(make<FlxUITooltipEntry>(proxy, data, Ref<FlxObject>(thing)));
}

bool FlxUITooltipManager::gone(const FlxUITooltipEntry& e) {
  // An entry without an object is a button watched directly. An entry that is gone keeps its place
  // in the list, so the indices of the others stay valid.
  return !e.btn || !e.btn->get_exists() || !e.button() || (e.obj && !e.obj->get_exists());
}

void FlxUITooltipManager::update(double elapsed) {
  Ref<FlxUITooltipManager> keep(this);  // a hook may destroy the owner, and the owner this
  // The length is taken once, so entries added by a hook wait for the next frame; the second test
  // covers a list that a hook has shortened.
  const size_t length = list.size();
  for (size_t n = 0; n < length && n < list.size(); ++n) {
    const int32_t i = static_cast<int32_t>(n);
    // Held for the whole step, so that an entry removed by a hook stays alive until the step is
    // over.
    Ref<FlxUITooltipEntry> entry = list[n];
    if (!entry->enabled || gone(*entry)) {
      // A disabled or vanished entry takes its box down and loses its hover time, so it waits the
      // full delay when it comes back.
      if (i == current) hide(i);
      entry->count = 0;
      continue;
    }
    FlxSprite* btn = entry->btn.get();
    IFlxUIButton* b = entry->button();
    // The proxy follows its object in each frame. Visibility is copied as well, because the test
    // below hides the tooltip of an invisible widget.
    if (FlxObject* obj = entry->obj.get()) {
      btn->set_x(obj->get_x());
      btn->set_y(obj->get_y());
      btn->set_width(obj->get_width());
      btn->set_height(obj->get_height());
      btn->set_visible(obj->get_visible());
    }
    // hide ignores an entry that is not displayed, so it can be called here without a test. A
    // sticky entry skips this step and keeps its hover time, which is what holds its box up after
    // the pointer has left.
    if (!entry->sticky && (!btn->get_visible() || b->get_justMousedOut() || b->get_mouseIsOut())) {
      entry->count = 0;
      hide(i);
      continue;
    }
    // The time adds up only under the pointer. With a wait of 0.5 and frames of 0.2 the sums are
    // 0.2, 0.4 and 0.6, so the tooltip appears in the third frame. With a wait of 0 the first
    // frame that lasts longer than 0 is enough.
    if (b->get_mouseIsOver()) entry->count += elapsed;
    const TooltipData* d = entry->data.get();
    // A tooltip's own delay (when set, 0 or more) replaces the manager's,
    // longer or shorter.
    const double wait = d && d->delay && *d->delay >= 0 ? *d->delay : delay;
    const bool ready = entry->count > wait;
    if (!ready) continue;
    // An entry already displayed is left alone unless its record says it moves; then show only
    // shifts the box along with the widget.
    if (i != current) {
      show(i);
    } else if (d && d->moving.value_or(false)) {
      show(i);
    }
    if (!tooltip) return;  // destroyed from a hook
  }
}

void FlxUITooltipManager::show(int32_t index) {
  // A box destroyed with the members of its owner is never shown again.
  if (index < 0 || index >= static_cast<int32_t>(list.size()) || !tooltip || !tooltip->group) return;
  Ref<FlxUITooltipEntry> entry = list[index];
  FlxSprite* btn = entry->btn.get();
  if (!btn || !btn->get_visible()) return;
  if (entry->obj && !entry->obj->get_visible()) return;
  // For the displayed entry the box moves by as much as its widget did: from 100 to 104 is 4 to
  // the right. Texts, size and a flip made earlier stay untouched.
  if (index == current) {
    const double dx = btn->get_x() - lastPosition->get_x(), dy = btn->get_y() - lastPosition->get_y();
    lastPosition->set(btn->get_x(), btn->get_y());
    tooltip->set_x(tooltip->get_x() + dx);
    tooltip->set_y(tooltip->get_y() + dy);
    return;
  }
  current = index;
  Ref<TooltipData> data = entry->data;
  if (!data) data = make<TooltipData>();
  // Done once per record. The completed style is stored in it, so a default style set later does
  // not reach a record that has been shown.
  if (!data->init.value_or(false)) {
    data->style = FlxUITooltip::styleFix(data->style, defaultStyle);
    data->init = true;
  }
  bool autoSizeVertical = true, autoSizeHorizontal = true;
  if (data->style) {
    // The style goes in before the anchor, because set_anchor reads the border size from it to
    // place the arrow.
    tooltip->set_style(data->style);
    autoSizeVertical = data->style->autoSizeVertical.value_or(true);
    autoSizeHorizontal = data->style->autoSizeHorizontal.value_or(true);
  }
  // The box gets a copy: an automatic flip below changes this showing only,
  // never the record of the tooltip or the manager's default.
  if (data->anchor) {
    tooltip->set_anchor(data->anchor->clone());
  } else if (defaultAnchor) {
    tooltip->set_anchor(defaultAnchor->clone());
  }
  if (state) state->add(tooltip);
  if (subState) subState->add(tooltip);
  tooltip->show(btn, data->title, data->body, autoSizeVertical, autoSizeHorizontal);
  Ref<Anchor> fixed = fixedAnchor();
  if (fixed) fixed = fixed->clone();  // flipped for this showing only, as the box's own
  Ref<FlxObject> fixedObj = fixedObject();
  // Comes after show, which has just sized the box and placed it at the widget; the fixed position
  // overrides that place.
  if (!fixedPosition_.isNull() && fixed) fixed->anchorThing(tooltip.get(), fixedObj.get());
  if (autoFlipAnchor) {
    // What gets flipped is the anchor that decided the place: the copy of the fixed one, or the
    // copy the box was given above.
    if (checkAutoFlip(tooltip.get(), fixedPosition_.isNull() ? nullptr : fixed.get())) {
      if (!fixedPosition_.isNull()) {
        if (fixed) fixed->anchorThing(tooltip.get(), fixedObj.get());
      } else {
        // The arrow follows the flipped anchor, so that when it is shown it
        // points at the widget from the side the box now stands on.
        tooltip->set_anchor(tooltip->get_anchor());
        // A complete second layout, since an arrow on the other side also changes which way the
        // contents are shifted to make room for it.
        tooltip->show(btn, data->title, data->body, autoSizeVertical, autoSizeHorizontal, showTooltipArrow_);
      }
    }
  }
  // The starting point for the shifts made when this entry is shown again while it is displayed.
  lastPosition->set(btn->get_x(), btn->get_y());
  if (FlxUIStateHost* h = host(); h && tooltip) h->onShowTooltip(tooltip.get());
}

bool FlxUITooltipManager::checkAutoFlip(FlxUITooltip* box, Anchor* anchor) {
  if (!box) return false;
  // Each axis is judged on its own. On a screen 640 wide, a box at 600 with a width of 100 ends at
  // 700 and flips on x only, if its height fits.
  const bool flipX = box->get_x() < 0 || box->get_x() + box->get_width() > FlxG::width;
  const bool flipY = box->get_y() < 0 || box->get_y() + box->get_height() > FlxG::height;
  if (!flipX && !flipY) return false;
  Ref<Anchor> a(anchor ? anchor : box->get_anchor().get());
  if (!a || !a->x || !a->y) return false;
  // The anchor is flipped in place, so callers hand in a copy when the original has to last. The
  // box does not move here: a true result tells the caller to place it again. The new place is not
  // checked a second time.
  a->getFlipped(flipX, flipY, a);
  return true;
}

void FlxUITooltipManager::hide(int32_t index) {
  // Only the displayed entry can take the box down, so update may call this for each entry the
  // pointer is not on.
  if (index != current || current == -1) return;
  if (tooltip) {
    tooltip->hide();
    // Removed from the owner but not destroyed: the same box serves the next showing.
    if (state) state->remove(tooltip.get(), true);
    if (subState) subState->remove(tooltip.get(), true);
  }
  current = -1;
}

void FlxUITooltipManager::hideCurrent() {
  if (current != -1) hide(current);
}

int32_t FlxUITooltipManager::findBtn(const FlxObject* button) const {
  if (!button) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->btn.get() == button) return static_cast<int32_t>(i);
  return -1;
}

int32_t FlxUITooltipManager::findObj(const FlxObject* object) const {
  // Entries of plain buttons have no object, so without this test a null argument would match the
  // first of them.
  if (!object) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->obj.get() == object) return static_cast<int32_t>(i);
  return -1;
}

int32_t FlxUITooltipManager::findThing(const FlxObject* thing) const {
  if (!thing) return -1;
  // A button is compared with the watched buttons as well as the objects, so a proxy handed in
  // finds the entry it stands for.
  const bool isButton = dynamic_cast<const IFlxUIButton*>(thing) != nullptr;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->obj.get() == thing || (isButton && list[i]->btn.get() == thing)) return static_cast<int32_t>(i);
  return -1;
}

bool FlxUITooltipManager::doesCurrentTooltipBelongTo(FlxObject* thing, bool recursive) const {
  if (!thing) return false;
  if (auto* group = dynamic_cast<FlxUIGroup*>(thing)) {
    const int32_t i = findObj(thing);
    // A group registered itself answers from its own entry and its members are not searched.
    // Otherwise the tooltip belongs to the group when it belongs to something inside it, at any
    // depth.
    if (i != -1) return i == current;
    if (!recursive || !group->group) return false;
    for (int32_t m = 0; m < group->group->slotCount(); ++m) {
      Ref<FlxBasic> member = group->group->held(m);
      // An empty slot gives null, which the cast passes on as null, so it is skipped.
      if (auto* o = dynamic_cast<FlxObject*>(member.get()); o && doesCurrentTooltipBelongTo(o, true)) return true;
    }
    return false;
  }
  const int32_t i = dynamic_cast<FlxUIButton*>(thing) ? findBtn(thing) : findObj(thing);
  // The first test is needed because current is also -1 while nothing is shown; a widget that was
  // never added would otherwise seem to own the tooltip.
  return i != -1 && i == current;
}

void FlxUITooltipManager::remove(FlxObject* thing) {
  if (!thing) return;
  const int32_t i = dynamic_cast<IFlxUIButton*>(thing) ? findBtn(thing) : findObj(thing);
  if (i == -1) return;
  // Has to come before the erase, while the index still names this entry. In the other case, with
  // entry 4 displayed and entry 1 removed, current becomes 3 below.
  if (i == current) hide(current);
  Ref<FlxUITooltipEntry> entry = list[i];
  list.erase(list.begin() + i);
  // The displayed entry moved down with the others: `current` follows it,
  // so that leaving its widget still hides the box.
  if (current > i) --current;
  dropEntry(*entry);
}

void FlxUITooltipManager::dropEntry(FlxUITooltipEntry& entry) {
  // A proxy this manager made goes with its entry: left in the owner it
  // would keep taking the pointer for an object nobody points at.
  if (entry.obj && entry.btn) {
    Ref<FlxSprite> proxy = entry.btn;
    if (FlxState* o = owner()) o->remove(proxy.get(), true);
    proxy->destroy();
  }
  entry.destroy();
}

void FlxUITooltipManager::clear() {
  // The displayed tooltip goes with its entry: left up, it would never hide,
  // and a widget registered later at its index would take it over.
  hideCurrent();
  while (!list.empty()) {
    // Taken out of the list before it is torn down, so that the list never holds a destroyed
    // entry.
    Ref<FlxUITooltipEntry> entry = list.back();
    list.pop_back();
    dropEntry(*entry);
  }
}

bool FlxUITooltipManager::enableTooltipFor(FlxObject* thing, bool enabled) {
  const int32_t i = findThing(thing);
  if (i == -1) return false;
  // Takes effect at the next update, which hides the box of an entry that has been disabled while
  // displayed.
  list[i]->enabled = enabled;
  return true;
}

void FlxUITooltipManager::stickyTooltipFor(FlxObject* thing, bool sticky) {
  const int32_t i = findThing(thing);
  // Sticky does not bring a tooltip up: the pointer still has to rest on the widget for the delay,
  // or showTooltipFor has to be called.
  if (i != -1) list[i]->sticky = sticky;
}

void FlxUITooltipManager::showTooltipFor(FlxObject* thing, bool showIt) {
  const int32_t i = findThing(thing);
  if (i == -1) return;
  if (showIt) {
    // Forgetting the displayed index forces a full showing; otherwise show would merely shift the
    // box when this entry is up already. The hover time is not touched, so unless the entry is
    // sticky the next update hides the box again if the pointer is elsewhere.
    current = -1;
    show(i);
  } else {
    hide(i);
  }
}

FlxCameraListRef FlxUITooltipManager::set_cameras(FlxCameraListRef value) {
  if (tooltip) tooltip->set_cameras(value);
  return cameras_ = std::move(value);
}

Dynamic FlxUITooltipManager::set_fixedPosition(const Dynamic& value) {
  fixedPosition_ = value;
  if (tooltip && tooltip->get_visible()) show(current);
  return value;
}

bool FlxUITooltipManager::set_showTooltipArrow(bool value) {
  showTooltipArrow_ = value;
  if (tooltip && tooltip->get_visible()) {
    if (tooltip->_arrowBkg) tooltip->_arrowBkg->set_visible(value);
    if (tooltip->_arrow) tooltip->_arrow->set_visible(value);
  }
  return value;
}

Ref<Anchor> FlxUITooltipManager::fixedAnchor() const {
  Ref<Anchor> a;
  // Read by name from the fixed position at each showing, so a change made inside that record
  // counts from the next one. Null when no fixed position is set.
  if (!fixedPosition_.isNull()) fromDynamic(Reflect::field(fixedPosition_, "anchor"), a);
  return a;
}

Ref<FlxObject> FlxUITooltipManager::fixedObject() const {
  Ref<FlxObject> o;
  if (!fixedPosition_.isNull()) fromDynamic(Reflect::field(fixedPosition_, "object"), o);
  return o;
}

void FlxUITooltipManager::destroy() {
  // Proxies are not taken out of the owner here, unlike in clear; they stay among its members.
  FlxDestroyUtil::destroyArray(list);
  // A displayed box goes with its owner's members; one no owner holds is
  // destroyed here, so its parts give back the bitmaps they keep cached.
  if (tooltip) {
    // The owner is looked up before the fields below are cleared. Its members are compared by
    // identity, and the box is among them only while it is displayed.
    FlxState* o = owner();
    const bool held = o && std::any_of(o->members.begin(), o->members.end(),
                                       [&](const Ref<FlxBasic>& m) { return m.get() == tooltip.get(); });
    if (!held) tooltip->destroy();
  }
  // A null box is also the sign by which update and show notice that the manager has been
  // destroyed during a hook.
  tooltip = nullptr;
  lastPosition = nullptr;
  state = nullptr;
  subState = nullptr;
  defaultAnchor = nullptr;
  defaultStyle = nullptr;
  current = -1;
}

BT_REFLECT(FlxUITooltipEntry, "engine.addons.ui.FlxUITooltipEntry") {
  c.scriptable();
  c.field("obj", &FlxUITooltipEntry::obj);
  c.field("btn", &FlxUITooltipEntry::btn);
  c.field("count", &FlxUITooltipEntry::count);
  c.field("data", &FlxUITooltipEntry::data);
  c.field("enabled", &FlxUITooltipEntry::enabled);
  c.field("sticky", &FlxUITooltipEntry::sticky);
  c.method("destroy", &FlxUITooltipEntry::destroy);
}

BT_REFLECT(FlxUITooltipManager, "engine.addons.ui.FlxUITooltipManager") {
  c.scriptable();
  c.ctor<FlxState*, FlxSubState*>();
  c.field("autoFlipAnchor", &FlxUITooltipManager::autoFlipAnchor);
  c.field("defaultAnchor", &FlxUITooltipManager::defaultAnchor);
  c.property("fixedPosition", &FlxUITooltipManager::get_fixedPosition, &FlxUITooltipManager::set_fixedPosition, &FlxUITooltipManager::fixedPosition_);
  c.field("defaultStyle", &FlxUITooltipManager::defaultStyle);
  c.field("showOnClick", &FlxUITooltipManager::showOnClick);
  c.field("delay", &FlxUITooltipManager::delay);
  c.property("showTooltipArrow", &FlxUITooltipManager::get_showTooltipArrow, &FlxUITooltipManager::set_showTooltipArrow, &FlxUITooltipManager::showTooltipArrow_);
  c.field("_init", &FlxUITooltipManager::_init);
  // These three can be read by name but not assigned: current has to match the list, and
  // lastPosition has to match the last place of the displayed widget, or the next shift would be
  // wrong.
  c.field("tooltip", &FlxUITooltipManager::tooltip).readOnly();
  c.field("current", &FlxUITooltipManager::current).readOnly();
  c.field("lastPosition", &FlxUITooltipManager::lastPosition).readOnly();
  c.method("init", &FlxUITooltipManager::init);
  c.method("update", &FlxUITooltipManager::update);
  c.method("destroy", &FlxUITooltipManager::destroy);
  c.method("add", &FlxUITooltipManager::add);
  c.method("remove", &FlxUITooltipManager::remove);
  c.method("clear", &FlxUITooltipManager::clear);
  c.method("findBtn", &FlxUITooltipManager::findBtn);
  c.method("findObj", &FlxUITooltipManager::findObj);
  c.method("findThing", &FlxUITooltipManager::findThing);
  c.method("doesCurrentTooltipBelongTo", &FlxUITooltipManager::doesCurrentTooltipBelongTo, defaults(true));
  c.method("isVisible", &FlxUITooltipManager::isVisible);
  // For this and the next two the flag defaults to true, so naming only the widget enables it,
  // makes it sticky or shows it.
  c.method("enableTooltipFor", &FlxUITooltipManager::enableTooltipFor, defaults(true));
  c.method("stickyTooltipFor", &FlxUITooltipManager::stickyTooltipFor, defaults(true));
  c.method("showTooltipFor", &FlxUITooltipManager::showTooltipFor, defaults(true));
  c.method("show", &FlxUITooltipManager::show);
  c.method("hide", &FlxUITooltipManager::hide);
  c.method("hideCurrent", &FlxUITooltipManager::hideCurrent);
  c.method("checkAutoFlip", &FlxUITooltipManager::checkAutoFlip);
}

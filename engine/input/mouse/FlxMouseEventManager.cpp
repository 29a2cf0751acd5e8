/*
 * Keeps the registry of mouse registrations and, in each `update`, finds those under the mouse or
 * a touch and runs their callbacks. `_list` is ordered, and its order decides who is hit first and
 * who is hidden behind a registration that lets nothing through. `_overList`, `_downList` and
 * `_clickList` carry state from one pass to the next: who was hovered, who the left button went
 * down on, and who has had a first click. Callbacks may change the registry during a pass, so the
 * pass works on its own held lists and uses `registryRuns_` to notice that everything was cleared.
 */
#include "engine/input/mouse/FlxMouseEventManager.h"

#include <algorithm>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/FlxState.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/input/FlxPointer.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/input/mouse/FlxMouseButton.h"
#include "engine/input/touch/FlxTouch.h"
#include "engine/input/touch/FlxTouchManager.h"
#include "engine/math/FlxPoint.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

using Event = FlxMouseEvent;
using Callback = FlxMouseEvent::Callback;
using List = FlxMouseEventManager::List;

// Asked again before callbacks, because an earlier callback of the same pass may have hidden the
// object. It does not ask for `alive`, which the hit search in `update` does.
bool shown(const FlxObject* o) { return o && o->get_exists() && o->get_visible(); }

// Compares objects, not registrations. A second registration added for an object that is already
// hovered therefore gets no over callback of its own. A destroyed registration holds no object and
// matches nothing.
bool hasObject(const List& list, const FlxObject* o) {
  for (const auto& e : list)
    if (e->object.get() == o) return true;
  return false;
}

// Calls one callback of a registration with its object, both held for the
// call. A copy of the callback runs: it may replace or clear itself.
void call(Event* e, Callback Event::*which) {
  if (!(e->*which)) return;
  Ref<Event> keepEvent(e);
  Ref<FlxObject> object = e->object;
  if (!object) return;
  Callback fn = e->*which;
  fn(object.get());
}

// The current mouse (a callback may replace it), when it takes part.
FlxMouse* mouse() { return FlxG::get_mouse().get(); }

// This and the two helpers below look the button up at every call, so a callback that replaces the
// mouse is honoured by the later steps of the same pass. A missing button counts as not pressed.
bool leftPressed() {
  FlxMouseButton* b = FlxMouseButton::getByID(FlxMouseEvent::LEFT);
  return b && b->get_pressed();
}
bool leftJustPressed() {
  FlxMouseButton* b = FlxMouseButton::getByID(FlxMouseEvent::LEFT);
  return b && b->get_justPressed();
}
bool leftJustReleased() {
  FlxMouseButton* b = FlxMouseButton::getByID(FlxMouseEvent::LEFT);
  return b && b->get_justReleased();
}

int32_t ticks() { return FlxG::game ? FlxG::game->ticks : 0; }

}  // namespace

// ---- life cycle

FlxMouseEventManager::FlxMouseEventManager() {
  _point = FlxPoint::get();
  // Empties the registry before each state switch, so registrations do not outlive the state they
  // were made in. `subscribed_` records that the listener was really added; without signals the
  // manager works but is not cleared by itself.
  if (FlxG::signals && FlxG::signals->preStateSwitch) {
    FlxG::signals->preStateSwitch->add({this, &FlxMouseEventManager::removeAll});
    subscribed_ = true;
  }
}

FlxMouseEventManager::~FlxMouseEventManager() = default;

void FlxMouseEventManager::unsubscribe() {
  // The listener is found by the same object and method pair that the constructor added. The flag
  // drops even when the signals are already gone, so a repeated call does nothing.
  if (subscribed_ && FlxG::signals && FlxG::signals->preStateSwitch)
    FlxG::signals->preStateSwitch->remove({this, &FlxMouseEventManager::removeAll});
  subscribed_ = false;
}

void FlxMouseEventManager::destroy() {
  clearRegistry();
  spare_.clear();
  // Once `_point` is null, `checkOverlap` answers false for every registration.
  if (_point) _point->put();
  _point = nullptr;
  unsubscribe();
  FlxBasic::destroy();
}

// ---- the registry

FlxObject* FlxMouseEventManager::add(FlxObject* object, Callback onMouseDown, Callback onMouseUp,
                                     Callback onMouseOver, Callback onMouseOut, bool mouseChildren,
                                     bool mouseEnabled, bool pixelPerfect, Buttons mouseButtons) {
  // There is no check for an earlier registration. Adding an object twice makes two entries that
  // can both be hit and called, while the per-object settings below reach the first one alone.
  if (!object) return nullptr;
  addEvent(make<FlxMouseEvent>(object, std::move(onMouseDown), std::move(onMouseUp), std::move(onMouseOver),
                               std::move(onMouseOut), mouseChildren, mouseEnabled, pixelPerfect,
                               std::move(mouseButtons)));
  return object;
}

// A registration that lets events through goes in front of the first such one; any other goes to
// the end. With blocking A and passing C in the list, adding passing D gives A, D, C, and then
// adding blocking B gives A, D, C, B.
FlxMouseEvent* FlxMouseEventManager::addEvent(const Ref<FlxMouseEvent>& event) {
  if (!event) return nullptr;
  auto at = _list.end();
  if (event->mouseChildren)
    at = std::find_if(_list.begin(), _list.end(), [](const Ref<FlxMouseEvent>& e) { return e->mouseChildren; });
  _list.insert(at, event);
  return event.get();
}

FlxObject* FlxMouseEventManager::remove(FlxObject* object) {
  if (!object) return nullptr;
  // Held while its registrations go: one of them may hold its last reference.
  Ref<FlxObject> keep(object);
  // Removes every registration of the object, not just the first. Going backwards keeps the
  // entries still to be visited in place after an erase. Destroying a registration drops its
  // callbacks, whose captured objects may change `_list` as they go, so the index is checked
  // against the size again.
  for (size_t i = _list.size(); i-- > 0;) {
    if (i >= _list.size() || _list[i]->object.get() != object) continue;
    // Held because the erase drops the list's own reference before `destroy` is called.
    Ref<FlxMouseEvent> e = _list[i];
    _list.erase(_list.begin() + static_cast<ptrdiff_t>(i));
    e->destroy();
  }
  return object;
}

void FlxMouseEventManager::removeAll() {
  // Tells a pass that is running that the lists it took are out of date; see `finish` in `update`.
  ++registryRuns_;
  List old;
  // The registrations are destroyed from a local list, so code that runs as their callbacks go
  // finds an empty registry and cannot disturb the loop.
  old.swap(_list);
  for (const auto& e : old) e->destroy();
  old.clear();
  _list.swap(old);  // the same list object stays, now empty
  _overList = List();
  _downList = List();
  _clickList = List();
}

// Ends like `removeAll`, but lets go of the over, down and click lists before any registration is
// destroyed.
void FlxMouseEventManager::clearRegistry() {
  ++registryRuns_;
  _overList = List();
  _downList = List();
  _clickList = List();
  List old;
  old.swap(_list);
  for (const auto& e : old) e->destroy();
  _list = List();
}

// A null `list` means the registry itself. The first match wins, and the pointer is borrowed: it
// is good while some list or reference still holds the registration.
FlxMouseEvent* FlxMouseEventManager::get(const FlxObject* object, const List* list) const {
  if (!object) return nullptr;
  for (const auto& e : list ? *list : _list)
    if (e->object.get() == object) return e.get();
  return nullptr;
}

// Rebuilds the registry from the current state's member tree. Reversing puts the last member
// first, and the stable sort then moves those that let events through to the back without mixing
// either half: members A, B (passing), C become C, B, A and then C, A, B. A registration whose
// object is not found in the tree leaves the registry without being destroyed, and with no state
// the registry ends up empty.
void FlxMouseEventManager::reorder() {
  List ordered;
  if (FlxState* state = FlxG::get_state()) {
    std::vector<const FlxTypedGroupBase*> seen;
    traverse(state, ordered, seen);
  }
  std::reverse(ordered.begin(), ordered.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<FlxMouseEvent>& a, const Ref<FlxMouseEvent>& b) {
    return sortByMouseChildren(a.get(), b.get()) < 0;
  });
  _list = std::move(ordered);
}

// Appends to `list` in member order without clearing it first; the reversing and sorting are done
// by `reorder` alone.
void FlxMouseEventManager::traverseFlxGroup(FlxTypedGroupBase* group, List& list) {
  std::vector<const FlxTypedGroupBase*> seen;
  traverse(group, list, seen);
}

void FlxMouseEventManager::traverse(FlxTypedGroupBase* group, List& list,
                                    std::vector<const FlxTypedGroupBase*>& seen) {
  // A group met again (inside itself, or through two parents) adds nothing
  // new: each registration is listed once.
  if (!group || std::find(seen.begin(), seen.end(), group) != seen.end()) return;
  seen.push_back(group);
  for (size_t i = 0; i < group->members.size(); ++i) {
    Ref<FlxBasic> member = group->members[i];
    if (!member) continue;
    // A member that is both a group and an object has its members listed before itself, so after
    // the reversal in `reorder` it comes ahead of them.
    if (FlxTypedGroupBase* inner = FlxTypedGroupBase::resolveGroup(member.get())) traverse(inner, list, seen);
    if (auto* object = dynamic_cast<FlxObject*>(member.get())) {
      // Finds the object's first registration only, so an object registered twice is listed once.
      FlxMouseEvent* e = get(object);
      if (e && std::find(list.begin(), list.end(), e) == list.end()) list.emplace_back(e);
    }
  }
}

int32_t FlxMouseEventManager::sortByMouseChildren(const FlxMouseEvent* a, const FlxMouseEvent* b) {
  if (a->mouseChildren == b->mouseChildren) return 0;
  return a->mouseChildren ? 1 : -1;
}

// ---- per-object settings

void FlxMouseEventManager::setCallback(FlxObject* object, Callback FlxMouseEvent::*which, Callback callback) {
  // A setting for an object that is not registered is silently ignored. An empty callback switches
  // that callback off.
  if (FlxMouseEvent* e = get(object)) e->*which = std::move(callback);
}
void FlxMouseEventManager::setMouseDownCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseDown, std::move(cb));
}
void FlxMouseEventManager::setMouseUpCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseUp, std::move(cb));
}
void FlxMouseEventManager::setMouseOverCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseOver, std::move(cb));
}
void FlxMouseEventManager::setMouseOutCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseOut, std::move(cb));
}
void FlxMouseEventManager::setMouseMoveCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseMove, std::move(cb));
}
void FlxMouseEventManager::setMouseClickCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseClick, std::move(cb));
}
void FlxMouseEventManager::setMouseDoubleClickCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseDoubleClick, std::move(cb));
}
void FlxMouseEventManager::setMouseWheelCallback(FlxObject* o, Callback cb) {
  setCallback(o, &FlxMouseEvent::onMouseWheel, std::move(cb));
}

void FlxMouseEventManager::setObjectMouseEnabled(FlxObject* object, bool mouseEnabled) {
  if (FlxMouseEvent* e = get(object)) e->mouseEnabled = mouseEnabled;
}

void FlxMouseEventManager::setObjectMouseButtons(FlxObject* object, Buttons mouseButtons) {
  if (FlxMouseEvent* e = get(object)) e->mouseButtons = std::move(mouseButtons);
}

void FlxMouseEventManager::setObjectMouseChildren(FlxObject* object, bool mouseChildren) {
  // Held because the erase below drops the registry's reference. The entry is taken out before
  // `addEvent` looks for its new place, so it cannot be found as its own neighbour. It moves even
  // when the flag keeps its value: true puts it ahead of the other passing ones, false at the end.
  Ref<FlxMouseEvent> e(get(object));
  if (!e) return;
  e->mouseChildren = mouseChildren;
  _list.erase(std::find(_list.begin(), _list.end(), e));
  addEvent(e);
}

bool FlxMouseEventManager::isObjectMouseEnabled(const FlxObject* object) const {
  const FlxMouseEvent* e = get(object);
  // An object that is not registered also gives false, so the answer does not tell the two cases
  // apart.
  return e && e->mouseEnabled;
}

bool FlxMouseEventManager::isObjectMouseChildren(const FlxObject* object) const {
  const FlxMouseEvent* e = get(object);
  return e && e->mouseChildren;
}

// ---- hit tests

bool FlxMouseEventManager::pointerOver(FlxMouseEvent* event, FlxPointer& pointer, FlxCamera* camera) {
  // Uses `_point` twice in two coordinate systems: first the position in the camera's view, to
  // reject a pointer outside that camera, then the world position for the object's own test. The
  // second call overwrites the first result, so the order matters. The camera must not be null.
  pointer.getPositionInCameraView(camera, _point);
  if (!camera->containsPoint(_point)) return false;
  pointer.getWorldPosition(camera, _point);
  return checkOverlapWithPoint(event, _point, camera);
}

bool FlxMouseEventManager::checkOverlap(FlxMouseEvent* event) {
  if (!event || !event->object || !_point) return false;
  // The list is held: a hit test of a subclass may change the object's cameras.
  const FlxCameraListRef cameras = event->object->get_cameras();
  if (!cameras) return false;
  // One pointer over the object in one camera is enough. The mouse is tested even while it is
  // disabled, and touches count just as much for over and out; the move, button and wheel steps of
  // `update` read the mouse alone.
  for (size_t c = 0; c < cameras->size(); ++c) {
    Ref<FlxCamera> camera = (*cameras)[c];
    if (!camera) continue;
    if (Ref<FlxMouse> m{mouse()}; m && pointerOver(event, *m, camera.get())) return true;
    if (!FlxG::touches) continue;
    for (size_t t = 0; t < FlxG::touches->list.size(); ++t) {
      Ref<FlxTouch> touch = FlxG::touches->list[t];
      if (touch && pointerOver(event, *touch, camera.get())) return true;
    }
  }
  return false;
}

bool FlxMouseEventManager::checkOverlapWithPoint(FlxMouseEvent* event, const Ref<FlxPoint>& point,
                                                 FlxCamera* camera) {
  // Pixel precision needs a sprite; a plain object with the flag set falls through to its ordinary
  // overlap test.
  if (event->pixelPerfect && event->sprite) return event->sprite->pixelsOverlapPoint(point, 1, camera);
  return event->object && event->object->overlapsPoint(point, true, camera);
}

// ---- the pass

void FlxMouseEventManager::update(double) {
  // A callback that calls `update` again gets nothing done, so a nested pass cannot take the lists
  // this one is working with.
  if (updating_) return;
  // A callback may drop the last outside reference to the manager. Declared before `done`, this
  // one is released after it, so the flag is still there to be written.
  Ref<FlxMouseEventManager> keep(this);
  updating_ = true;
  struct Done {
    bool& flag;
    // Runs on every way out, including an exception from a callback; otherwise the manager would
    // ignore all later updates.
    ~Done() { flag = false; }
  } done{updating_};
  const uint32_t registry = registryRuns_;

  // 1. The registrations under a pointer, in registry order; the first one
  // that does not let events through ends the search.
  List hits = std::move(spare_);
  hits.clear();
  // With passing A, blocking B and C all under the pointer in that order, the hits are A and B.
  // The size is read again each round because a hit test may change the registry.
  for (size_t i = 0; i < _list.size(); ++i) {
    Ref<FlxMouseEvent> e = _list[i];
    const FlxObject* o = e->object.get();
    if (!o || !o->get_alive() || !o->get_exists() || !o->get_visible() || !e->mouseEnabled) continue;
    if (!checkOverlap(e.get())) continue;
    hits.push_back(e);
    if (!e->mouseChildren) break;
  }
  // The previous pass's hits; `_overList` is empty while callbacks run.
  List previous = std::move(_overList);
  // A list that was moved from has no guaranteed content, so it is emptied explicitly.
  _overList = List();
  auto finish = [&](List& over, List& unused) {
    // An unchanged counter means nobody cleared the registry during this pass, and the hits may be
    // kept. Otherwise the emptied over list stands. A plain `remove` does not raise the counter;
    // its registration may stay in the hits, but without an object, and is skipped next time.
    if (registryRuns_ == registry) {
      _overList = std::move(over);
      spare_ = std::move(unused);
    } else {
      spare_ = std::move(hits);  // emptied by a callback: stays empty
    }
    spare_.clear();
  };

  // 2. Out: no longer under the pointer, or no longer shown.
  for (const auto& e : previous) {
    if (!e->onMouseOut) continue;
    const FlxObject* o = e->object.get();
    // A destroyed registration gets no out. One that is still hit but was hidden by an earlier
    // callback does, and so does one whose `mouseEnabled` was turned off while hovered, since it
    // is missing from the new hits.
    if (!o || (shown(o) && hasObject(hits, o))) continue;
    call(e.get(), &Event::onMouseOut);
  }
  // 3. Over: newly under the pointer.
  for (const auto& e : hits) {
    if (!e->onMouseOver || !shown(e->object.get())) continue;
    if (!hasObject(previous, e->object.get())) call(e.get(), &Event::onMouseOver);
  }
  // 4. A disabled (or absent) mouse reports nothing more. The hits still
  // become the over list, so an object reported over is not reported again
  // in every later step, and gets its out when the pointer leaves.
  if (!mouse() || !mouse()->enabled) {
    // `_downList` and `_clickList` are left alone here, and the next pass with an enabled mouse
    // goes on from them.
    finish(hits, previous);
    return;
  }
  // 5. Move.
  if (mouse() && mouse()->get_justMoved())
    for (const auto& e : hits)
      if (e->onMouseMove && shown(e->object.get())) call(e.get(), &Event::onMouseMove);
  // 6. Down, once per listed button that was just pressed.
  auto perButton = [&](Callback Event::*which, bool pressed) {
    for (const auto& e : hits) {
      if (!(e.get()->*which) || !shown(e->object.get())) continue;
      // Indexed, with the size read each round, because the callback may replace or clear this
      // very list. With {-1, -3} and both buttons pressed in the same step the callback runs
      // twice; an id without a button is skipped.
      for (size_t k = 0; k < e->mouseButtons.size(); ++k) {
        FlxMouseButton* b = FlxMouseButton::getByID(e->mouseButtons[k]);
        if (b && (pressed ? b->get_justPressed() : b->get_justReleased())) call(e.get(), which);
      }
    }
  };
  // A press and release that both fall between two steps reach the manager in two separate passes,
  // so even a very quick click goes through step 7 before step 10.
  perButton(&Event::onMouseDown, true);
  // 7. Click candidates: under the pointer when the left button went down.
  if (leftJustPressed())
    for (const auto& e : hits)
      if ((e->onMouseClick || e->onMouseDoubleClick) && shown(e->object.get())) _downList.push_back(e);
  // 8. Up.
  perButton(&Event::onMouseUp, false);
  // 9. A first click waits no longer than the double-click delay.
  if (!_clickList.empty() && ticks() - mouseClickedTime > maxDoubleClickDelay) _clickList = List();
  // 10. Clicks and double clicks, on the left button's release over the
  // object it went down on.
  if (leftJustReleased()) {
    // Set at every left release, even over nothing, and read by step 9 of later passes. If the
    // delay were 500, a first click at tick 1000 would still count at 1500 and be dropped at 1501.
    mouseClickedTime = ticks();
    // Only the release directly before this one can supply the first half of a double click:
    // clicking A, then B, then A again gives A no double click.
    List previousClicks = std::move(_clickList);
    _clickList = List();
    List pressed = std::move(_downList);  // emptied at the release anyway (step 11)
    _downList = List();
    for (const auto& e : pressed) {
      const FlxObject* o = e->object.get();
      if (!shown(o) || !hasObject(hits, o)) continue;
      call(e.get(), &Event::onMouseClick);
      // Asked after the click callback, which may have removed the registration or cleared this
      // callback; it then does not wait for a second click.
      if (!e->onMouseDoubleClick) continue;
      // A double click is not put on `_clickList`, so the next click starts afresh: four quick
      // clicks give two double clicks, not three.
      if (hasObject(previousClicks, e->object.get()))
        call(e.get(), &Event::onMouseDoubleClick);
      else
        _clickList.push_back(e);
    }
  }
  // 11. The press is over.
  if (!_downList.empty() && !leftPressed()) _downList = List();
  // 12. Wheel.
  if (mouse() && mouse()->wheel != 0)
    for (const auto& e : hits)
      if (e->onMouseWheel && shown(e->object.get())) call(e.get(), &Event::onMouseWheel);
  // 13. This pass's hits are the next pass's over list.
  finish(hits, previous);
}

// ---- by name

BT_REFLECT(FlxMouseEventManager, "engine.input.mouse.FlxMouseEventManager") {
  c.scriptable();
  c.ctor<>();
  c.field("_list", &FlxMouseEventManager::_list);
  c.field("_overList", &FlxMouseEventManager::_overList);
  c.field("_downList", &FlxMouseEventManager::_downList);
  c.field("_clickList", &FlxMouseEventManager::_clickList);
  c.field("mouseClickedTime", &FlxMouseEventManager::mouseClickedTime);
  c.field("_point", &FlxMouseEventManager::_point);
  c.field("maxDoubleClickDelay", &FlxMouseEventManager::maxDoubleClickDelay);
  c.method("add", &FlxMouseEventManager::add, defaults(true, true, FlxMouseEvent::Buttons{}));
  // By name, a missing, null or wrong argument is an Error, whereas the C++ method answers a null
  // registration with null.
  c.method("addEvent", [](FlxMouseEventManager& m, Args a) -> Dynamic {
    Ref<FlxMouseEvent> e;
    if (a.empty() || !fromDynamic(a[0], e) || !e) throw Error("FlxMouseEventManager.addEvent: expected FlxMouseEvent");
    return Dynamic(m.addEvent(e));
  });
  c.method("remove", &FlxMouseEventManager::remove);
  c.method("removeAll", &FlxMouseEventManager::removeAll);
  c.method("reorder", &FlxMouseEventManager::reorder);
  c.method("get", &FlxMouseEventManager::get);
  c.method("setMouseDownCallback", &FlxMouseEventManager::setMouseDownCallback);
  c.method("setMouseUpCallback", &FlxMouseEventManager::setMouseUpCallback);
  c.method("setMouseOverCallback", &FlxMouseEventManager::setMouseOverCallback);
  c.method("setMouseOutCallback", &FlxMouseEventManager::setMouseOutCallback);
  c.method("setMouseMoveCallback", &FlxMouseEventManager::setMouseMoveCallback);
  c.method("setMouseClickCallback", &FlxMouseEventManager::setMouseClickCallback);
  c.method("setMouseDoubleClickCallback", &FlxMouseEventManager::setMouseDoubleClickCallback);
  c.method("setMouseWheelCallback", &FlxMouseEventManager::setMouseWheelCallback);
  c.method("setObjectMouseEnabled", &FlxMouseEventManager::setObjectMouseEnabled);
  c.method("setObjectMouseChildren", &FlxMouseEventManager::setObjectMouseChildren);
  c.method("setObjectMouseButtons", &FlxMouseEventManager::setObjectMouseButtons);
  c.method("isObjectMouseEnabled", &FlxMouseEventManager::isObjectMouseEnabled);
  c.method("isObjectMouseChildren", &FlxMouseEventManager::isObjectMouseChildren);
  c.method("clearRegistry", &FlxMouseEventManager::clearRegistry);
}

/*
 * Turns stage touch events into FlxTouch objects and moves them between the active list and the
 * free pool. A begin event finds its touch through the id map or takes one from recycle, while
 * update later pools it once its input reads released. The list, the pool and the map must change
 * together, because the map holds plain pointers that own nothing.
 */
#include "engine/input/touch/FlxTouchManager.h"

#include <algorithm>

#include "engine/input/FlxInputState.h"
#include "platform/Lib.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TouchEvent.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

int32_t FlxTouchManager::maxTouchPoints = 0;

BT_REFLECT(FlxTouchManager, "engine.input.touch.FlxTouchManager") {
  c.scriptable();
  c.staticField("maxTouchPoints", &FlxTouchManager::maxTouchPoints);
  c.field("list", &FlxTouchManager::list).readOnly();
  c.method("getByID", &FlxTouchManager::getByID);
  c.method("getFirst", &FlxTouchManager::getFirst);
  // Wrapped in a lambda because the native method takes an optional pointer to an array; scripts
  // pass nothing and receive a new array.
  c.method("justStarted", [](FlxTouchManager& m, Args) -> Dynamic { return toDynamic(m.justStarted()); });
  c.method("justReleased", [](FlxTouchManager& m, Args) -> Dynamic { return toDynamic(m.justReleased()); });
  c.method("update", &FlxTouchManager::update);
  c.method("reset", &FlxTouchManager::reset);
  c.method("onFocus", &FlxTouchManager::onFocus);
  c.method("onFocusLost", &FlxTouchManager::onFocusLost);
  c.method("destroy", &FlxTouchManager::destroy);
}

namespace {
// Only the addresses matter: three separate objects have three different addresses although their
// values are equal, which gives each handler its own key.
const char kBegin = 0, kEnd = 0, kMove = 0;
}  // namespace

FlxTouchManager::FlxTouchManager() {
  maxTouchPoints = platform::Multitouch::maxTouchPoints();
  platform::Multitouch::inputMode = platform::Multitouch::INPUT_MODE_TOUCH_POINT;
  platform::Sprite* root = platform::Lib::current();
  // Without a root sprite or a stage nothing is registered, and stage_ stays empty, so destroy has
  // no listeners to remove.
  if (platform::Stage* stage = root ? root->stage() : nullptr) {
    stage_ = stage;
    listen(*stage, true);
  }
}

FlxTouchManager::~FlxTouchManager() = default;

// Adds or removes the same three listeners. Each call builds new lambdas, so what stays the same
// between adding and removing is the pair of this manager and the key address.
void FlxTouchManager::listen(platform::Stage& stage, bool add) {
  using platform::Listener;
  using platform::TouchEvent;
  // Held weakly: the stage must not keep a manager alive.
  const std::pair<const char*, Listener> entries[] = {
      {TouchEvent::TOUCH_BEGIN,
       Listener::fromCallable(this, &kBegin, [this](platform::Event& e) {
         if (auto* t = dynamic_cast<TouchEvent*>(&e)) handleTouchBegin(*t);
       })},
      {TouchEvent::TOUCH_END,
       Listener::fromCallable(this, &kEnd, [this](platform::Event& e) {
         if (auto* t = dynamic_cast<TouchEvent*>(&e)) handleTouchEnd(*t);
       })},
      {TouchEvent::TOUCH_MOVE,
       Listener::fromCallable(this, &kMove, [this](platform::Event& e) {
         if (auto* t = dynamic_cast<TouchEvent*>(&e)) handleTouchMove(*t);
       })},
  };
  for (const auto& [type, listener] : entries) {
    if (add)
      stage.addEventListener(type, listener, false, 0, true);
    else
      stage.removeEventListener(type, listener);
  }
}

FlxTouch* FlxTouchManager::getByID(int32_t touchPointID) const {
  // A linear search, so ids may be any integers and need not be small or consecutive.
  for (const auto& [id, touch] : _touchesCache)
    if (id == touchPointID) return touch;
  return nullptr;
}

FlxTouch* FlxTouchManager::getFirst() const { return list.empty() ? nullptr : list.front().get(); }

// Shared by justStarted and justReleased. With a caller's array the result is written there and
// also returned as a copy, so changing the returned vector leaves the caller's array alone.
std::vector<Ref<FlxTouch>> FlxTouchManager::withState(int32_t state, std::vector<Ref<FlxTouch>>* touchArray) const {
  std::vector<Ref<FlxTouch>> fresh;
  std::vector<Ref<FlxTouch>>& out = touchArray ? *touchArray : fresh;
  out.clear();
  // A touch without an input matches no state and is skipped.
  for (const Ref<FlxTouch>& touch : list)
    if (touch->input && touch->input->current == state) out.push_back(touch);
  return out;
}

std::vector<Ref<FlxTouch>> FlxTouchManager::justStarted(std::vector<Ref<FlxTouch>>* touchArray) const {
  return withState(FlxInputState::JUST_PRESSED, touchArray);
}

std::vector<Ref<FlxTouch>> FlxTouchManager::justReleased(std::vector<Ref<FlxTouch>>* touchArray) const {
  return withState(FlxInputState::JUST_RELEASED, touchArray);
}

void FlxTouchManager::handleTouchBegin(platform::TouchEvent& event) {
  if (destroyed_) return;
  const int32_t x = toInt32(event.stageX), y = toInt32(event.stageY);
  // The id stays in the map until update pools the touch, so a finger that returns under the same
  // id before then continues with the same object and gets no second list entry.
  FlxTouch* touch = getByID(event.touchPointID);
  if (touch) {
    touch->setXY(x, y);
    touch->pressure = event.pressure;
  } else {
    touch = recycle(x, y, event.touchPointID, event.pressure);
  }
  // Comes after the position and pressure are set, so the press belongs to the new contact point.
  touch->pressInput();
}

void FlxTouchManager::handleTouchEnd(platform::TouchEvent& event) {
  if (destroyed_) return;
  // The position is not taken from an end event.
  if (FlxTouch* touch = getByID(event.touchPointID)) touch->releaseInput();
}

void FlxTouchManager::handleTouchMove(platform::TouchEvent& event) {
  if (destroyed_) return;
  if (FlxTouch* touch = getByID(event.touchPointID)) {
    touch->setXY(toInt32(event.stageX), toInt32(event.stageY));
    touch->pressure = event.pressure;
  }
}

FlxTouch* FlxTouchManager::recycle(int32_t x, int32_t y, int32_t pointID, double pressure) {
  if (_inactiveTouches.empty()) return add(make<FlxTouch>(x, y, pointID, pressure));
  // The handle is moved out before the slot is popped, which keeps the touch alive until add
  // stores it in the list.
  Ref<FlxTouch> touch = std::move(_inactiveTouches.back());
  _inactiveTouches.pop_back();
  touch->recycle(x, y, pointID, pressure);
  return add(touch);
}

FlxTouch* FlxTouchManager::add(const Ref<FlxTouch>& touch) {
  if (!touch) return nullptr;
  list.push_back(touch);
  // One entry per id: a touch entered under an id that another holds
  // replaces it in the map.
  forget(touch->get_touchPointID());
  // Entered under the id the touch has now, so recycle must set the id before it calls add.
  _touchesCache.emplace_back(touch->get_touchPointID(), touch.get());
  return touch.get();
}

void FlxTouchManager::forget(int32_t touchPointID) {
  // Does nothing when the id has no entry.
  std::erase_if(_touchesCache, [&](const auto& entry) { return entry.first == touchPointID; });
}

void FlxTouchManager::update() {
  // Runs backwards so that an erase shifts only entries already visited. With three touches and
  // the middle one released, index 2 is advanced, index 1 is pooled and index 0 is still the first
  // touch. For an empty list the test fails at once, before the wrapped index is used.
  for (size_t i = list.size(); i-- > 0;) {
    // A copy of the handle, not a reference: the erase below would otherwise leave it naming
    // another entry, and the wrong touch would be pooled.
    Ref<FlxTouch> touch = list[i];
    if (touch->input && touch->input->current == FlxInputState::RELEASED) {
      touch->resetInput();
      forget(touch->get_touchPointID());
      list.erase(list.begin() + std::ptrdiff_t(i));
      _inactiveTouches.push_back(touch);
    } else {
      // A touch that is just released comes here too, which lets its input advance before a later
      // step pools it.
      touch->update();
    }
  }
}

void FlxTouchManager::reset() {
  // The pooled touches keep their old ids, so the map is emptied to stop later events from finding
  // them by those ids.
  _touchesCache.clear();
  for (const Ref<FlxTouch>& touch : list) {
    touch->resetInput();
    _inactiveTouches.push_back(touch);
  }
  list.clear();
}

void FlxTouchManager::destroy() {
  // The stage is held weakly and may be gone already, in which case there is nothing to remove.
  if (Ref<platform::Stage> stage = stage_.lock()) listen(*stage, false);
  stage_ = nullptr;
  // From here on the three event handlers return at once, so no event can take a touch from the
  // emptied pool or create a new one.
  destroyed_ = true;
  for (const Ref<FlxTouch>& touch : list) touch->destroy();
  for (const Ref<FlxTouch>& touch : _inactiveTouches) touch->destroy();
  list.clear();
  _inactiveTouches.clear();
  _touchesCache.clear();
}

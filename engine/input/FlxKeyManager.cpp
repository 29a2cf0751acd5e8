/*
 * Turns key events into presses and releases of one FlxInput per code, and puts a press in a queue
 * when it has to show in a later step. `update` restores hidden presses, ages the inputs, lists
 * the presses this step sees and, if none arrived, takes one from the queue. Queries read the same
 * inputs, by code through the map or in creation order through the array. By-name calls pass
 * through argument checks first and then reach the same methods.
 */
#include "engine/input/FlxKeyManager.h"

#include <algorithm>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "platform/Event.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"
#include "runtime/Reflect.h"

namespace {
// The codes of a by-name list argument: absent elements count as 0 (no key).
std::vector<int32_t> codesOf(const Dynamic& list) {
  std::vector<int32_t> codes;
  for (const Dynamic& element : list.arrayBox()->items) {
    int32_t code = 0;
    // A null element keeps the code 0, while an element of another type that does not convert ends
    // the whole call with an error.
    if (!element.isNull() && !DynTraits<int32_t>::from(element, code))
      throw Error("expected a list of key codes, got " + Reflect::valueTypeName(element));
    codes.push_back(code);
  }
  return codes;
}

// A by-name call taking (codes, ...): an absent list answers false.
template <class F>
Dynamic withCodes(Args a, F&& f) {
  if (a.empty() || a[0].isNull()) return false;
  if (!a[0].isArray()) throw Error("expected a list of key codes, got " + Reflect::valueTypeName(a[0]));
  // The vector owns the codes that the span points into, so `f` may use the span only during the
  // call.
  const std::vector<int32_t> codes = codesOf(a[0]);
  return f(std::span<const int32_t>(codes));
}

// An index past the arguments and an argument of another type both end in the error. The reference
// points to the caller's event and is not an owner.
platform::KeyboardEvent& eventArg(Args a, size_t i) {
  auto* e = i < a.size() ? a[i].objectAs<platform::KeyboardEvent>() : nullptr;
  if (!e) throw Error("expected a keyboard event");
  return *e;
}
}  // namespace

BT_REFLECT(FlxKeyManager, "engine.input.FlxKeyManager") {
  c.scriptable();
  c.field("enabled", &FlxKeyManager::enabled);
  c.field("preventDefaultKeys", &FlxKeyManager::preventDefaultKeys);
  c.field("pressed", &FlxKeyManager::pressed);
  c.field("justPressed", &FlxKeyManager::justPressed);
  c.field("released", &FlxKeyManager::released);
  c.field("justReleased", &FlxKeyManager::justReleased);
  c.field("_keyListArray", &FlxKeyManager::_keyListArray);
  c.property(
      "_keyListMap",
      [](FlxKeyManager& self) {
        // Builds a new map on each read, so adding or removing entries in it does not change the
        // manager; assigning the property does. Inputs of the array are entered first, in scan
        // order, then the codes that only the map holds.
        Dynamic m = Dynamic::intMap();
        for (const Ref<FlxInput>& key : self._keyListArray)
          if (key && self._keyListMap.count(key->ID)) m.intMapBox()->entries.set(key->ID, self._keyListMap[key->ID]);
        for (const auto& [code, key] : self._keyListMap)
          if (!m.intMapBox()->entries.has(code)) m.intMapBox()->entries.set(code, key);
        return m;
      },
      [](FlxKeyManager& self, const Dynamic& v) {
        if (!v.isNull() && (!v.isMap() || !v.intMapBox()))
          throw Error("expected an Int map of inputs, got " + Reflect::valueTypeName(v));
        // The new map is filled completely before it replaces the old one, so an error on a bad
        // entry leaves the manager's map as it was. Null gives an empty map. `_keyListArray` is
        // not touched, so scans go on over the same inputs.
        std::unordered_map<int32_t, Ref<FlxInput>> map;
        if (!v.isNull()) {
          for (const auto& [code, key] : v.intMapBox()->entries.entries()) {
            if (!key.isNull() && !key.objectAs<FlxInput>())
              throw Error("expected an Int map of inputs, got " + Reflect::valueTypeName(key));
            map.emplace(code, Ref<FlxInput>(key.objectAs<FlxInput>()));
          }
        }
        self._keyListMap = std::move(map);
      });
  c.method("onKeyUp", [](FlxKeyManager& self, Args a) { self.onKeyUp(eventArg(a, 0)); });
  c.method("onKeyDown", [](FlxKeyManager& self, Args a) { self.onKeyDown(eventArg(a, 0)); });
  c.method("resolveKeyCode", [](FlxKeyManager& self, Args a) -> Dynamic { return self.resolveKeyCode(eventArg(a, 0)); });
  c.method("handlePreventDefaultKeys",
           [](FlxKeyManager& self, Args a) { self.handlePreventDefaultKeys(argOr(a, 0, 0), eventArg(a, 1)); });
  c.method("getKey", &FlxKeyManager::getKey);
  c.method("checkStatus", &FlxKeyManager::checkStatus);
  c.method("checkStatusUnsafe", &FlxKeyManager::checkStatusUnsafe);
  c.method("checkKeyArrayState", [](FlxKeyManager& self, Args a) {
    // Without a state argument the check is for 0, which is RELEASED.
    const int32_t state = argOr(a, 1, 0);
    return withCodes(a, [&](std::span<const int32_t> codes) { return self.checkKeyArrayState(codes, state); });
  });
  c.method("anyPressed", [](FlxKeyManager& self, Args a) {
    return withCodes(a, [&](std::span<const int32_t> codes) { return self.anyPressed(codes); });
  });
  c.method("anyJustPressed", [](FlxKeyManager& self, Args a) {
    return withCodes(a, [&](std::span<const int32_t> codes) { return self.anyJustPressed(codes); });
  });
  c.method("anyJustReleased", [](FlxKeyManager& self, Args a) {
    return withCodes(a, [&](std::span<const int32_t> codes) { return self.anyJustReleased(codes); });
  });
  c.method("inKeyArray", [](FlxKeyManager& self, Args a) {
    // The list is tested before the event, so an absent list answers false even when no event was
    // passed.
    if (a.empty() || a[0].isNull()) return Dynamic(false);
    platform::KeyboardEvent& event = eventArg(a, 1);
    return withCodes(a, [&](std::span<const int32_t> codes) { return self.inKeyArray(codes, event); });
  });
  c.method("firstPressed", &FlxKeyManager::firstPressed);
  c.method("firstJustPressed", &FlxKeyManager::firstJustPressed);
  c.method("firstJustReleased", &FlxKeyManager::firstJustReleased);
  c.method("getIsDown", &FlxKeyManager::getIsDown);
  c.method("updateKeyStates", &FlxKeyManager::updateKeyStates);
  c.method("update", &FlxKeyManager::update);
  c.method("reset", &FlxKeyManager::reset);
  c.method("onFocus", &FlxKeyManager::onFocus);
  c.method("onFocusLost", &FlxKeyManager::onFocusLost);
  c.method("destroy", &FlxKeyManager::destroy);
  c.implements<IFlxDestroyable>();
}

FlxKeyManager::FlxKeyManager(const KeyListMaker& createKeyList) {
  listenTo(FlxG::get_stage());
  // A game made before it is on a stage takes its keyboard along.
  if (FlxGame* game = FlxG::game.get()) {
    followed_ = game;
    // The listener holds the manager weakly, so being registered on the game does not keep the
    // manager alive.
    Weak<FlxKeyManager> self(this);
    game->addEventListener(platform::Event::ADDED_TO_STAGE,
                           platform::Listener::fromCallable(this, [self, game](platform::Event&) {
                             if (FlxKeyManager* m = self.get()) m->listenTo(game->stage());
                           }));
  }
  // The maker receives a manager that is still being constructed and has no keys yet, so it should
  // only store the pointer and not query it.
  pressed = createKeyList(FlxInputState::PRESSED, this);
  released = createKeyList(FlxInputState::RELEASED, this);
  justPressed = createKeyList(FlxInputState::JUST_PRESSED, this);
  justReleased = createKeyList(FlxInputState::JUST_RELEASED, this);
}

FlxKeyManager::~FlxKeyManager() = default;

void FlxKeyManager::listenTo(platform::Stage* stage) {
  // Being asked for the current stage again changes nothing; without this return the listeners
  // would be removed and added anew, which could change their place among the stage's other
  // listeners.
  if (stage_.get() == stage) return;
  if (Ref<platform::Stage> old = stage_.lock()) {
    old->removeEventListener(platform::KeyboardEvent::KEY_DOWN, platform::Listener(this, &FlxKeyManager::onKeyDown));
    old->removeEventListener(platform::KeyboardEvent::KEY_UP, platform::Listener(this, &FlxKeyManager::onKeyUp));
  }
  // Stored before the null return, so that after `listenTo(nullptr)` a later call with the former
  // stage adds the listeners again.
  stage_ = stage;
  if (!stage) return;
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::Listener(this, &FlxKeyManager::onKeyDown));
  stage->addEventListener(platform::KeyboardEvent::KEY_UP, platform::Listener(this, &FlxKeyManager::onKeyUp));
}

void FlxKeyManager::addKey(int32_t code) {
  if (_keyListMap.count(code)) return;
  // The array and the map share one input object, so ageing it through the array also changes what
  // a lookup by code reads.
  Ref<FlxInput> key = make<FlxInput>(code);
  _keyListArray.push_back(key);
  _keyListMap.emplace(code, key);
}

void FlxKeyManager::onKeyDown(platform::KeyboardEvent& event) {
  const int32_t code = resolveKeyCode(event);
  handlePreventDefaultKeys(code, event);
  // `held_` is kept up to date behind this check too: a key that went down while disabled is
  // unknown to it, and a repeat arriving after enabling counts as a new press.
  if (enabled) updateKeyStates(code, true);
}

void FlxKeyManager::onKeyUp(platform::KeyboardEvent& event) {
  const int32_t code = resolveKeyCode(event);
  handlePreventDefaultKeys(code, event);
  if (enabled) updateKeyStates(code, false);
}

int32_t FlxKeyManager::resolveKeyCode(platform::KeyboardEvent& event) { return event.keyCode; }

void FlxKeyManager::handlePreventDefaultKeys(int32_t keyCode, platform::KeyboardEvent& event) {
  const FlxInput* key = getKey(keyCode);
  // A code without an input is let through even when it is listed.
  if (!key || std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) == preventDefaultKeys.end())
    return;
  event.stopImmediatePropagation();
  event.stopPropagation();
}

// The pointer is borrowed from the map: it must not be kept across `destroy` or an assignment of
// the map.
FlxInput* FlxKeyManager::getKey(int32_t code) const {
  auto it = _keyListMap.find(code);
  return it == _keyListMap.end() ? nullptr : it->second.get();
}

bool FlxKeyManager::checkStatus(int32_t code, int32_t state) const {
  if (code == FlxKey::ANY || code == FlxKey::NONE) {
    const FlxKeyList* list = state == FlxInputState::PRESSED         ? pressed.get()
                             : state == FlxInputState::JUST_PRESSED  ? justPressed.get()
                             : state == FlxInputState::RELEASED      ? released.get()
                             : state == FlxInputState::JUST_RELEASED ? justReleased.get()
                                                                     : nullptr;
    // A state outside the four has no list, so even NONE answers false for it, although a key list
    // made with such a state would answer true.
    if (!list) return false;
    return code == FlxKey::ANY ? list->get_ANY() : list->get_NONE();
  }
  return checkStatusUnsafe(code, state);
}

bool FlxKeyManager::checkStatusUnsafe(int32_t code, int32_t state) const {
  const FlxInput* key = getKey(code);
  return key && key->hasState(state);
}

bool FlxKeyManager::checkKeyArrayState(std::span<const int32_t> codes, int32_t state) const {
  // Goes through `checkStatus`, so ANY or NONE inside the list works as a question about all keys.
  // An empty list answers false.
  return std::any_of(codes.begin(), codes.end(), [&](int32_t code) { return checkStatus(code, state); });
}

bool FlxKeyManager::anyPressed(std::span<const int32_t> codes) const {
  return checkKeyArrayState(codes, FlxInputState::PRESSED);
}
bool FlxKeyManager::anyJustPressed(std::span<const int32_t> codes) const {
  return checkKeyArrayState(codes, FlxInputState::JUST_PRESSED);
}
bool FlxKeyManager::anyJustReleased(std::span<const int32_t> codes) const {
  return checkKeyArrayState(codes, FlxInputState::JUST_RELEASED);
}

int32_t FlxKeyManager::firstWith(int32_t state) const {
  // Creation order decides, not the order of pressing: with inputs created as 65, 66 and both
  // down, the result is 65 even if 66 went down first.
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key && key->hasState(state)) return key->ID;
  return -1;
}

int32_t FlxKeyManager::firstPressed() const { return firstWith(FlxInputState::PRESSED); }
int32_t FlxKeyManager::firstJustPressed() const { return firstWith(FlxInputState::JUST_PRESSED); }
int32_t FlxKeyManager::firstJustReleased() const { return firstWith(FlxInputState::JUST_RELEASED); }

std::vector<Ref<FlxInput>> FlxKeyManager::getIsDown() const {
  // The result holds strong references, so its inputs outlive a `destroy` of the manager.
  std::vector<Ref<FlxInput>> down;
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key && key->get_pressed()) down.push_back(key);
  return down;
}

bool FlxKeyManager::inKeyArray(std::span<const int32_t> codes, platform::KeyboardEvent& event) {
  const int32_t code = resolveKeyCode(event);
  // ANY in the list matches whatever key the event carries, even one without an input; NONE has no
  // special meaning here.
  return std::any_of(codes.begin(), codes.end(), [&](int32_t c) { return c == code || c == FlxKey::ANY; });
}

bool FlxKeyManager::isHeld(int32_t code) const {
  // Follows the keyboard events and not the input's state: a key whose press still waits is held
  // here while its input may read released.
  return std::find(held_.begin(), held_.end(), code) != held_.end();
}

bool FlxKeyManager::waiting(int32_t code) const {
  return std::find(waiting_.begin(), waiting_.end(), code) != waiting_.end();
}

// `held_` tells a first down event from a repeat. A first one either presses the input at once,
// joins `waiting_` or, with the queue full, is dropped. Two taps of one key within a frame show as
// just pressed in the next two steps: the first tap directly, the second from the queue.
void FlxKeyManager::updateKeyStates(int32_t code, bool down) {
  FlxInput* key = getKey(code);
  if (!key) return;
  if (down) {
    if (isHeld(code)) {
      // The system's repeat while the key is held: no new press. A key
      // released meanwhile (a switch let go of it) is pressed again.
      if (!key->get_pressed() && !waiting(code)) {
        key->press();
        arrived_.push_back(code);
      } else if (key->pressUnseen()) {
        // Before any step saw the press: listeners of this event read the
        // key as held (a repeat is no press for them), and the next step
        // still sees the press.
        key->current = FlxInputState::PRESSED;
        // Remembered so that `unhide` can restore the just state before the next step. Further
        // repeats no longer count as unseen, because `current` is now PRESSED, and so add no
        // second entry.
        hidden_.push_back(code);
      }
      return;
    }
    // Recorded before the queue is looked at, so a queued or dropped press also counts as down and
    // the next down event of the key is taken as a repeat.
    held_.push_back(code);
    if (!waiting_.empty() || key->get_justPressed()) {
      // Behind the presses that wait, or the key's last press has not had
      // its step yet: this one gets a step of its own later (past the
      // queue's bound, a flood of presses, it is dropped).
      if (waiting_.size() < kMaxWaitingPresses) waiting_.push_back(code);
      return;
    }
    // Still down from a press handed over while it was held: a new press.
    if (key->get_pressed()) key->reset();
    // On a key that is already down `press` would give PRESSED, with no just state. After the
    // reset it gives current 2, last 0, which `pressUnseen` recognises until the next update.
    key->press();
    arrived_.push_back(code);
    return;
  }
  // A release without a recorded press finds nothing to erase and goes on.
  held_.erase(std::remove(held_.begin(), held_.end(), code), held_.end());
  // A press that waits takes its release along when it shows.
  if (waiting(code)) return;
  if (key->pressUnseen()) {
    // Pressed and let go within one frame: the press is not lost.
    key->releaseAfterStep = true;
  } else {
    // On a key that is already up this ends in RELEASED, so a stray key up does not make a new
    // just released state.
    key->release();
  }
}

void FlxKeyManager::unhide() {
  // Presses a repeat hid from its listeners show as just pressed (and a key
  // let go since is let go a step later).
  for (const int32_t code : hidden_) {
    FlxInput* key = getKey(code);
    // An input that has since moved to another state, such as RELEASED or a new JUST_PRESSED, is
    // left alone.
    if (!key || (key->current != FlxInputState::PRESSED && key->current != FlxInputState::JUST_RELEASED)) continue;
    // Has to be read before `current` is overwritten. For a key pressed, repeated and let go in
    // one frame, `current` is -1 here: the flag is set, `current` becomes 2, and the update after
    // the coming one lets the key go.
    key->releaseAfterStep = key->current == FlxInputState::JUST_RELEASED;
    key->current = FlxInputState::JUST_PRESSED;
  }
  hidden_.clear();
}

void FlxKeyManager::update() {
  // Comes before the ageing: restored afterwards, the press would have `current` 2 but `last` 1,
  // and would read just pressed for two steps.
  unhide();
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key) key->update();
  // Collected after the ageing, from inputs that still read just pressed. The search keeps a code
  // that arrived twice from being listed twice.
  shownThisStep_.clear();
  for (const int32_t code : arrived_)
    if (const FlxInput* key = getKey(code); key && key->get_justPressed() &&
        std::find(shownThisStep_.begin(), shownThisStep_.end(), code) == shownThisStep_.end())
      shownThisStep_.push_back(code);
  // A waiting press shows in a step that shows no other press.
  const bool others = !arrived_.empty();
  arrived_.clear();
  // Shows at most one press per step; the loop goes on only past codes that have no input, which
  // handed-over presses may contain.
  while (!others && !waiting_.empty()) {
    const int32_t code = waiting_.front();
    waiting_.pop_front();
    FlxInput* key = getKey(code);
    if (!key) continue;
    // Seen by this step; the next one lets it go unless the key is down
    // (and no later press of it waits to take the release along).
    key->current = FlxInputState::JUST_PRESSED;
    // The ageing of this step has already run, so `last` is set by hand. Otherwise the next update
    // would only copy `current`, and the press would last two steps.
    key->last = FlxInputState::JUST_PRESSED;
    // With 65 queued twice, the first showing sets the flag because the second still waits. The
    // next update makes the key just released, and the second showing then makes it just pressed
    // again within that same update.
    key->releaseAfterStep = !isHeld(code) || waiting(code);
    shownThisStep_.push_back(code);
    break;
  }
}

void FlxKeyManager::reset() {
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key) key->release();
  held_.clear();
  arrived_.clear();
  // If the hidden codes stayed, the next `unhide` would find their inputs JUST_RELEASED and turn
  // them back into presses.
  hidden_.clear();
  waiting_.clear();
  shownThisStep_.clear();
}

void FlxKeyManager::onStateSwitch() {
  // A hidden press reads PRESSED and would be released below as if a step had seen it; restoring
  // it first lets `pressUnseen` keep it. `held_`, `arrived_` and `waiting_` stay, so the next
  // update can still list and show those presses.
  unhide();
  for (const Ref<FlxInput>& key : _keyListArray)
    if (key && !key->pressUnseen()) key->release();
  // What the last screen's step saw is that screen's.
  shownThisStep_.clear();
}

void FlxKeyManager::handOverPresses(std::span<const int32_t> codes) {
  // Handing over 1, 2 while 3 waits gives 1, 2, 3. The bound cuts from the back: 10 codes put
  // before 60 waiting ones leave 64, and the 6 newest are lost.
  waiting_.insert(waiting_.begin(), codes.begin(), codes.end());
  if (waiting_.size() > kMaxWaitingPresses) waiting_.resize(kMaxWaitingPresses);
}

void FlxKeyManager::destroy() {
  held_.clear();
  arrived_.clear();
  hidden_.clear();
  waiting_.clear();
  shownThisStep_.clear();
  // The four state lists stay and now read an empty array, so their ANY answers false and NONE
  // true.
  _keyListArray.clear();
  _keyListMap.clear();
  listenTo(nullptr);
  // The removal passes an empty callable with the same owner, so it relies on the listener being
  // matched by its owner and not by its callable.
  if (Ref<FlxGame> game = followed_.lock())
    game->removeEventListener(platform::Event::ADDED_TO_STAGE, platform::Listener::fromCallable(this, [](platform::Event&) {}));
  followed_ = nullptr;
}

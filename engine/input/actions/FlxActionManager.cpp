/*
 * Keeps a list of action sets and a register of integer slots that say which list index each
 * device has activated. The slots are the source and the sets' active flags are derived from them:
 * the manager's edits of the list or the slots end in onChange, which clears the flags and marks
 * them again. An update then walks the list and hands each set its turn. Connection and
 * state-switch signals reach the manager through listeners joined in the constructor and left in
 * destroy or the destructor. The last part turns the list into JSON text and back, carrying names
 * but no activations.
 */
#include "engine/input/actions/FlxActionManager.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/input/actions/ActionSetText.h"
#include "engine/input/actions/FlxSteamController.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadManager.h"
#include "engine/system/frontEnds/SignalFrontEnd.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

// The names stand in the order of the enumerators' values 0, 1 and 2, so a new policy needs its
// name at the matching place.
BT_REFLECT_ENUM(ResetPolicy, "engine.input.actions.ResetPolicy") { e.values({"NONE", "ALL_SETS", "DEFAULT_SET_ONLY"}); }

BT_REFLECT(ActionSetRegister, "engine.input.actions.ActionSetRegister") {
  c.scriptable();
  c.ctor<>();
  c.field("mouseSet", &ActionSetRegister::mouseSet);
  c.field("keyboardSet", &ActionSetRegister::keyboardSet);
  c.field("gamepadAllSet", &ActionSetRegister::gamepadAllSet);
  c.field("steamControllerAllSet", &ActionSetRegister::steamControllerAllSet);
  c.method("destroy", &ActionSetRegister::destroy);
}

BT_REFLECT(FlxActionManager, "engine.input.actions.FlxActionManager") {
  c.scriptable();
  c.ctor<>();
  // Read-only because the manager's methods call through register_ mostly without a null check; a
  // script that cleared it would break the next onChange.
  c.field("register", &FlxActionManager::register_).readOnly();
  c.field("defaultSet", &FlxActionManager::defaultSet).readOnly();
  c.field("resetOnStateSwitch", &FlxActionManager::resetOnStateSwitch);
  c.property("numSets", &FlxActionManager::get_numSets);
  c.method("getSet", &FlxActionManager::getSet);
  c.method("getSetIndex", &FlxActionManager::getSetIndex);
  c.method("getSetName", &FlxActionManager::getSetName);
  c.method("onChange", &FlxActionManager::onChange);
  c.method("exportToJson", &FlxActionManager::exportToJson);
  c.method("destroy", &FlxActionManager::destroy);
}

namespace {

// The value -1, an empty slot, fails this test, so callers can pass a slot as it is without
// checking for "no set" first.
bool validIn(int32_t index, const ActionSetRegister::SetList& sets) {
  return index >= 0 && static_cast<size_t>(index) < sets.size();
}

// Records (doActivate) or clears the activation of setIndex in one slot.
// Clearing touches a slot only when it names setIndex (-1: any set).
void applyToSlot(int32_t& slot, int32_t setIndex, bool doActivate) {
  if (doActivate) {
    // A slot holds one set at a time: activating a second set for the same device replaces the
    // first instead of adding to it.
    slot = setIndex;
  } else if (setIndex == -1 || slot == setIndex) {
    // With the slot at 2, clearing 2 or -1 leaves -1, while clearing 1 leaves the 2 in place.
    slot = -1;
  }
}

// Entries naming the removed index become -1, later ones move down.
void renumberSlot(int32_t& slot, int32_t removedIndex) {
  // Removing index 1 turns slots 0, 1, 2 and -1 into 0, -1, 1 and -1. An empty slot lies below
  // every real index, so it passes through unchanged.
  if (slot == removedIndex) {
    slot = -1;
  } else if (slot > removedIndex) {
    --slot;
  }
}

// The gamepad model's name in lower case ("xinput").
std::string modelText(const FlxGamepad& gamepad) {
  // The null pointer serves to pick the enum by its type; no gamepad model is read through it.
  std::string text = btEnumOf(static_cast<FlxGamepadModel*>(nullptr)).valueName(static_cast<int32_t>(gamepad.get_model()));
  if (text.empty()) text = "null";
  // The cast to unsigned char comes first because std::tolower is undefined for negative values
  // other than EOF, and a plain char can be negative.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The -1 given without a gamepad manager needs no special case in the callers: setForDevice
// ignores negative ids and the lookup in getSetActivatedForDevice answers "no set" for them.
int32_t firstActiveGamepadID() { return FlxG::gamepads ? FlxG::gamepads->getFirstActiveGamepadID() : -1; }

}  // namespace

// ------------------------------------------------------------ register

ActionSetRegister::ActionSetRegister() { FlxSteamController::init(); }

void ActionSetRegister::activate(int32_t setIndex, FlxInputDevice device, int32_t deviceID) {
  setActivate(setIndex, device, deviceID, true);
}

// Serves gamepads and controllers alike: the caller passes its kind's own list and whole-kind slot
// by reference, with the first active id already looked up. NONE and ALL are settled first because
// they are markers and must not reach the code that uses the id as a list position.
void ActionSetRegister::setForDevice(int32_t setIndex, int32_t deviceID, bool doActivate, int32_t firstActive,
                                     std::vector<int32_t>& perDevice, int32_t& allSet) {
  // NONE clears setIndex from the per-device entries even when doActivate is true, and leaves the
  // whole-kind slot alone.
  if (deviceID == FlxInputDeviceID::NONE) {
    clearSetFromArray(setIndex, perDevice);
    return;
  }
  if (deviceID == FlxInputDeviceID::ALL) {
    if (doActivate) {
      // Activating for the whole kind empties all per-device entries. Left in place they would be
      // hidden by the whole-kind slot and come back into force once that slot is cleared.
      clearSetFromArray(-1, perDevice);
    } else {
      clearSetFromArray(setIndex, perDevice);
    }
    applyToSlot(allSet, setIndex, doActivate);
    return;
  }
  const int32_t id = deviceID == FlxInputDeviceID::FIRST_ACTIVE ? firstActive : deviceID;
  if (id < 0) return;  // no active device, or an id that names none
  if (id > MAX_DEVICE_ID) {
    BT_TRACE("Action sets: device id " + std::to_string(id) + " is above " + std::to_string(MAX_DEVICE_ID) +
             "; activation ignored");
    return;
  }
  const size_t at = static_cast<size_t>(id);
  if (at >= perDevice.size()) {
    // An id past the end has no entry to clear, so a deactivation does not grow the list.
    if (!doActivate) return;
    // The filler must be -1, since 0 would name the first set. Activating set 2 for id 3 on an
    // empty list gives -1, -1, -1, 2.
    perDevice.resize(at + 1, -1);
  }
  applyToSlot(perDevice[at], setIndex, doActivate);
}

// Picks the slots by device kind and changes nothing but slots; the sets' active flags follow at
// the next markActiveSets. The device id has no effect for the mouse and the keyboard, which have
// one slot each.
void ActionSetRegister::setActivate(int32_t setIndex, FlxInputDevice device, int32_t deviceID, bool doActivate) {
  switch (device) {
    case FlxInputDevice::MOUSE: applyToSlot(mouseSet, setIndex, doActivate); return;
    case FlxInputDevice::KEYBOARD: applyToSlot(keyboardSet, setIndex, doActivate); return;
    case FlxInputDevice::GAMEPAD:
      setForDevice(setIndex, deviceID, doActivate,
                   deviceID == FlxInputDeviceID::FIRST_ACTIVE ? firstActiveGamepadID() : -1, gamepadSets,
                   gamepadAllSet);
      return;
    case FlxInputDevice::STEAM_CONTROLLER:
      setForDevice(setIndex, deviceID, doActivate, FlxSteamController::getFirstActiveHandle(), steamControllerSets,
                   steamControllerAllSet);
      return;
    case FlxInputDevice::ALL:
      setActivate(setIndex, FlxInputDevice::MOUSE, deviceID, doActivate);
      setActivate(setIndex, FlxInputDevice::KEYBOARD, deviceID, doActivate);
      setActivate(setIndex, FlxInputDevice::GAMEPAD, deviceID, doActivate);
      return;
    // NONE as the device turns the call into a clearing one whatever doActivate says.
    // deactivateSet relies on this to take a set from several device kinds in one call.
    case FlxInputDevice::NONE: setActivate(setIndex, FlxInputDevice::ALL, deviceID, false); return;
    default: return;
  }
}

// The flags are cleared before any device is read, and the syncDevice calls after that can switch
// them on but not off, so the devices' choices add up. With the mouse and keyboard on set 0 and a
// gamepad on set 1, sets 0 and 1 end active and set 2 inactive.
void ActionSetRegister::markActiveSets(const SetList& sets) {
  for (const Ref<FlxActionSet>& set : sets)
    if (set) set->active = false;
  syncDevice(FlxInputDevice::MOUSE, sets);
  syncDevice(FlxInputDevice::KEYBOARD, sets);
  syncDevice(FlxInputDevice::GAMEPAD, sets);
  syncDevice(FlxInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(FlxInputDevice device, const SetList& sets) {
  auto mark = [&](int32_t index) {
    // Slots are public and some can be written by scripts, so an index past the end of the list
    // has to be skipped here, as does a null set.
    if (validIn(index, sets) && sets[static_cast<size_t>(index)]) sets[static_cast<size_t>(index)]->active = true;
  };
  auto markGroup = [&](int32_t allSet, const std::vector<int32_t>& perDevice) {
    // A valid whole-kind slot overrides the per-device entries. With gamepadAllSet at 1 and
    // gamepadSets holding 0 and 2, set 1 alone is marked; with gamepadAllSet at -1, sets 0 and 2
    // are.
    if (validIn(allSet, sets)) {
      mark(allSet);
      return;
    }
    for (int32_t index : perDevice) mark(index);
  };
  switch (device) {
    case FlxInputDevice::MOUSE: mark(mouseSet); return;
    case FlxInputDevice::KEYBOARD: mark(keyboardSet); return;
    case FlxInputDevice::GAMEPAD: markGroup(gamepadAllSet, gamepadSets); return;
    case FlxInputDevice::STEAM_CONTROLLER: markGroup(steamControllerAllSet, steamControllerSets); return;
    default: return;
  }
}

// Has to reach every slot the register keeps: one left out would name a different set after the
// removal. A new slot or list needs its line here too.
void ActionSetRegister::removeIndex(int32_t removedIndex) {
  renumberSlot(mouseSet, removedIndex);
  renumberSlot(keyboardSet, removedIndex);
  renumberSlot(gamepadAllSet, removedIndex);
  renumberSlot(steamControllerAllSet, removedIndex);
  for (int32_t& slot : gamepadSets) renumberSlot(slot, removedIndex);
  for (int32_t& slot : steamControllerSets) renumberSlot(slot, removedIndex);
}

// Entries are blanked, not erased, because an entry's position is the device id; erasing one would
// hand the later entries to other devices.
void ActionSetRegister::clearSetFromArray(int32_t setIndex, std::vector<int32_t>& list) {
  for (int32_t& slot : list)
    if (setIndex == -1 || slot == setIndex) slot = -1;
}

void ActionSetRegister::update(const SetList& sets) {
  for (size_t i = 0; i < sets.size(); ++i) {
    // The local reference keeps the set alive through its own update, even if a callback takes it
    // out of the list, and the loop rereads the size each round for the same reason.
    Ref<FlxActionSet> set = sets[i];
    if (set) set->update();
  }
}

void ActionSetRegister::destroy() {
  gamepadSets.clear();
  steamControllerSets.clear();
}

// The second sum adds up the running first sum, which makes the result depend on order. The list
// 1, 2 gives a = 3 and b = 1 + 3 = 4, so 4 * 256 + 3 = 1027; the list 2, 1 gives a = 3 and b = 2 +
// 3 = 5, so 1283.
int32_t ActionSetRegister::cheapChecksum(const std::vector<int32_t>* list) {
  if (!list) return 0;
  int32_t a = 0;
  int32_t b = 0;
  for (int32_t v : *list) {
    // 32-bit sums that wrap, as the checksum is defined on 32-bit integers
    // (done unsigned: a signed overflow would be undefined).
    a = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(v)) % 255;
    b = static_cast<int32_t>(static_cast<uint32_t>(b) + static_cast<uint32_t>(a)) % 255;
  }
  return static_cast<int32_t>((static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(a));
}

// Does nothing when the handle is already on setIndex or no list is given. Otherwise the old set
// lets go of the handle before the new one takes it, and an index outside the list, such as -1,
// skips its half of the exchange.
void ActionSetRegister::changeSteamControllerActionSet(int32_t handle, int32_t setIndex, const SetList* sets) {
  const int32_t current = FlxSteamController::getCurrentActionSet(handle);
  if (current == setIndex || !sets) return;
  if (validIn(current, *sets)) (*sets)[static_cast<size_t>(current)]->attachSteamController(handle, false);
  if (validIn(setIndex, *sets)) (*sets)[static_cast<size_t>(setIndex)]->attachSteamController(handle, true);
}

// ------------------------------------------------------------- manager

FlxActionManager::FlxActionManager()
    : register_(make<ActionSetRegister>()),
      deviceDisconnected(make<DeviceSignal>()),
      deviceConnected(make<DeviceSignal>()),
      inputsChanged(make<FlxSignal1<FlxAction*>>()) {
  // Comes after the members are built, because the handlers joined here use the register and
  // dispatch on the manager's own signals.
  connect();
}

// Covers a manager released without destroy, whose listeners would otherwise stay joined to
// signals that outlive it.
FlxActionManager::~FlxActionManager() { disconnect(); }

void FlxActionManager::connect() {
  if (FlxG::gamepads) {
    gamepadConnectedSource_ = FlxG::gamepads->deviceConnected;
    gamepadDisconnectedSource_ = FlxG::gamepads->deviceDisconnected;
    if (gamepadConnectedSource_) gamepadConnectedSource_->add({this, &FlxActionManager::onDeviceConnected});
    if (gamepadDisconnectedSource_) gamepadDisconnectedSource_->add({this, &FlxActionManager::onDeviceDisconnected});
  }
  // These two callbacks are static and hold one listener each, so assigning them replaces any
  // earlier manager's. That is why disconnect compares identities before it clears them.
  FlxSteamController::onControllerConnect = {this, &FlxActionManager::updateSteamControllers};
  FlxSteamController::onOriginUpdate = {this, &FlxActionManager::updateSteamOrigins};
  if (FlxG::signals && FlxG::signals->preStateSwitch) {
    stateSwitchSource_ = FlxG::signals->preStateSwitch;
    stateSwitchSource_->add({this, &FlxActionManager::onStateSwitched});
  }
}

void FlxActionManager::disconnect() {
  // Identities only: no listener object (and no weak handle to this) is
  // made, so this also runs from the destructor.
  if (gamepadConnectedSource_)
    gamepadConnectedSource_->removeById(FlxListenerId::of(this, &FlxActionManager::onDeviceConnected));
  if (gamepadDisconnectedSource_)
    gamepadDisconnectedSource_->removeById(FlxListenerId::of(this, &FlxActionManager::onDeviceDisconnected));
  if (stateSwitchSource_) stateSwitchSource_->removeById(FlxListenerId::of(this, &FlxActionManager::onStateSwitched));
  // With the sources dropped, a second disconnect finds nothing to leave, so the destructor can
  // run it again after destroy.
  gamepadConnectedSource_ = nullptr;
  gamepadDisconnectedSource_ = nullptr;
  stateSwitchSource_ = nullptr;
  // The service's callbacks are taken back only while they are still ours.
  if (FlxSteamController::onControllerConnect.id() ==
      FlxListenerId::of(this, &FlxActionManager::updateSteamControllers))
    FlxSteamController::onControllerConnect = nullptr;
  if (FlxSteamController::onOriginUpdate.id() == FlxListenerId::of(this, &FlxActionManager::updateSteamOrigins))
    FlxSteamController::onOriginUpdate = nullptr;
}

int32_t FlxActionManager::addSet(const Ref<FlxActionSet>& set) {
  if (!set || destroyed_) return -1;
  // Compares identity, not names: two different sets with the same name are both accepted here,
  // whereas initFromJson refuses a repeated name.
  if (std::find(sets.begin(), sets.end(), set) != sets.end()) return -1;
  sets.push_back(set);
  // Recomputes the new set's flag as well: a set that arrives marked active while no slot names
  // its index comes out inactive.
  onChange();
  return get_numSets() - 1;
}

// Expects an index within the list; both callers make sure of it. The erase and the renumbering
// belong together and come before onChange, which would otherwise mark the wrong sets. With sets
// A, B, C and the mouse on 2, removing index 1 moves C to 1 and the mouse slot with it.
void FlxActionManager::removeSetAt(size_t index, bool destroy) {
  // Holds the set past the erase, which may drop the last other reference, so that it can still be
  // compared and destroyed below.
  Ref<FlxActionSet> set = sets[index];
  sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(index));
  register_->removeIndex(static_cast<int32_t>(index));
  if (defaultSet == set) defaultSet = nullptr;
  if (destroy) FlxDestroyUtil::destroy(set);
  onChange();
}

bool FlxActionManager::removeSet(const Ref<FlxActionSet>& set, bool destroy) {
  if (!set || destroyed_) return false;
  auto at = std::find(sets.begin(), sets.end(), set);
  if (at == sets.end()) return false;
  removeSetAt(static_cast<size_t>(at - sets.begin()), destroy);
  return true;
}

Ref<FlxActionSet> FlxActionManager::getSet(int32_t index) const {
  return validIndex(index) ? sets[static_cast<size_t>(index)] : nullptr;
}

// Names need not be unique, so the lowest index with that name is the answer.
int32_t FlxActionManager::getSetIndex(const std::string& name) const {
  for (size_t i = 0; i < sets.size(); ++i)
    if (sets[i] && sets[i]->name == name) return static_cast<int32_t>(i);
  return -1;
}

std::string FlxActionManager::getSetName(int32_t index) const {
  return validIndex(index) ? sets[static_cast<size_t>(index)]->name : std::string();
}

bool FlxActionManager::addAction(const Ref<FlxAction>& action, int32_t setIndex) {
  if (!action || destroyed_) return false;
  if (sets.empty()) {
    // Runs when the list is empty, whatever setIndex asks for. On an empty manager a call with
    // setIndex 2 still creates the default set at index 0, then fails the index check and returns
    // false.
    defaultSet = make<FlxActionSet>("default");
    addSet(defaultSet);
    // Index 0 is right because the set was just added to an empty list. This puts 0 in the mouse,
    // keyboard and whole-kind gamepad slots, so actions work without an explicit activateSet.
    register_->activate(0, FlxInputDevice::ALL, FlxInputDeviceID::ALL);
    // The register was written directly, so the flags have to be recomputed here for the default
    // set to become active.
    onChange();
  }
  const bool added = validIndex(setIndex) && sets[static_cast<size_t>(setIndex)]->add(action);
  onChange();
  return added;
}

bool FlxActionManager::addActions(const std::vector<Ref<FlxAction>>& actions, int32_t setIndex) {
  bool all = true;
  // The call stands left of the && so that the remaining actions are still added after one has
  // failed; the other way round, the first failure would skip the rest.
  for (const Ref<FlxAction>& action : actions) all = addAction(action, setIndex) && all;
  return all;
}

bool FlxActionManager::removeAction(const Ref<FlxAction>& action, int32_t setIndex) {
  const bool removed = validIndex(setIndex) && sets[static_cast<size_t>(setIndex)]->remove(action);
  onChange();
  return removed;
}

void FlxActionManager::activateSet(int32_t setIndex, FlxInputDevice device, int32_t deviceID) {
  if (destroyed_) return;
  // An index without a set is not recorded: kept, it would activate
  // whichever set later comes to sit at that index.
  if (!validIndex(setIndex)) return;
  register_->activate(setIndex, device, deviceID);
  onChange();
}

void FlxActionManager::deactivateSet(int32_t setIndex, int32_t deviceID) {
  if (destroyed_) return;
  // The device id matters for the gamepads alone: deactivateSet(2, 1) clears set 2 from the mouse,
  // the keyboard and gamepad 1, while the default ALL clears it from every gamepad entry and the
  // whole-kind slot. The index is not checked, so -1 clears whatever set those slots name.
  register_->setActivate(setIndex, FlxInputDevice::NONE, deviceID, false);
  onChange();
}

Ref<FlxActionSet> FlxActionManager::getSetActivatedForDevice(FlxInputDevice device, int32_t deviceID) const {
  if (destroyed_) return nullptr;
  const ActionSetRegister& r = *register_;
  // Reads an entry without growing the list; an id that has no entry gives -1, which getSet turns
  // into null at the end.
  auto entry = [](const std::vector<int32_t>& list, int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)] : -1;
  };
  int32_t index = -1;
  switch (device) {
    case FlxInputDevice::MOUSE: index = r.mouseSet; break;
    case FlxInputDevice::KEYBOARD: index = r.keyboardSet; break;
    case FlxInputDevice::GAMEPAD:
      if (deviceID == FlxInputDeviceID::NONE) return nullptr;
      if (deviceID == FlxInputDeviceID::FIRST_ACTIVE) {
        index = entry(r.gamepadSets, firstActiveGamepadID());
      } else if (deviceID == FlxInputDeviceID::ALL || r.gamepadAllSet != -1) {
        // A whole-kind activation also answers for a single gamepad id, in line with syncDevice,
        // which ignores the per-gamepad entries while that slot is set.
        index = r.gamepadAllSet;
      } else {
        index = entry(r.gamepadSets, deviceID);
      }
      break;
    case FlxInputDevice::STEAM_CONTROLLER:
      if (deviceID == FlxInputDeviceID::NONE) return nullptr;
      if (deviceID == FlxInputDeviceID::ALL || r.steamControllerAllSet != -1) {
        index = r.steamControllerAllSet;
      } else {
        index = entry(r.steamControllerSets, deviceID);
      }
      break;
    case FlxInputDevice::ALL:
      if (deviceID != FlxInputDeviceID::ALL) return nullptr;
      index = r.gamepadAllSet;
      break;
    default: return nullptr;
  }
  return getSet(index);
}

// Has to follow any direct write to the register's slots, from scripts too, since the slots alone
// do not change which sets are active.
void FlxActionManager::onChange() {
  if (!destroyed_) register_->markActiveSets(sets);
}

void FlxActionManager::update() {
  // The updating_ test stops an action's callback from starting a second pass inside the first,
  // which would share updatePass_ with it.
  if (destroyed_ || updating_) return;
  // One pass per update step: a second call in the same step (the manager
  // updated by game code as well as by the input front end) would run every
  // action's callback again.
  if (FlxG::game) {
    // Without a game there is no step counter to compare, and each call then runs a full pass.
    const int64_t step = FlxG::game->updateSteps;
    if (step == lastUpdateStep_) return;
    lastUpdateStep_ = step;
  }
  // A callback may release the last outside reference to the manager; this one keeps it alive
  // until updating_ has been written below.
  Ref<FlxActionManager> hold(this);
  updating_ = true;
  {
    // The inner block ends the pass object before updating_ is cleared, so updatePass_ is free
    // again by the time another update can start.
    FlxActionSet::UpdatePass pass(updatePass_);
    // Goes by index and rereads the size because callbacks may add or remove sets, which would
    // invalidate an iterator. If one destroys the manager, the list is empty and the loop ends.
    for (size_t i = 0; i < sets.size(); ++i) {
      Ref<FlxActionSet> set = sets[i];
      if (set) set->update();
    }
  }
  updating_ = false;
}

void FlxActionManager::destroy() {
  if (destroyed_) return;
  disconnect();
  // Set before the sets are destroyed, so that calls coming back into the manager while they go
  // are refused instead of changing the list.
  destroyed_ = true;
  FlxDestroyUtil::destroyArray(sets);
  defaultSet = nullptr;
  if (register_) register_->destroy();
}

void FlxActionManager::onStateSwitched() {
  if (destroyed_) return;
  switch (resetOnStateSwitch) {
    // Sets are removed one at a time so that the register is renumbered with each. With three
    // sets, a slot at 2 goes to 1, then 0, then -1. Emptying the list in one go would leave the
    // slot naming whichever set is added at that index later.
    case ResetPolicy::ALL_SETS:
      while (!sets.empty()) removeSetAt(0, true);
      defaultSet = nullptr;
      return;
    case ResetPolicy::DEFAULT_SET_ONLY:
      // removeSetAt nulls the very member passed by reference here; it works because it holds its
      // own reference to the set and removeSet does not read the argument afterwards. If other
      // sets remain, the next addAction makes no new default set, as it does so on an empty list
      // alone.
      if (defaultSet) removeSet(defaultSet, true);
      defaultSet = nullptr;
      return;
    case ResetPolicy::NONE: return;
  }
}

void FlxActionManager::onDeviceConnected(FlxGamepad* gamepad) {
  if (destroyed_ || !gamepad) return;
  // A connection is announced whether or not a set is activated for the gamepad, unlike a
  // disconnection.
  deviceConnected->dispatch(FlxInputDevice::GAMEPAD, gamepad->id, modelText(*gamepad));
}

void FlxActionManager::onDeviceDisconnected(FlxGamepad* gamepad) {
  if (destroyed_ || !gamepad) return;
  Ref<FlxActionSet> set = getSetActivatedForDevice(FlxInputDevice::GAMEPAD, gamepad->id);
  // The gamepad's slot is left as it is, so a gamepad that returns under the same id finds its set
  // still activated.
  if (set && set->active) deviceDisconnected->dispatch(FlxInputDevice::GAMEPAD, gamepad->id, modelText(*gamepad));
}

void FlxActionManager::onSteamConnected(int32_t handle) {
  if (destroyed_) return;
  if (register_->steamControllerAllSet == -1) {
    Ref<FlxActionSet> set = getSetActivatedForDevice(FlxInputDevice::STEAM_CONTROLLER, handle);
    if (set && set->active) {
      // The set's own index (two sets may share a name).
      const auto at = std::find(sets.begin(), sets.end(), set);
      register_->activate(static_cast<int32_t>(at - sets.begin()), FlxInputDevice::STEAM_CONTROLLER, handle);
      onChange();
    }
  } else {
    // Recording the whole-kind activation again also empties the per-controller entries, as
    // setForDevice does for ALL.
    register_->activate(register_->steamControllerAllSet, FlxInputDevice::STEAM_CONTROLLER, FlxInputDeviceID::ALL);
    onChange();
  }
  deviceConnected->dispatch(FlxInputDevice::STEAM_CONTROLLER, handle, "");
}

void FlxActionManager::onSteamDisconnected(int32_t handle) {
  // The negative handle has to be refused here: with a whole-kind set active the lookup below
  // could still find a set for it, and a disconnection would be announced for no controller.
  if (destroyed_ || handle < 0) return;
  Ref<FlxActionSet> set = getSetActivatedForDevice(FlxInputDevice::STEAM_CONTROLLER, handle);
  if (set && set->active) deviceDisconnected->dispatch(FlxInputDevice::STEAM_CONTROLLER, handle, "");
}

// ------------------------------------------------------- action-set file

std::string FlxActionManager::exportToJson() const {
  // A generic lambda, because the analog and digital lists hold different action types; all it
  // needs is a name.
  auto names = [](const auto& actions) {
    Dynamic list = Dynamic::array();
    for (const auto& action : actions)
      if (action) list.push(Dynamic(action->name));
    return list;
  };
  Dynamic records = Dynamic::array();
  for (const Ref<FlxActionSet>& set : sets) {
    if (!set) continue;
    // Actions are written by name alone. Their inputs and callbacks are not in the text, which is
    // why initFromJson takes the callbacks as arguments.
    records.push(Dynamic::record({{"name", Dynamic(set->name)},
                                  {"analogActions", names(set->analogActions)},
                                  {"digitalActions", names(set->digitalActions)}}));
  }
  return Json::stringify(Dynamic::record({{"actionSets", records}}), "\t");
}

int32_t FlxActionManager::initFromJson(const Dynamic& data, const DigitalCallback& callbackDigital,
                                       const AnalogCallback& callbackAnalog) {
  if (destroyed_ || data.isNull()) return 0;
  if (!data.isRecord() && !data.isMap()) {
    BT_TRACE("Action-set file: the top level is " + actionSetText::kindOf(data) + ", not an object; nothing read");
    return 0;
  }
  const Dynamic list = data.get("actionSets");
  if (!list.isArray()) {
    // A null "actionSets" reads the same as an absent one, so has() tells them apart and the
    // message names the actual problem.
    BT_TRACE(list.isNull() && !data.has("actionSets")
                 ? std::string("Action-set file: no \"actionSets\" list; nothing read")
                 : "Action-set file: \"actionSets\" is " + actionSetText::kindOf(list) + ", not a list; nothing read");
    return 0;
  }
  // Names held so far, so a file of many sets is read in linear time.
  std::unordered_set<std::string> names;
  for (const Ref<FlxActionSet>& set : sets)
    if (set) names.insert(set->name);
  int32_t added = 0;
  const int32_t n = list.length();
  for (int32_t i = 0; i < n; ++i) {
    Ref<FlxActionSet> set = FlxActionSet::fromJson(list.at(i), callbackDigital, callbackAnalog);
    if (!set) continue;
    // The insert both tests and records the name, so a repeat is caught against the sets already
    // held and within the file itself: of two records named "menu", the first is kept.
    if (!names.insert(set->name).second) {
      BT_TRACE("Action-set file: a set named " + actionSetText::quoted(set->name) +
               " is already held; the later one is skipped");
      // The repeated set has already been built with its actions, so it is destroyed here rather
      // than just dropped.
      set->destroy();
      continue;
    }
    // A new object, so never held already: appended without `addSet`'s
    // search, and the active flags are marked once at the end.
    sets.push_back(set);
    ++added;
  }
  onChange();
  return added;
}

bool FlxActionManager::saveFile(const std::string& path) const {
  if (destroyed_) {
    // A destroyed manager holds no sets; writing would empty the file.
    BT_TRACE("Action-set file not written (the action manager is destroyed): " + path);
    return false;
  }
  platform::FileProblem problem;
  if (!platform::FileSystem::writeText(path, exportToJson(), &problem)) {
    BT_TRACE("Action-set file not written: " + (problem ? problem.message() : path));
    return false;
  }
  return true;
}

int32_t FlxActionManager::loadFile(const std::string& path, const DigitalCallback& callbackDigital,
                                   const AnalogCallback& callbackAnalog) {
  if (destroyed_) return 0;
  platform::ReadOptions readOptions;
  // The limit is 1 << 20, or 1,048,576 bytes, and applies to the read itself, so a larger file is
  // turned down before any parsing.
  readOptions.maxSize = MAX_FILE_BYTES;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(path, readOptions, &problem);
  if (!text) {
    BT_TRACE("Action-set file not read: " + (problem ? problem.message() : path));
    return 0;
  }
  Dynamic data;
  // The parser reports malformed text by throwing; catching it here gives the caller the same 0 as
  // an unreadable file. No set has been touched by then, so a failed load leaves the list as it
  // was.
  try {
    Json::ReadOptions jsonOptions;
    jsonOptions.maxBytes = MAX_FILE_BYTES;
    // The file's own nesting is four levels; a little room, no more.
    jsonOptions.maxDepth = 16;
    data = Json::parse(*text, jsonOptions);
  } catch (const Error& e) {
    BT_TRACE("Action-set file " + path + " not read: " + e.message());
    return 0;
  }
  return initFromJson(data, callbackDigital, callbackAnalog);
}

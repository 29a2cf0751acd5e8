/*
 * Turns platform device events into engine gamepads and answers input questions across them. An
 * arriving device passes through `addGamepad`, `idForDevice` and `createByID`, is bound to its
 * gamepad and then announced; a leaving one passes through `removeGamepad` to `removeByID`. State
 * queries walk `_gamepads` in id order and skip its null gaps, while `getByID` indexes
 * `_activeGamepads`. Signal listeners can change both lists in the middle of a call, so the lists
 * are updated before a dispatch and local references keep the objects in use alive.
 */
#include "engine/input/gamepad/FlxGamepadManager.h"

#include <algorithm>
#include <string>

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "platform/GameInput.h"
#include "runtime/Reflect.h"

// `destroy` does not clear this, so a later manager reuses the same object.
Ref<platform::GameInput> FlxGamepadManager::_gameInput;

namespace {
using platform::GameInput;
using platform::GameInputEvent;

// Built the same way for adding and for removing, so both calls name the same manager and method.
platform::Listener addedListener(FlxGamepadManager* m) {
  return platform::Listener(m, &FlxGamepadManager::onDeviceAdded);
}
platform::Listener removedListener(FlxGamepadManager* m) {
  return platform::Listener(m, &FlxGamepadManager::onDeviceRemoved);
}
}  // namespace

// The signals must exist before the body runs, because `addGamepad` dispatches `deviceConnected`.
// Nobody can have subscribed to them yet, so code interested in the controllers found here has to
// read the lists instead.
FlxGamepadManager::FlxGamepadManager()
    : deviceConnected(make<GamepadSignal>()), deviceDisconnected(make<GamepadSignal>()) {
  if (!_gameInput) _gameInput = make<GameInput>();
  GameInput::initialize();  // again after a platform shutdown (tests)
  // The platform holds the manager through these until `destroy`.
  _gameInput->addEventListener(GameInputEvent::DEVICE_ADDED, addedListener(this));
  _gameInput->addEventListener(GameInputEvent::DEVICE_REMOVED, removedListener(this));
  listening_ = true;
  const int count = GameInput::numDevices();
  for (int i = 0; i < count; ++i) addGamepad(GameInput::getDeviceAt(i));
}

FlxGamepadManager::~FlxGamepadManager() = default;

// Counts gamepads that exist, whether or not they have input; the size of the list would count
// gaps too. For example, a list of gamepad, null, gamepad gives 2, not 3.
int32_t FlxGamepadManager::get_numActiveGamepads() const {
  return static_cast<int32_t>(std::count_if(_gamepads.begin(), _gamepads.end(), [](const auto& g) { return g; }));
}

// ---- input manager

void FlxGamepadManager::destroy() {
  // Removing the listeners below may drop the last outside reference to the manager.
  Ref<FlxGamepadManager> hold(this);
  std::vector<Ref<FlxGamepad>> gone;
  // Emptying the member first means that anything called from a gamepad's `destroy` sees no
  // gamepads, and the loop below walks a local list that such a call cannot change.
  gone.swap(_gamepads);
  // The compact list goes too: it would otherwise hand out destroyed pads.
  _activeGamepads.clear();
  for (const Ref<FlxGamepad>& g : gone)
    if (g) g->destroy();
  firstActive = nullptr;
  lastActive = nullptr;
  // The flag keeps a second `destroy` from removing the listeners again.
  if (listening_ && _gameInput) {
    _gameInput->removeEventListener(GameInputEvent::DEVICE_ADDED, addedListener(this));
    _gameInput->removeEventListener(GameInputEvent::DEVICE_REMOVED, removedListener(this));
  }
  listening_ = false;
}

// Also runs when focus is lost, through `onFocusLost`.
void FlxGamepadManager::reset() {
  // The loop rereads the size and holds each gamepad in a local reference, so a change to the list
  // during the call neither invalidates an iterator nor frees the gamepad in use. `update` does
  // the same.
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (Ref<FlxGamepad> g = _gamepads[i]) g->reset();
}

void FlxGamepadManager::update() {
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (Ref<FlxGamepad> g = _gamepads[i]) g->update();
}

// ---- devices

void FlxGamepadManager::onDeviceAdded(GameInputEvent& event) { addGamepad(event.device.get()); }
void FlxGamepadManager::onDeviceRemoved(GameInputEvent& event) { removeGamepad(event.device.get()); }

// Compares by pointer. The result holds only for the moment, since positions shift when a device
// in front leaves.
int32_t FlxGamepadManager::findGamepadIndex(const platform::GameInputDevice* device) const {
  if (!device) return -1;
  const int count = GameInput::numDevices();
  for (int i = 0; i < count; ++i)
    if (GameInput::getDeviceAt(i) == device) return i;
  return -1;
}

// Suppose devices A and B hold ids 0 and 1 and A leaves: the platform then lists B at position 0,
// and a new device C at position 1. Gamepad 1 still reads B, so C gets the free id 0.
int32_t FlxGamepadManager::idForDevice(platform::GameInputDevice* device) const {
  // Already bound (a device reported twice): its own gamepad.
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (_gamepads[i] && _gamepads[i]->_device.get() == device) return static_cast<int32_t>(i);
  const int32_t position = findGamepadIndex(device);
  if (position < 0) return -1;
  const auto at = static_cast<size_t>(position);
  // A place is taken only while its gamepad has a connected device. A gamepad without a device, or
  // whose device has gone, is reused: `createByID` returns it and `addGamepad` binds the newcomer
  // to it.
  const bool taken =
      at < _gamepads.size() && _gamepads[at] && _gamepads[at]->_device && _gamepads[at]->_device->connected();
  if (!taken) return position;
  // The place still reads a connected controller: the first free id.
  for (size_t i = 0; i < _gamepads.size(); ++i)
    if (!_gamepads[i]) return static_cast<int32_t>(i);
  // With no gap left, the id is one past the end and `createByID` grows the list.
  return static_cast<int32_t>(_gamepads.size());
}

void FlxGamepadManager::addGamepad(platform::GameInputDevice* device) {
  if (!device) return;
  Ref<FlxGamepadManager> hold(this);
  device->enabled = true;
  const int32_t id = idForDevice(device);
  if (id < 0) return;
  const std::string& name = device->name();
  // The local reference keeps the gamepad alive even if a listener removes it during the dispatch.
  Ref<FlxGamepad> gamepad(createByID(id, getModelFromDeviceName(name)));
  if (!gamepad) return;
  // Bound before the dispatch, so listeners receive a gamepad that already has its device.
  gamepad->_device = device;
  deviceConnected->dispatch(gamepad.get());
}

void FlxGamepadManager::removeGamepad(platform::GameInputDevice* device) {
  if (!device) return;
  Ref<FlxGamepadManager> hold(this);
  const size_t n = _gamepads.size();
  // The count is taken up front so that gamepads appended by a disconnect listener are not
  // visited; the second test ends the loop if a listener shrinks the list, as `destroy` does.
  for (size_t i = 0; i < n && i < _gamepads.size(); ++i)
    if (_gamepads[i] && _gamepads[i]->_device.get() == device) removeByID(static_cast<int32_t>(i));
}

// An existing gamepad is returned as it is and `model` is ignored. Either way it becomes
// `lastActive`, while `firstActive` changes only when it is null.
FlxGamepad* FlxGamepadManager::createByID(int32_t gamepadID, std::optional<FlxGamepadModel> model) {
  if (gamepadID < 0) return nullptr;
  const auto at = static_cast<size_t>(gamepadID);
  Ref<FlxGamepad> gamepad = at < _gamepads.size() ? _gamepads[at] : nullptr;
  if (!gamepad) {
    gamepad = make<FlxGamepad>(gamepadID, this, model);
    // Ids skipped over become null entries: `createByID(3)` on an empty manager leaves `_gamepads`
    // with four entries, three of them null, but `_activeGamepads` with one.
    if (at >= _gamepads.size()) _gamepads.resize(at + 1);
    _gamepads[at] = gamepad;
    auto empty = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
    if (empty != _activeGamepads.end())
      *empty = gamepad;
    else
      _activeGamepads.push_back(gamepad);
  }
  lastActive = gamepad;
  if (!firstActive) firstActive = gamepad;
  return gamepad.get();
}

void FlxGamepadManager::removeByID(int32_t gamepadID) {
  if (gamepadID < 0 || static_cast<size_t>(gamepadID) >= _gamepads.size()) return;
  Ref<FlxGamepad> gamepad = _gamepads[static_cast<size_t>(gamepadID)];
  if (gamepad) {
    // The entry is nulled, not erased, because the index is the id and erasing would renumber
    // later gamepads. Doing it before the dispatch lets a listener create a new gamepad under the
    // same id.
    _gamepads[static_cast<size_t>(gamepadID)] = nullptr;
    auto it = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
    // Only a gamepad found in the compact list is announced, but it is destroyed in either case.
    if (it != _activeGamepads.end()) {
      *it = nullptr;
      deviceDisconnected->dispatch(gamepad.get());
    }
    gamepad->destroy();
  }
  // Comparing with the removed gamepad leaves alone any other one that a listener made current
  // meanwhile. `firstActive` then stays null until the next `createByID`.
  if (lastActive == gamepad) lastActive = nullptr;
  if (firstActive == gamepad) firstActive = nullptr;
}

// Finds the model by substring tests on a simplified name; the first match wins, so the order of
// the tests matters. A name containing both "logitech" and "xinput" gives LOGITECH. A missing
// name, or one that matches nothing, gives UNKNOWN.
FlxGamepadModel FlxGamepadManager::getModelFromDeviceName(std::optional<std::string_view> name) {
  if (!name) return FlxGamepadModel::UNKNOWN;
  std::string n;
  for (char ch : *name) {
    // Dashes and underscores are dropped and ASCII capitals lowered, but spaces stay, so the
    // pieces below must be written in that form. "Joy-Con (L)" becomes "joycon (l)" and matches
    // SWITCH_JOYCON_LEFT.
    if (ch == '-' || ch == '_') continue;
    n.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  }
  auto has = [&](std::string_view piece) { return n.find(piece) != std::string::npos; };
  if (has("ouya")) return FlxGamepadModel::OUYA;
  if (has("wireless controller") || has("ps4")) return FlxGamepadModel::PS4;
  if (has("logitech")) return FlxGamepadModel::LOGITECH;
  if ((has("xbox") && has("360")) || has("xinput")) return FlxGamepadModel::XINPUT;
  if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return FlxGamepadModel::WII_REMOTE;
  if (has("mayflash wiimote pc adapter")) return FlxGamepadModel::MAYFLASH_WII_REMOTE;
  if (has("pro controller") || has("joycon l+r")) return FlxGamepadModel::SWITCH_PRO;
  if (has("joycon (l)")) return FlxGamepadModel::SWITCH_JOYCON_LEFT;
  if (has("joycon (r)")) return FlxGamepadModel::SWITCH_JOYCON_RIGHT;
  if (has("mfi")) return FlxGamepadModel::MFI;
  return FlxGamepadModel::UNKNOWN;
}

// ---- queries

FlxGamepad* FlxGamepadManager::getByID(int32_t gamepadID) const {
  // The argument is a position here, not necessarily the gamepad's `id`: if only ids 0 and 2 were
  // created, in that order, position 1 holds the gamepad with id 2.
  if (gamepadID < 0 || static_cast<size_t>(gamepadID) >= _activeGamepads.size()) return nullptr;
  return _activeGamepads[static_cast<size_t>(gamepadID)].get();
}

// `into` is taken by value, so matches are appended to the function's own list and the caller must
// use the returned one. `getActiveGamepads` works alike.
std::vector<int32_t> FlxGamepadManager::getActiveGamepadIDs(std::vector<int32_t> into) const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g && g->anyInput()) into.push_back(g->id);
  return into;
}

std::vector<Ref<FlxGamepad>> FlxGamepadManager::getActiveGamepads(std::vector<Ref<FlxGamepad>> into) const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g && g->anyInput()) into.push_back(g);
  return into;
}

FlxGamepad* FlxGamepadManager::getFirstActiveGamepad() const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g && g->anyInput()) return g.get();
  return nullptr;
}

int32_t FlxGamepadManager::getFirstActiveGamepadID() const {
  const FlxGamepad* g = getFirstActiveGamepad();
  return g ? g->id : -1;
}

bool FlxGamepadManager::anyButton(int32_t state) const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g && g->anyButton(state)) return true;
  return false;
}

bool FlxGamepadManager::anyInput() const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g && g->anyInput()) return true;
  return false;
}

// True as soon as one gamepad satisfies the test, and false when there are no gamepads, even for
// NONE.
bool FlxGamepadManager::anyHasState(int32_t buttonID, int32_t state) const {
  for (const Ref<FlxGamepad>& g : _gamepads) {
    if (!g) continue;
    if (buttonID == FlxGamepadInputID::ANY) {
      if (g->anyButton(state)) return true;
    } else if (buttonID == FlxGamepadInputID::NONE) {
      // NONE asks for a gamepad with no button in the state, so one idle controller is enough even
      // while another has a button pressed.
      if (!g->anyButton(state)) return true;
    } else if (g->checkStatusRaw(g->mapping->getRawID(buttonID), state)) {
      return true;
    }
  }
  return false;
}

bool FlxGamepadManager::anyPressed(int32_t buttonID) const { return anyHasState(buttonID, FlxInputState::PRESSED); }
bool FlxGamepadManager::anyJustPressed(int32_t buttonID) const {
  return anyHasState(buttonID, FlxInputState::JUST_PRESSED);
}
bool FlxGamepadManager::anyJustReleased(int32_t buttonID) const {
  return anyHasState(buttonID, FlxInputState::JUST_RELEASED);
}

// Returns the first nonzero value in id order, not the largest: readings of 0.1 on gamepad 0 and
// 0.9 on gamepad 1 give 0.1.
double FlxGamepadManager::anyMovedXAxis(const FlxGamepadAnalogStick* stick) const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g)
      if (double v = g->getXAxisRaw(stick); v != 0) return v;  // NaN counts as moved
  return 0;
}

double FlxGamepadManager::anyMovedYAxis(const FlxGamepadAnalogStick* stick) const {
  for (const Ref<FlxGamepad>& g : _gamepads)
    if (g)
      if (double v = g->getYAxisRaw(stick); v != 0) return v;
  return 0;
}

// ---- by name

namespace {
Ref<FlxGamepadAnalogStick> stickArg(Args a) { return argOr(a, 0, Ref<FlxGamepadAnalogStick>()); }
}  // namespace

BT_REFLECT(FlxGamepadManager, "engine.input.gamepad.FlxGamepadManager") {
  c.scriptable();
  c.factory([](Args) { return make<FlxGamepadManager>(); });
  c.field("firstActive", &FlxGamepadManager::firstActive);
  c.field("lastActive", &FlxGamepadManager::lastActive);
  c.property("numActiveGamepads", &FlxGamepadManager::get_numActiveGamepads);
  c.field("globalDeadZone", &FlxGamepadManager::globalDeadZone);
  c.field("deviceConnected", &FlxGamepadManager::deviceConnected);
  c.field("deviceDisconnected", &FlxGamepadManager::deviceDisconnected);
  c.field("_gamepads", &FlxGamepadManager::_gamepads);
  c.field("_activeGamepads", &FlxGamepadManager::_activeGamepads);
  c.method("destroy", &FlxGamepadManager::destroy);
  c.method("reset", &FlxGamepadManager::reset);
  c.method("update", &FlxGamepadManager::update);
  c.method("onFocus", &FlxGamepadManager::onFocus);
  c.method("onFocusLost", &FlxGamepadManager::onFocusLost);
  // Default arguments are not part of a member pointer's type, so they are repeated here and must
  // follow the header. The id default of -1 exists only for calls by name, and yields null.
  c.method("createByID", &FlxGamepadManager::createByID, defaults(-1, std::optional<FlxGamepadModel>()));
  c.method("removeByID", &FlxGamepadManager::removeByID);
  c.staticMethod("getModelFromDeviceName", &FlxGamepadManager::getModelFromDeviceName);
  c.method("getByID", &FlxGamepadManager::getByID, defaults(-1));
  c.method("getActiveGamepadIDs", &FlxGamepadManager::getActiveGamepadIDs, defaults(std::vector<int32_t>()));
  c.method("getActiveGamepads", &FlxGamepadManager::getActiveGamepads, defaults(std::vector<Ref<FlxGamepad>>()));
  c.method("getFirstActiveGamepad", &FlxGamepadManager::getFirstActiveGamepad);
  c.method("getFirstActiveGamepadID", &FlxGamepadManager::getFirstActiveGamepadID);
  c.method("anyButton", &FlxGamepadManager::anyButton, defaults(FlxInputState::PRESSED));
  c.method("anyInput", &FlxGamepadManager::anyInput);
  c.method("anyHasState", &FlxGamepadManager::anyHasState);
  c.method("anyPressed", &FlxGamepadManager::anyPressed);
  c.method("anyJustPressed", &FlxGamepadManager::anyJustPressed);
  c.method("anyJustReleased", &FlxGamepadManager::anyJustReleased);
  // The temporary reference from `stickArg` lives until the call returns, which keeps the raw
  // stick pointer valid.
  c.method("anyMovedXAxis", [](FlxGamepadManager& m, Args a) { return m.anyMovedXAxis(stickArg(a).get()); });
  c.method("anyMovedYAxis", [](FlxGamepadManager& m, Args a) { return m.anyMovedYAxis(stickArg(a).get()); });
}

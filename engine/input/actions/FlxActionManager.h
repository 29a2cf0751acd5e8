#pragma once
// The registry of action sets, an input manager: once listed in
// `FlxG.inputs` it updates its sets once per update step (inactive sets
// ignore it). A device register records which set the mouse, the keyboard,
// each gamepad and each controller of the controller service has
// activated; a set is active while at least one device names it.
//
// Invariants a reader needs:
// - Sets are named by their index in `sets`. Removing a set renumbers the
//   register with it: entries naming the removed set become -1 (no set) and
//   entries naming a later set move down by one, so every entry keeps naming
//   the set it named before.
// - Deactivating a set clears only the register entries that name that set;
//   the sets other devices have activated stay.
// - One update pass updates each action once, however many active sets list
//   it, and a second update in the same update step does nothing.
// - The manager listens to the gamepad manager's connection signals and to
//   the pre-state-switch signal from construction until `destroy`, which
//   disconnects it (and takes back the controller-service callbacks it
//   installed). A destroyed manager holds no sets and ignores every call.
//
// The action-set file is JSON text: {"actionSets": [{"name", "analogActions",
// "digitalActions"}, ...]} indented with tabs. `exportToJson` and
// `initFromJson` convert; `saveFile` and `loadFile` also write and read it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/IFlxInputManager.h"
#include "engine/input/actions/FlxActionSet.h"
#include "engine/input/actions/FlxInputDevice.h"
#include "engine/input/actions/FlxInputDeviceID.h"
#include "engine/util/FlxSignal.h"
#include "runtime/Dynamic.h"
#include "runtime/ReflectDecl.h"

// What the manager removes when the game switches state.
enum class ResetPolicy : int32_t { NONE = 0, ALL_SETS = 1, DEFAULT_SET_ONLY = 2 };
BT_ENUM(ResetPolicy);

// Which set each device has activated (set indices; -1: none).
class ActionSetRegister : public Object, public IFlxDestroyable {
  BT_CLASS(ActionSetRegister, Object)
 public:
  using SetList = std::vector<Ref<FlxActionSet>>;

  // Highest gamepad id or controller handle the register keeps an entry
  // for; activations for higher ids are refused (an id is an index into a
  // list, so an id from a script must not size it).
  static constexpr int32_t MAX_DEVICE_ID = 255;

  int32_t mouseSet = -1;
  int32_t keyboardSet = -1;
  int32_t gamepadAllSet = -1;
  int32_t steamControllerAllSet = -1;
  // Entry g: the set gamepad g activated; entries added below a new id read -1.
  std::vector<int32_t> gamepadSets;
  std::vector<int32_t> steamControllerSets;

  ActionSetRegister();

  void activate(int32_t setIndex, FlxInputDevice device, int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE);
  // Records (or, with `doActivate` false, clears) the activation of
  // `setIndex` by a device. Clearing only touches entries that name
  // `setIndex` (-1: any set).
  void setActivate(int32_t setIndex, FlxInputDevice device, int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE,
                   bool doActivate = true);
  // Every set inactive, then active again for each set a device names.
  void markActiveSets(const SetList& sets);
  void syncDevice(FlxInputDevice device, const SetList& sets);
  // The set at `removedIndex` is gone: entries naming it become -1 and
  // entries naming a later set move down by one.
  void removeIndex(int32_t removedIndex);
  // setIndex -1: every entry becomes -1; otherwise entries equal to it.
  static void clearSetFromArray(int32_t setIndex, std::vector<int32_t>& list);
  void update(const SetList& sets);
  void destroy() override;

  // Fletcher-style checksum of a list (0 for null).
  static int32_t cheapChecksum(const std::vector<int32_t>* list);
  void changeSteamControllerActionSet(int32_t handle, int32_t setIndex, const SetList* sets);
  void updateSteam(const SetList&) {}
  void updateSteamInputs(const SetList&) {}
  void updateDigitalActionOrigins() {}
  void updateAnalogActionOrigins() {}
  std::vector<int32_t> updateSteamOrigins(const SetList&) { return {}; }

 private:
  // The GAMEPAD / STEAM_CONTROLLER rows of `setActivate` for one kind.
  void setForDevice(int32_t setIndex, int32_t deviceID, bool doActivate, int32_t firstActive,
                    std::vector<int32_t>& perDevice, int32_t& allSet);
};

class FlxGamepad;

class FlxActionManager : public IFlxInputManager {
  BT_CLASS(FlxActionManager, IFlxInputManager)
 public:
  using DigitalCallback = FlxActionSet::DigitalCallback;
  using AnalogCallback = FlxActionSet::AnalogCallback;
  using DeviceSignal = FlxSignal3<FlxInputDevice, int32_t, std::string>;

  // Largest action-set file `loadFile` reads.
  static constexpr size_t MAX_FILE_BYTES = size_t(1) << 20;

  std::vector<Ref<FlxActionSet>> sets;
  Ref<ActionSetRegister> register_;
  // The set named "default" that `addAction` makes when there is no set.
  Ref<FlxActionSet> defaultSet;
  // (device, id, model): a device whose set is active disconnected.
  Ref<DeviceSignal> deviceDisconnected;
  // (device, id, model): a device connected.
  Ref<DeviceSignal> deviceConnected;
  // Never dispatched by the engine.
  Ref<FlxSignal1<FlxAction*>> inputsChanged;
  ResetPolicy resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;

  // Connects to `FlxG.gamepads` and `FlxG.signals` when they exist.
  FlxActionManager();
  ~FlxActionManager() override;

  int32_t get_numSets() const { return static_cast<int32_t>(sets.size()); }

  // The set's index, or -1 when it is already listed (or null).
  int32_t addSet(const Ref<FlxActionSet>& set);
  bool removeSet(const Ref<FlxActionSet>& set, bool destroy = true);
  Ref<FlxActionSet> getSet(int32_t index) const;
  int32_t getSetIndex(const std::string& name) const;
  std::string getSetName(int32_t index) const;

  bool addAction(const Ref<FlxAction>& action, int32_t setIndex = 0);
  bool addActions(const std::vector<Ref<FlxAction>>& actions, int32_t setIndex = 0);
  bool removeAction(const Ref<FlxAction>& action, int32_t setIndex);

  void activateSet(int32_t setIndex, FlxInputDevice device, int32_t deviceID);
  void deactivateSet(int32_t setIndex, int32_t deviceID = FlxInputDeviceID::ALL);
  Ref<FlxActionSet> getSetActivatedForDevice(FlxInputDevice device, int32_t deviceID = FlxInputDeviceID::ALL) const;
  void onChange();

  // IFlxInputManager.
  void update() override;
  void reset() override {}
  void onFocus() override {}
  void onFocusLost() override {}
  void destroy() override;
  bool isDestroyed() const { return destroyed_; }

  void onStateSwitched();
  void onDeviceConnected(FlxGamepad* gamepad);
  void onDeviceDisconnected(FlxGamepad* gamepad);
  void onSteamConnected(int32_t handle);
  void onSteamDisconnected(int32_t handle);
  void updateSteamControllers() {}
  void updateSteamOrigins() {}

  // The action-set file's text.
  std::string exportToJson() const;
  // Adds the sets of a parsed action-set file after the present ones and
  // returns how many were added. Records that are not objects, have no
  // usable name, or repeat the name of a set already held are reported and
  // skipped; none of the new sets is activated.
  int32_t initFromJson(const Dynamic& data, const DigitalCallback& callbackDigital = nullptr,
                       const AnalogCallback& callbackAnalog = nullptr);

  // Writes `exportToJson()` to `path` atomically (a temporary file renamed
  // over the old one). False, with a diagnostic, when it could not be
  // written; the old file then stays as it was.
  bool saveFile(const std::string& path) const;
  // Reads and parses the file at `path` and adds its sets (`initFromJson`);
  // a missing, unreadable, oversized or malformed file is reported and adds
  // nothing. Returns how many sets were added.
  int32_t loadFile(const std::string& path, const DigitalCallback& callbackDigital = nullptr,
                   const AnalogCallback& callbackAnalog = nullptr);

 private:
  void connect();
  void disconnect();
  bool validIndex(int32_t index) const { return index >= 0 && index < get_numSets(); }
  void removeSetAt(size_t index, bool destroy);

  bool destroyed_ = false;
  bool updating_ = false;
  // The signals the manager listens to, held so `destroy` detaches from the
  // very signals it joined even if the front ends were replaced since.
  Ref<FlxSignal1<FlxGamepad*>> gamepadConnectedSource_;
  Ref<FlxSignal1<FlxGamepad*>> gamepadDisconnectedSource_;
  Ref<FlxSignal> stateSwitchSource_;
  // Reused by `update` (no allocation per step once grown).
  std::vector<Ref<FlxAction>> updatePass_;
  // The update step of the last update pass; -1 before the first.
  int64_t lastUpdateStep_ = -1;
};

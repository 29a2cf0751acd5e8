#pragma once
// `FlxG.gamepads`: one engine gamepad per platform game-input device. The
// manager hears the platform's "deviceAdded" and "deviceRemoved" (on the
// main thread, between steps), picks each new gamepad's model from the
// device name, and keeps the gamepads twice: `_gamepads` indexed by gamepad
// id, and `_activeGamepads`, a compact list in which a removed gamepad
// leaves an empty entry that the next new gamepad fills.
//
// A gamepad's id is the position of its device in the platform's list when
// the device arrives; ids are never renumbered. When that position's
// gamepad still reads another connected device (devices in front of it
// left), the newcomer takes the first free id instead, so no connected
// controller loses its gamepad.
//
// Removal dispatches `deviceDisconnected` with the gamepad before the
// gamepad is destroyed (its id and model still readable); listeners may do
// anything to the manager meanwhile. `destroy` empties both lists, so no
// query hands out a destroyed gamepad afterwards.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/IFlxInputManager.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadModel.h"
#include "engine/util/FlxSignal.h"
#include "runtime/ReflectDecl.h"

class FlxGamepadAnalogStick;
namespace platform {
class GameInput;
class GameInputDevice;
class GameInputEvent;
}  // namespace platform

class FlxGamepadManager : public IFlxInputManager {
  BT_CLASS(FlxGamepadManager, IFlxInputManager)

 public:
  using GamepadSignal = FlxTypedSignal<void(FlxGamepad*)>;

  // Listens to the platform and binds every device it already lists.
  FlxGamepadManager();
  ~FlxGamepadManager() override;

  Ref<FlxGamepad> firstActive;
  Ref<FlxGamepad> lastActive;
  std::optional<double> globalDeadZone;
  Ref<GamepadSignal> deviceConnected;
  Ref<GamepadSignal> deviceDisconnected;
  std::vector<Ref<FlxGamepad>> _gamepads;
  std::vector<Ref<FlxGamepad>> _activeGamepads;

  // The platform's game-input object, shared by every manager (made by the
  // first one).
  static Ref<platform::GameInput> _gameInput;

  int32_t get_numActiveGamepads() const;

  // ---- input manager
  void destroy() override;
  void reset() override;
  void update() override;
  void onFocus() override {}
  void onFocusLost() override { reset(); }

  // ---- devices
  void onDeviceAdded(platform::GameInputEvent& event);
  void onDeviceRemoved(platform::GameInputEvent& event);
  void addGamepad(platform::GameInputDevice* device);
  void removeGamepad(platform::GameInputDevice* device);
  // The device's position in the platform's list; -1 when not listed.
  int32_t findGamepadIndex(const platform::GameInputDevice* device) const;
  // The gamepad at the id, made (with the model) when missing; null for a
  // negative id.
  FlxGamepad* createByID(int32_t gamepadID, std::optional<FlxGamepadModel> model = std::nullopt);
  void removeByID(int32_t gamepadID);
  static FlxGamepadModel getModelFromDeviceName(std::optional<std::string_view> name);

  // ---- queries
  // The entry at a position of `_activeGamepads`; null outside or empty.
  FlxGamepad* getByID(int32_t gamepadID) const;
  std::vector<int32_t> getActiveGamepadIDs(std::vector<int32_t> into = {}) const;
  std::vector<Ref<FlxGamepad>> getActiveGamepads(std::vector<Ref<FlxGamepad>> into = {}) const;
  // The first gamepad (by id) with input; null when none has.
  FlxGamepad* getFirstActiveGamepad() const;
  int32_t getFirstActiveGamepadID() const;
  bool anyButton(int32_t state = 1) const;
  bool anyInput() const;
  bool anyHasState(int32_t buttonID, int32_t state) const;
  bool anyPressed(int32_t buttonID) const;
  bool anyJustPressed(int32_t buttonID) const;
  bool anyJustReleased(int32_t buttonID) const;
  double anyMovedXAxis(const FlxGamepadAnalogStick* stick) const;
  double anyMovedYAxis(const FlxGamepadAnalogStick* stick) const;

 private:
  // The id a newly arrived device gets (see the file comment); -1 when
  // the device is not listed.
  int32_t idForDevice(platform::GameInputDevice* device) const;
  bool listening_ = false;
};

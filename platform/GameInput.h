#pragma once
// Game controllers as the engine's gamepad layer sees them: a list of
// devices in connection order, each with the standard layout of six axes
// (left x, left y, right x, right y, left trigger, right trigger; -1 to 1,
// triggers 0 to 1) followed by fifteen buttons (A, B, X, Y, back, guide,
// start, left stick, right stick, left shoulder, right shoulder, d-pad up,
// down, left, right; 1 while held, else 0). "deviceAdded" and
// "deviceRemoved" go to every `GameInput` object.
//
// The controllers come from SDL's game-controller API; SDL's controller
// database gives every known pad that layout. Events arrive on the main
// thread through the application's event pump (`handleEvent`); control
// values change only there. A removed device leaves the list (the devices
// behind it move up one place), its controls read 0 and its `enabled` flag
// is cleared, so a holder of the device object reads a controller at rest.
// `addDevice`/`removeDevice` are the same path for devices made by hand.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "runtime/Object.h"

union SDL_Event;

namespace platform {

class GameInputDevice;

// One axis or button of a device.
class GameInputControl : public Object {
 public:
  GameInputControl(GameInputDevice* device, std::string id, double minValue, double maxValue);

  const std::string& id() const { return id_; }
  double minValue() const { return min_; }
  double maxValue() const { return max_; }
  // The device, or null once it is gone.
  GameInputDevice* device() const { return device_.get(); }

  // The latest reading, within [minValue, maxValue].
  double value = 0;

 private:
  Weak<GameInputDevice> device_;
  std::string id_;
  double min_, max_;
};

class GameInputDevice : public Object {
 public:
  static constexpr int NUM_AXES = 6;
  static constexpr int NUM_BUTTONS = 15;

  // A device with the standard controls, all at rest.
  GameInputDevice(std::string id, std::string name);

  // Reading values is allowed only while enabled (the engine sets it).
  bool enabled = false;
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  int numControls() const { return static_cast<int>(controls_.size()); }
  // The control at the index; null outside 0 to numControls() - 1.
  GameInputControl* getControlAt(int index) const;
  // Whether the device is still in the platform's list.
  bool connected() const { return connected_; }

 private:
  friend class GameInput;
  std::string id_;
  std::string name_;
  std::vector<Ref<GameInputControl>> controls_;
  bool connected_ = false;
  // The open SDL controller (null for a device made by hand) and its
  // joystick instance id.
  void* controller_ = nullptr;
  int32_t instanceId_ = -1;
};

class GameInputEvent : public Event {
 public:
  static constexpr const char* DEVICE_ADDED = "deviceAdded";
  static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
  static constexpr const char* DEVICE_UNUSABLE = "deviceUnusable";

  GameInputEvent(std::string type, bool bubbles = false, bool cancelable = false,
                 Ref<GameInputDevice> device = nullptr);

  Ref<GameInputDevice> device;

  Ref<Event> clone() const override;
};

class GameInput : public EventDispatcher {
 public:
  // Opens the controller subsystem on first use.
  GameInput();
  ~GameInput() override;

  static int numDevices();
  // The device at the position; null outside 0 to numDevices() - 1.
  static GameInputDevice* getDeviceAt(int index);

  // Opens SDL's game-controller subsystem (once) and lists the controllers
  // already attached; false, with a trace, when it cannot be opened.
  static bool initialize();
  // Handles one SDL event of the pump: controllers added and removed, axis
  // motion, buttons. False for events that are not a controller's.
  static bool handleEvent(const SDL_Event& e);
  // Removes every device (each announced as removed) and closes the
  // subsystem.
  static void shutdown();

  // Appends a device to the list and announces it; nothing for null or a
  // device already listed.
  static void addDevice(const Ref<GameInputDevice>& device);
  // Takes a listed device out of the list, puts its controls at rest and
  // announces the removal; nothing for a device not listed.
  static void removeDevice(GameInputDevice* device);

 private:
  static void broadcast(const char* type, const Ref<GameInputDevice>& device);
  static GameInputDevice* findByInstance(int32_t instanceId);
  static void openController(int index);
};

}  // namespace platform

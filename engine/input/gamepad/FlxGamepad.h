#pragma once
// One engine gamepad, the twin of one platform game-input device. The
// manager binds the device and calls `update` once per update step: every
// control of the device is copied into a button object indexed by its raw
// id (six axes 0 to 5, fifteen buttons 6 to 20), pressed or released
// against the dead zone, and stick movement presses the sticks' digital
// direction buttons (raw ids above 20, chosen by the model). Queries by
// input identifier go through the model's mapping; queries by raw id read
// `buttons` directly. A raw id that finds no button makes tests false and
// reads 0.
//
// Dead zones: the manager's global dead zone, when set, wins over the
// gamepad's own. A dead zone from content that is NaN counts as not given
// (the gamepad's own, else 0.15, is used) and a negative one as 0; a control
// reading exactly 0 always releases its button, so no dead zone can leave a
// button held at rest.
//
// After `destroy` the gamepad holds no buttons and no manager; every query
// answers false or 0 and `update` does nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/gamepad/FlxGamepadAttachment.h"
#include "engine/input/gamepad/FlxGamepadButton.h"
#include "engine/input/gamepad/FlxGamepadDeadZoneMode.h"
#include "engine/input/gamepad/FlxGamepadModel.h"
#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"
#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"
#include "engine/input/gamepad/lists/FlxGamepadMotionValueList.h"
#include "engine/input/gamepad/lists/FlxGamepadPointerValueList.h"
#include "engine/util/FlxDestroyUtil.h"
#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class FlxGamepadManager;
class FlxGamepadMapping;
class FlxGamepadAnalogStick;
class FlxPoint;
namespace platform {
class GameInputDevice;
}

class FlxGamepad : public Object, public IFlxDestroyable {
  BT_CLASS(FlxGamepad, Object)

 public:
  // The dead zone of a new gamepad.
  static constexpr double DEFAULT_DEAD_ZONE = 0.15;
  // Raw ids at or above this get no button object.
  static constexpr int32_t MAX_RAW_ID = 4096;

  FlxGamepad(int32_t ID, FlxGamepadManager* manager, std::optional<FlxGamepadModel> model = std::nullopt,
             std::optional<FlxGamepadAttachment> attachment = std::nullopt);
  ~FlxGamepad() override;

  int32_t id = 0;
  FlxGamepadModel get_model() const { return model_; }
  FlxGamepadAttachment get_attachment() const { return attachment_; }
  FlxGamepadModel detectedModel = FlxGamepadModel::XINPUT;
  Ref<FlxGamepadMapping> mapping;
  bool connected = true;
  FlxGamepadDeadZoneMode deadZoneMode = FlxGamepadDeadZoneMode::INDEPENDENT_AXES;
  Ref<FlxGamepadButtonList> pressed;
  Ref<FlxGamepadButtonList> released;
  Ref<FlxGamepadButtonList> justPressed;
  Ref<FlxGamepadButtonList> justReleased;
  Ref<FlxGamepadAnalogList> analog;
  Ref<FlxGamepadMotionValueList> motion;
  Ref<FlxGamepadPointerValueList> pointer;
  std::vector<double> axis;
  bool axisActive = false;
  // Source of the global dead zone; cleared by `destroy` (and when the
  // manager goes first).
  Weak<FlxGamepadManager> manager;
  double _deadZone = DEFAULT_DEAD_ZONE;
  Ref<platform::GameInputDevice> _device;
  // Indexed by raw id; entries are made on first use and may be empty.
  std::vector<Ref<FlxGamepadButton>> buttons;

  // The bound device's name; none without a device.
  std::optional<std::string> get_name() const;
  FlxGamepadModel set_model(FlxGamepadModel value);
  FlxGamepadAttachment set_attachment(FlxGamepadAttachment value);
  double get_deadZone() const;
  double set_deadZone(double value);
  Ref<FlxGamepadMapping> createMappingForModel(FlxGamepadModel value) const;

  // The per-step read of the device (nothing without one).
  void update();
  // Every button back to RELEASED (values kept), every axis entry to 0.
  void reset();
  void destroy() override;

  std::optional<std::string> getInputLabel(int32_t ID) const;
  std::string toString() const override;

  // ---- buttons by identifier (FlxGamepadInputID) or by raw id
  bool checkStatus(int32_t ID, int32_t status) const;
  bool checkButtonArrayState(std::span<const int32_t> IDs, int32_t state) const;
  bool anyPressed(std::span<const int32_t> IDs) const;
  bool anyJustPressed(std::span<const int32_t> IDs) const;
  bool anyJustReleased(std::span<const int32_t> IDs) const;
  bool checkStatusRaw(int32_t rawID, int32_t status) const;
  bool checkButtonArrayStateRaw(std::span<const int32_t> rawIDs, int32_t state) const;
  bool anyPressedRaw(std::span<const int32_t> rawIDs) const;
  bool anyJustPressedRaw(std::span<const int32_t> rawIDs) const;
  bool anyJustReleasedRaw(std::span<const int32_t> rawIDs) const;
  bool anyButton(int32_t state = 1) const;
  bool anyInput() const;
  // The raw id of the first button (lowest raw id) that is held, was just
  // pressed or was just released in this step; -1 when there is none.
  int32_t firstJustPressedRawID() const;
  int32_t firstJustReleasedRawID() const;
  int32_t firstPressedRawID() const;
  // The same as an input identifier: the first such button that the model
  // names; NONE (-1) when there is none, never an identifier for "nothing".
  int32_t firstPressedID() const;
  int32_t firstJustPressedID() const;
  int32_t firstJustReleasedID() const;
  // The button of a raw id, made when missing; null below 0 or at
  // MAX_RAW_ID and above, and on a destroyed gamepad.
  FlxGamepadButton* getButton(int32_t rawID);
  // The existing button of a raw id, or null.
  FlxGamepadButton* findButton(int32_t rawID) const;

  // ---- axes and sticks
  double getAxisValue(int32_t axisID) const;
  double applyAxisFlip(double axisValue, int32_t axisID) const;
  bool isAxisForAnalogStick(int32_t axisIndex) const;
  FlxGamepadAnalogStick* getAnalogStickByAxis(int32_t axisIndex) const;
  double getAnalogAxisValueIndependent(int32_t axisID) const;
  double getAnalogAxisValueCircular(const FlxGamepadAnalogStick* stick, int32_t axisID) const;
  double getAnalogXAxisValue(const FlxGamepadAnalogStick* stick) const;
  double getAnalogYAxisValue(const FlxGamepadAnalogStick* stick) const;
  double getXAxisRaw(const FlxGamepadAnalogStick* stick) const { return getAnalogXAxisValue(stick); }
  double getYAxisRaw(const FlxGamepadAnalogStick* stick) const { return getAnalogYAxisValue(stick); }
  double getXAxis(int32_t axesID) const;
  double getYAxis(int32_t axesID) const;
  // A pooled point the caller owns.
  Ref<FlxPoint> getAnalogAxes(int32_t axesID) const;
  double getAxis(int32_t axisButtonID) const;
  double getAxisRaw(int32_t rawAxisID) const;

  // Digital direction buttons from stick movement (`update` calls them).
  void handleAxisMove(int32_t axis, double newValue, double oldValue);
  void handleAxisMoveSub(const FlxGamepadAnalogStick* stick, int32_t axisID, double value, double oldValue,
                         double sign = 1.0);

 private:
  // Whether the reading counts as outside the dead zone.
  bool beyondDeadZone(double value) const;
  FlxGamepadAnalogStick* stickFor(int32_t axesID) const;
  int32_t firstRawIDWhere(bool (*test)(int32_t current)) const;
  int32_t firstIDWhere(bool (*test)(int32_t current)) const;

 private:
  // Written by the class's own code and by the plain by-name store; every
  // other write goes through the setter.
  FlxGamepadModel model_ = FlxGamepadModel::XINPUT;
  FlxGamepadAttachment attachment_ = FlxGamepadAttachment::NONE;
};

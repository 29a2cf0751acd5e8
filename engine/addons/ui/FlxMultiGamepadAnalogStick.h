#pragma once
// A stick-direction binding: one direction of one axis of a gamepad's left
// or right stick, pressed while the axis reads beyond the dead zone that
// way (strictly). Combination and forbidden lists are buttons, tested as
// for a button binding.
//
// The stick record may lack fields: without a valid stick id every test is
// false, an axis other than X counts as Y, a missing direction counts as
// the negative one.

#include <optional>
#include <string_view>

#include "engine/addons/ui/FlxMultiGamepad.h"
#include "engine/addons/ui/XY.h"

class FlxGamepadAnalogStick;

class FlxMultiGamepadAnalogStick : public FlxMultiGamepad {
  BT_CLASS(FlxMultiGamepadAnalogStick, FlxMultiGamepad)

 public:
  struct StickInput {
    std::optional<int32_t> id;
    std::optional<XY> axis;
    std::optional<bool> positive;
    bool operator==(const StickInput&) const = default;
  };

  FlxMultiGamepadAnalogStick(Ref<FlxGamepad> gamepad, std::optional<StickInput> sInput,
                             Codes combos = std::nullopt, Codes forbiddens = std::nullopt);

  std::optional<StickInput> sInput;

  void destroy() override;
  bool checkJustPressed() const override;
  bool checkJustReleased() const override;
  bool checkPressed() const override;

  // The record of a direction name such as "LEFT_ANALOG_STICK_X_MINUS" (any
  // letter case); nothing for another name.
  static std::optional<StickInput> getStickInput(std::string_view name);

 protected:
  bool sameSource(const FlxBaseMultiInput& other) const override;

 private:
  // The stick and the raw id of the selected axis, or null when the record
  // or the gamepad cannot say.
  const FlxGamepadAnalogStick* stick(int32_t& rawAxis) const;
  bool beyondDeadZone() const;
};

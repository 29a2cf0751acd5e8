#pragma once
// A gamepad button as an action input. Each update presses its own input
// while the chosen gamepad has the button down and releases it otherwise,
// so it has just-pressed and just-released steps like any button.
//
// `deviceID` chooses the gamepad: a gamepad id, `FIRST_ACTIVE` (the first
// gamepad that shows input) or `ALL` (any gamepad). When the choice finds no
// gamepad (none active, or the named one disconnected) the input is
// released, so a button held as its pad went away does not stay down. `inputID` is
// a `FlxGamepadInputID`, including `ANY` (-2) and `NONE` (-1); one the
// gamepad's model does not map is never down.

#include <string>

#include "engine/input/actions/FlxActionInputDigital.h"
#include "runtime/Object.h"

class FlxInput;
class FlxGamepad;

class FlxActionInputDigitalGamepad : public FlxActionInputDigital {
 public:
  Ref<FlxInput> input;

  FlxActionInputDigitalGamepad(int32_t inputID, int32_t trigger, int32_t deviceID = FlxInputDeviceID::FIRST_ACTIVE);
  ~FlxActionInputDigitalGamepad() override;

  void update() override;
  bool check(FlxAction* action) override;
  // "FlxActionInputDigitalGamepad{inputID:0,trigger:2,deviceID:-2,device:GAMEPAD,type:DIGITAL}".
  std::string toString() const override;

  // The gamepad a `deviceID` names: the first active one, or the entry of
  // the manager's active list at that id; null for none (or no manager).
  static FlxGamepad* chooseGamepad(int32_t deviceID);
};

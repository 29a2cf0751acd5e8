#pragma once
// A gamepad-button binding: the main button and the button lists tested on
// one gamepad. Without a gamepad every check is false (even "no forbidden
// button is held"), so the binding never fires.

#include "engine/addons/ui/FlxBaseMultiInput.h"

class FlxGamepad;

class FlxMultiGamepad : public FlxBaseMultiInput {
  BT_CLASS(FlxMultiGamepad, FlxBaseMultiInput)

 public:
  FlxMultiGamepad(Ref<FlxGamepad> gamepad, int32_t input, Codes combos = std::nullopt,
                  Codes forbiddens = std::nullopt);

  Ref<FlxGamepad> gamepad;

  void destroy() override;
  bool checkJustPressed() const override;
  bool checkJustReleased() const override;
  bool checkPressed() const override;
  bool checkCombos(bool value) const override;
  bool checkForbiddens(bool value) const override;

 protected:
  bool sameSource(const FlxBaseMultiInput& other) const override;
  // Whether `value` equals "some button of the list is held"; false
  // without a gamepad.
  bool listHeldIs(const Codes& codes, bool value) const;
};

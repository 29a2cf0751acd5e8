#pragma once
// The mouse wheel turned one way as an action input. Each update presses
// its own input while the mouse's wheel value of the step points that way
// and releases it otherwise, so it has just-pressed and just-released steps
// like any button.

#include "engine/input/actions/FlxActionInputDigital.h"
#include "runtime/Object.h"

class FlxInput;

class FlxActionInputDigitalMouseWheel : public FlxActionInputDigital {
 public:
  Ref<FlxInput> input;
  // +1: the wheel turned forward (positive values) counts; -1: back.
  int32_t sign;

  FlxActionInputDigitalMouseWheel(bool positive, int32_t trigger);
  ~FlxActionInputDigitalMouseWheel() override;

  void update() override;
  bool check(FlxAction* action) override;
};

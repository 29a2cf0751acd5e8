#pragma once
// A key as an action input: reads the keyboard (`FlxG.keys`) when checked.
// `inputID` is the key code, including `ANY` (-2, any key in the state) and
// `NONE` (-1, no key in it). Without a keyboard it is never triggered.

#include "engine/input/actions/FlxActionInputDigital.h"

class FlxActionInputDigitalKeyboard : public FlxActionInputDigital {
 public:
  FlxActionInputDigitalKeyboard(int32_t key, int32_t trigger)
      : FlxActionInputDigital(FlxInputDevice::KEYBOARD, key, trigger) {}

  bool check(FlxAction* action) override;
};

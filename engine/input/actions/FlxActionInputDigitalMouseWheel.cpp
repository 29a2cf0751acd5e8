#include "engine/input/actions/FlxActionInputDigitalMouseWheel.h"

#include "engine/FlxG.h"
#include "engine/input/FlxInput.h"
#include "engine/input/mouse/FlxMouse.h"

FlxActionInputDigitalMouseWheel::FlxActionInputDigitalMouseWheel(bool positive, int32_t trigger)
    : FlxActionInputDigital(FlxInputDevice::MOUSE_WHEEL, 0, trigger), input(make<FlxInput>(0)), sign(positive ? 1 : -1) {}

FlxActionInputDigitalMouseWheel::~FlxActionInputDigitalMouseWheel() = default;

void FlxActionInputDigitalMouseWheel::update() {
  // No mouse: the wheel stands still. The product is taken in 64 bits, so
  // a wheel value of the lowest integer turned back still counts.
  const int64_t turned = FlxG::get_mouse() ? static_cast<int64_t>(FlxG::get_mouse()->wheel) * sign : 0;
  if (turned > 0)
    input->press();
  else
    input->release();
}

bool FlxActionInputDigitalMouseWheel::check(FlxAction*) { return compareState(trigger, input->current); }

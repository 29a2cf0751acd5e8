#include "engine/input/gamepad/lists/FlxGamepadAnalogList.h"

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "runtime/Reflect.h"

FlxGamepadAnalogList::FlxGamepadAnalogList(FlxGamepad* gamepad)
    : value(make<FlxGamepadAnalogValueList>(gamepad)),
      justMoved(make<FlxGamepadAnalogStateList>(FlxInputState::JUST_PRESSED, gamepad)),
      justReleased(make<FlxGamepadAnalogStateList>(FlxInputState::JUST_RELEASED, gamepad)) {}

BT_REFLECT(FlxGamepadAnalogList, "engine.input.gamepad.lists.FlxGamepadAnalogList") {
  c.scriptable();
  c.ctor<FlxGamepad*>();
  c.field("value", &FlxGamepadAnalogList::value);
  c.field("justMoved", &FlxGamepadAnalogList::justMoved);
  c.field("justReleased", &FlxGamepadAnalogList::justReleased);
}

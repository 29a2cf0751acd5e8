/*
 * Registers the input classes for by-name use and holds the ageing step that turns a just state
 * into its steady one. Ageing goes by the pair `last` and `current`: a just state moves on only
 * when both hold it, which means that an earlier step has seen it.
 */
#include "engine/input/FlxInput.h"

#include "runtime/Reflect.h"

BT_REFLECT(FlxInputState, "engine.input.FlxInputState") {
  c.scriptable();
  c.staticField("JUST_RELEASED", &FlxInputState::JUST_RELEASED);
  c.staticField("RELEASED", &FlxInputState::RELEASED);
  c.staticField("PRESSED", &FlxInputState::PRESSED);
  c.staticField("JUST_PRESSED", &FlxInputState::JUST_PRESSED);
}

BT_REFLECT(IFlxInput, "engine.input.IFlxInput") {
  c.scriptable();
  c.property("justReleased", &IFlxInput::get_justReleased);
  c.property("released", &IFlxInput::get_released);
  c.property("pressed", &IFlxInput::get_pressed);
  c.property("justPressed", &IFlxInput::get_justPressed);
}

BT_REFLECT(FlxInput, "engine.input.FlxInput") {
  c.scriptable();
  c.ctor<int32_t>();
  c.field("ID", &FlxInput::ID);
  c.field("current", &FlxInput::current);
  c.field("last", &FlxInput::last);
  c.property("justReleased", &FlxInput::get_justReleased);
  c.property("released", &FlxInput::get_released);
  c.property("pressed", &FlxInput::get_pressed);
  c.property("justPressed", &FlxInput::get_justPressed);
  c.method("get_justReleased", &FlxInput::get_justReleased);
  c.method("get_released", &FlxInput::get_released);
  c.method("get_pressed", &FlxInput::get_pressed);
  c.method("get_justPressed", &FlxInput::get_justPressed);
  c.method("press", &FlxInput::press);
  c.method("release", &FlxInput::release);
  c.method("reset", &FlxInput::reset);
  c.method("update", &FlxInput::update);
  c.method("hasState", &FlxInput::hasState);
  c.implements<IFlxInput>();
}

void FlxInput::update() {
  // This test comes before the plain JUST_PRESSED one, which would make the key PRESSED and leave
  // the early release pending. A tap within one frame starts as current 2, last 0 with the flag
  // set; the following updates leave `current` at 2, then -1, then 0.
  if (releaseAfterStep && last == FlxInputState::JUST_PRESSED && current == FlxInputState::JUST_PRESSED) {
    releaseAfterStep = false;
    current = FlxInputState::JUST_RELEASED;
  } else if (last == FlxInputState::JUST_RELEASED && current == FlxInputState::JUST_RELEASED)
    current = FlxInputState::RELEASED;
  else if (last == FlxInputState::JUST_PRESSED && current == FlxInputState::JUST_PRESSED)
    current = FlxInputState::PRESSED;
  last = current;
}

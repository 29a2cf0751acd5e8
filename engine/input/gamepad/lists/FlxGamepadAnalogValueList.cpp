#include "engine/input/gamepad/lists/FlxGamepadAnalogValueList.h"

#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "runtime/Reflect.h"

using ID = FlxGamepadInputID;

FlxGamepadAnalogValueList::FlxGamepadAnalogValueList(FlxGamepad* gamepad) : gamepad(gamepad) {}

double FlxGamepadAnalogValueList::getAxis(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  return g ? g->getAxis(id) : 0;
}
double FlxGamepadAnalogValueList::getXAxis(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  return g ? g->getXAxis(id) : 0;
}
double FlxGamepadAnalogValueList::getYAxis(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  return g ? g->getYAxis(id) : 0;
}
double FlxGamepadAnalogValueList::get_LEFT_STICK_X() const { return getXAxis(ID::LEFT_ANALOG_STICK); }
double FlxGamepadAnalogValueList::get_LEFT_STICK_Y() const { return getYAxis(ID::LEFT_ANALOG_STICK); }
double FlxGamepadAnalogValueList::get_RIGHT_STICK_X() const { return getXAxis(ID::RIGHT_ANALOG_STICK); }
double FlxGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return getYAxis(ID::RIGHT_ANALOG_STICK); }
double FlxGamepadAnalogValueList::get_LEFT_TRIGGER() const { return getAxis(ID::LEFT_TRIGGER); }
double FlxGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return getAxis(ID::RIGHT_TRIGGER); }
double FlxGamepadAnalogValueList::get_POINTER_X() const { return getAxis(ID::POINTER_X); }
double FlxGamepadAnalogValueList::get_POINTER_Y() const { return getAxis(ID::POINTER_Y); }

BT_REFLECT(FlxGamepadAnalogValueList, "engine.input.gamepad.lists.FlxGamepadAnalogValueList") {
  c.scriptable();
  c.ctor<FlxGamepad*>();
  c.property(
      "gamepad", [](FlxGamepadAnalogValueList& l) { return l.gamepad.lock(); },
      [](FlxGamepadAnalogValueList& l, Ref<FlxGamepad> g) { l.gamepad = g; });
  c.property("LEFT_STICK_X", &FlxGamepadAnalogValueList::get_LEFT_STICK_X);
  c.property("LEFT_STICK_Y", &FlxGamepadAnalogValueList::get_LEFT_STICK_Y);
  c.property("RIGHT_STICK_X", &FlxGamepadAnalogValueList::get_RIGHT_STICK_X);
  c.property("RIGHT_STICK_Y", &FlxGamepadAnalogValueList::get_RIGHT_STICK_Y);
  c.property("LEFT_TRIGGER", &FlxGamepadAnalogValueList::get_LEFT_TRIGGER);
  c.property("RIGHT_TRIGGER", &FlxGamepadAnalogValueList::get_RIGHT_TRIGGER);
  c.property("POINTER_X", &FlxGamepadAnalogValueList::get_POINTER_X);
  c.property("POINTER_Y", &FlxGamepadAnalogValueList::get_POINTER_Y);
  c.method("get_LEFT_STICK_X", &FlxGamepadAnalogValueList::get_LEFT_STICK_X);
  c.method("get_LEFT_STICK_Y", &FlxGamepadAnalogValueList::get_LEFT_STICK_Y);
  c.method("get_RIGHT_STICK_X", &FlxGamepadAnalogValueList::get_RIGHT_STICK_X);
  c.method("get_RIGHT_STICK_Y", &FlxGamepadAnalogValueList::get_RIGHT_STICK_Y);
  c.method("get_LEFT_TRIGGER", &FlxGamepadAnalogValueList::get_LEFT_TRIGGER);
  c.method("get_RIGHT_TRIGGER", &FlxGamepadAnalogValueList::get_RIGHT_TRIGGER);
  c.method("get_POINTER_X", &FlxGamepadAnalogValueList::get_POINTER_X);
  c.method("get_POINTER_Y", &FlxGamepadAnalogValueList::get_POINTER_Y);
  c.method("getAxis", &FlxGamepadAnalogValueList::getAxis);
  c.method("getXAxis", &FlxGamepadAnalogValueList::getXAxis);
  c.method("getYAxis", &FlxGamepadAnalogValueList::getYAxis);
}

#include "engine/input/gamepad/lists/FlxGamepadAnalogStateList.h"

#include "engine/input/FlxInputState.h"
#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "runtime/Reflect.h"

FlxGamepadAnalogStateList::FlxGamepadAnalogStateList(int32_t status, FlxGamepad* gamepad)
    : gamepad(gamepad), status(status) {}

bool FlxGamepadAnalogStateList::checkRaw(int32_t rawID, int32_t state) const {
  const FlxGamepad* g = gamepad.get();
  return g && g->checkStatusRaw(rawID, state);
}

bool FlxGamepadAnalogStateList::checkX(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  const FlxGamepadAnalogStick* stick = g ? g->mapping->getAnalogStick(id) : nullptr;
  return stick && checkRaw(stick->x, status);
}

bool FlxGamepadAnalogStateList::checkY(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  const FlxGamepadAnalogStick* stick = g ? g->mapping->getAnalogStick(id) : nullptr;
  return stick && checkRaw(stick->y, status);
}

bool FlxGamepadAnalogStateList::checkXY(int32_t id) const {
  const FlxGamepad* g = gamepad.get();
  const FlxGamepadAnalogStick* stick = g ? g->mapping->getAnalogStick(id) : nullptr;
  if (!stick) return false;
  const bool xs = checkRaw(stick->x, status), ys = checkRaw(stick->y, status);
  if (xs && ys) return true;
  auto up = [&](int32_t raw) {
    const FlxGamepadButton* b = g->findButton(raw);
    return b && (b->hasState(FlxInputState::RELEASED) || b->hasState(FlxInputState::JUST_RELEASED));
  };
  return (xs && up(stick->y)) || (ys && up(stick->x));
}

bool FlxGamepadAnalogStateList::get_LEFT_STICK() const { return checkXY(FlxGamepadInputID::LEFT_ANALOG_STICK); }
bool FlxGamepadAnalogStateList::get_LEFT_STICK_X() const { return checkX(FlxGamepadInputID::LEFT_ANALOG_STICK); }
bool FlxGamepadAnalogStateList::get_LEFT_STICK_Y() const { return checkY(FlxGamepadInputID::LEFT_ANALOG_STICK); }
bool FlxGamepadAnalogStateList::get_RIGHT_STICK() const { return checkXY(FlxGamepadInputID::RIGHT_ANALOG_STICK); }
bool FlxGamepadAnalogStateList::get_RIGHT_STICK_X() const { return checkX(FlxGamepadInputID::RIGHT_ANALOG_STICK); }
bool FlxGamepadAnalogStateList::get_RIGHT_STICK_Y() const { return checkY(FlxGamepadInputID::RIGHT_ANALOG_STICK); }

BT_REFLECT(FlxGamepadAnalogStateList, "engine.input.gamepad.lists.FlxGamepadAnalogStateList") {
  c.scriptable();
  c.ctor<int32_t, FlxGamepad*>();
  c.property(
      "gamepad", [](FlxGamepadAnalogStateList& l) { return l.gamepad.lock(); },
      [](FlxGamepadAnalogStateList& l, Ref<FlxGamepad> g) { l.gamepad = g; });
  c.field("status", &FlxGamepadAnalogStateList::status);
  c.property("LEFT_STICK", &FlxGamepadAnalogStateList::get_LEFT_STICK);
  c.property("LEFT_STICK_X", &FlxGamepadAnalogStateList::get_LEFT_STICK_X);
  c.property("LEFT_STICK_Y", &FlxGamepadAnalogStateList::get_LEFT_STICK_Y);
  c.property("RIGHT_STICK", &FlxGamepadAnalogStateList::get_RIGHT_STICK);
  c.property("RIGHT_STICK_X", &FlxGamepadAnalogStateList::get_RIGHT_STICK_X);
  c.property("RIGHT_STICK_Y", &FlxGamepadAnalogStateList::get_RIGHT_STICK_Y);
  c.method("get_LEFT_STICK", &FlxGamepadAnalogStateList::get_LEFT_STICK);
  c.method("get_LEFT_STICK_X", &FlxGamepadAnalogStateList::get_LEFT_STICK_X);
  c.method("get_LEFT_STICK_Y", &FlxGamepadAnalogStateList::get_LEFT_STICK_Y);
  c.method("get_RIGHT_STICK", &FlxGamepadAnalogStateList::get_RIGHT_STICK);
  c.method("get_RIGHT_STICK_X", &FlxGamepadAnalogStateList::get_RIGHT_STICK_X);
  c.method("get_RIGHT_STICK_Y", &FlxGamepadAnalogStateList::get_RIGHT_STICK_Y);
  c.method("checkRaw", &FlxGamepadAnalogStateList::checkRaw);
  c.method("checkX", &FlxGamepadAnalogStateList::checkX);
  c.method("checkY", &FlxGamepadAnalogStateList::checkY);
  c.method("checkXY", &FlxGamepadAnalogStateList::checkXY);
}

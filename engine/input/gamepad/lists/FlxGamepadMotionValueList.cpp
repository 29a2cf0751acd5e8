#include "engine/input/gamepad/lists/FlxGamepadMotionValueList.h"

#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "runtime/Reflect.h"

FlxGamepadMotionValueList::FlxGamepadMotionValueList(FlxGamepad* gamepad) : gamepad(gamepad) {}

bool FlxGamepadMotionValueList::get_isSupported() const {
  const FlxGamepad* g = gamepad.get();
  return g && g->mapping->supportsMotion;
}

double FlxGamepadMotionValueList::getAxis(int32_t id) const {
  return get_isSupported() ? gamepad.get()->getAxis(id) : 0;
}

double FlxGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(FlxGamepadInputID::TILT_PITCH); }
double FlxGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(FlxGamepadInputID::TILT_ROLL); }

BT_REFLECT(FlxGamepadMotionValueList, "engine.input.gamepad.lists.FlxGamepadMotionValueList") {
  c.scriptable();
  c.ctor<FlxGamepad*>();
  c.property(
      "gamepad", [](FlxGamepadMotionValueList& l) { return l.gamepad.lock(); },
      [](FlxGamepadMotionValueList& l, Ref<FlxGamepad> g) { l.gamepad = g; });
  c.property("isSupported", &FlxGamepadMotionValueList::get_isSupported);
  c.property("TILT_PITCH", &FlxGamepadMotionValueList::get_TILT_PITCH);
  c.property("TILT_ROLL", &FlxGamepadMotionValueList::get_TILT_ROLL);
  c.method("get_isSupported", &FlxGamepadMotionValueList::get_isSupported);
  c.method("get_TILT_PITCH", &FlxGamepadMotionValueList::get_TILT_PITCH);
  c.method("get_TILT_ROLL", &FlxGamepadMotionValueList::get_TILT_ROLL);
  c.method("getAxis", &FlxGamepadMotionValueList::getAxis);
}

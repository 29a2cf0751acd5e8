#include "engine/input/gamepad/lists/FlxBaseGamepadList.h"

#include "engine/input/gamepad/FlxGamepad.h"
#include "runtime/Reflect.h"

FlxBaseGamepadList::FlxBaseGamepadList(int32_t status, FlxGamepad* gamepad) : status(status), gamepad(gamepad) {}

bool FlxBaseGamepadList::get_ANY() const {
  const FlxGamepad* g = gamepad.get();
  return g && g->anyButton(status);
}

bool FlxBaseGamepadList::get_ALL() const {
  const FlxGamepad* g = gamepad.get();
  if (!g) return false;
  for (const Ref<FlxGamepadButton>& b : g->buttons)
    if (b && !b->hasState(status)) return false;
  return true;
}

bool FlxBaseGamepadList::get_NONE() const {
  const FlxGamepad* g = gamepad.get();
  return g && !g->anyButton(status);
}

bool FlxBaseGamepadList::check(int32_t ID) const {
  const FlxGamepad* g = gamepad.get();
  return g && g->checkStatus(ID, status);
}

bool FlxBaseGamepadList::checkRaw(int32_t rawID) const {
  const FlxGamepad* g = gamepad.get();
  return g && g->checkStatusRaw(rawID, status);
}

BT_REFLECT(FlxBaseGamepadList, "engine.input.gamepad.lists.FlxBaseGamepadList") {
  c.scriptable();
  c.field("status", &FlxBaseGamepadList::status);
  c.property(
      "gamepad", [](FlxBaseGamepadList& l) { return l.gamepad.lock(); },
      [](FlxBaseGamepadList& l, Ref<FlxGamepad> g) { l.gamepad = g; });
  c.property("ANY", &FlxBaseGamepadList::get_ANY);
  c.property("ALL", &FlxBaseGamepadList::get_ALL);
  c.property("NONE", &FlxBaseGamepadList::get_NONE);
  c.method("get_ANY", &FlxBaseGamepadList::get_ANY);
  c.method("get_ALL", &FlxBaseGamepadList::get_ALL);
  c.method("get_NONE", &FlxBaseGamepadList::get_NONE);
  c.method("check", &FlxBaseGamepadList::check);
  c.method("checkRaw", &FlxBaseGamepadList::checkRaw);
}

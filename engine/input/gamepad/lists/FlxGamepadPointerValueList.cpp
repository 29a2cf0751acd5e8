/*
 * Reads one gamepad's pointer axes through a weak reference. X and Y both go through getAxis,
 * which asks the gamepad only after get_isSupported has found it alive with a mapping that
 * supports a pointer. The reflection block offers the same calls by name.
 */
#include "engine/input/gamepad/lists/FlxGamepadPointerValueList.h"

#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "engine/input/gamepad/mappings/FlxGamepadMapping.h"
#include "runtime/Reflect.h"

FlxGamepadPointerValueList::FlxGamepadPointerValueList(FlxGamepad* gamepad) : gamepad(gamepad) {}

bool FlxGamepadPointerValueList::get_isSupported() const {
  // The gamepad can go away while this list lives on, so the pointer is fetched on each call and
  // tested before the mapping is read.
  const FlxGamepad* g = gamepad.get();
  return g && g->mapping->supportsPointer;
}

double FlxGamepadPointerValueList::getAxis(int32_t id) const {
  // The support check has to come first, because it also rules out the null pointer that this line
  // would otherwise dereference.
  return get_isSupported() ? gamepad.get()->getAxis(id) : 0;
}

double FlxGamepadPointerValueList::get_X() const { return getAxis(FlxGamepadInputID::POINTER_X); }
double FlxGamepadPointerValueList::get_Y() const { return getAxis(FlxGamepadInputID::POINTER_Y); }

BT_REFLECT(FlxGamepadPointerValueList, "engine.input.gamepad.lists.FlxGamepadPointerValueList") {
  c.scriptable();
  c.ctor<FlxGamepad*>();
  c.property(
      "gamepad", [](FlxGamepadPointerValueList& l) { return l.gamepad.lock(); },
      [](FlxGamepadPointerValueList& l, Ref<FlxGamepad> g) { l.gamepad = g; });
  c.property("isSupported", &FlxGamepadPointerValueList::get_isSupported);
  c.property("X", &FlxGamepadPointerValueList::get_X);
  c.property("Y", &FlxGamepadPointerValueList::get_Y);
  c.method("get_isSupported", &FlxGamepadPointerValueList::get_isSupported);
  c.method("get_X", &FlxGamepadPointerValueList::get_X);
  c.method("get_Y", &FlxGamepadPointerValueList::get_Y);
  c.method("getAxis", &FlxGamepadPointerValueList::getAxis);
}

#include "engine/input/gamepad/lists/FlxGamepadButtonList.h"

#include "engine/input/gamepad/FlxGamepad.h"
#include "engine/input/gamepad/FlxGamepadInputID.h"
#include "runtime/Reflect.h"

// Members are never ANY or NONE, so each is the raw button test.
#define BT_GAMEPAD_BUTTON_GETTER(name) \
  bool FlxGamepadButtonList::get_##name() const { return check(FlxGamepadInputID::name); }
BT_GAMEPAD_BUTTON_LIST_MEMBERS(BT_GAMEPAD_BUTTON_GETTER)
#undef BT_GAMEPAD_BUTTON_GETTER

BT_REFLECT(FlxGamepadButtonList, "engine.input.gamepad.lists.FlxGamepadButtonList") {
  c.scriptable();
  c.ctor<int32_t, FlxGamepad*>();
#define BT_GAMEPAD_BUTTON_BIND(name)                    \
  c.property(#name, &FlxGamepadButtonList::get_##name); \
  c.method("get_" #name, &FlxGamepadButtonList::get_##name);
  BT_GAMEPAD_BUTTON_LIST_MEMBERS(BT_GAMEPAD_BUTTON_BIND)
#undef BT_GAMEPAD_BUTTON_BIND
}

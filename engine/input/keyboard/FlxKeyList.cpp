#include "engine/input/keyboard/FlxKeyList.h"

#include "engine/input/FlxKeyManager.h"
#include "runtime/Reflect.h"

// Every key name is a read-only property and its getter a method.
BT_REFLECT(FlxKeyList, "engine.input.keyboard.FlxKeyList") {
  c.scriptable();
  c.ctor<int32_t, FlxKeyManager*>();
#define BT_FLX_KEY_MEMBER(name, code)                \
  c.property(#name, &FlxKeyList::get_##name); \
  c.method("get_" #name, &FlxKeyList::get_##name);
  BT_FLX_KEY_NAMES(BT_FLX_KEY_MEMBER)
#undef BT_FLX_KEY_MEMBER
}

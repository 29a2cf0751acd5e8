#pragma once
// A key list with one boolean property per key name (`pressed.SPACE`,
// `justReleased.F12`, ...), each reading that key's state from the manager.

#include "engine/input/FlxBaseKeyList.h"
#include "engine/input/keyboard/FlxKey.h"

class FlxKeyList : public FlxBaseKeyList {
  BT_CLASS(FlxKeyList, FlxBaseKeyList)

 public:
  using FlxBaseKeyList::FlxBaseKeyList;

#define BT_FLX_KEY_GETTER(name, code) \
  bool get_##name() const { return check(code); }
  BT_FLX_KEY_NAMES(BT_FLX_KEY_GETTER)
#undef BT_FLX_KEY_GETTER
};

// Character, position and utility callbacks: moving and animating the
// song's three characters, where objects are, overlap, a sprite's pixel,
// random draws and colour texts. None of them reports anything: a missing
// object answers 0 (or false) and a missing character or animation does
// nothing.

#include "source/TavrelLuaCallbacks.h"
#include "source/TavrelLuaObjects.h"

void registerUtilityCallbacks(TavrelLuaCallbacks& cb) {
  cb.add("getColorFromHex", [](TavrelLua&, std::string color) { return TavrelLuaObjects::scriptColor(color); });
}

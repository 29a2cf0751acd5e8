#pragma once
// The menu sounds the option pages and overlays play: one-shot, volume 1,
// from the sounds folder ("scrollMenu" when a choice moves, "confirmMenu"
// when one takes effect, "cancelMenu" when a page is left or reset).

#include "engine/FlxG.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "platform/Sound.h"
#include "source/core/Paths.h"

inline void playMenuSound(const char* key) {
  if (FlxG::sound) FlxG::sound->play(Paths::sound(key), 1);
}

#pragma once
// The voice track of a song previewed in a menu. It is held here, by no
// screen, so it keeps playing after the menu is left until something starts
// a song (the song screen ends it as it builds itself, whoever switched to
// it) or the preview is stopped. By name it is the free-play menu's
// ("FreeplayState.vocals", "FreeplayState.destroyFreeplayVocals").

#include "runtime/Object.h"

class FlxSound;

struct MenuPreview {
  // The running preview's voice track, or null.
  static Ref<FlxSound> vocals;
  // Stops and releases the preview's voice track; nothing without one.
  static void destroyFreeplayVocals();
};

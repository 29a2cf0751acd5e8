#pragma once
// The pause menu. So far only what the song screen reads of it: the music
// the menu has chosen for itself, which the song screen forgets at set-up
// (so the menu chooses again) and preloads before play when it is set.

#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/ReflectDecl.h"

class PauseSubState : public Object {
  BT_CLASS(PauseSubState, Object)

 public:
  static std::optional<std::string> songName;

  static void shutdownClass() { songName.reset(); }
};

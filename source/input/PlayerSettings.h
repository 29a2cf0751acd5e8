#pragma once
// The players' control holders. `player1.controls` is the control set the
// whole game reads (every screen's `controls` accessor); the settings store
// re-applies the user's key bindings to it. A second player exists only
// while two gamepads are active; nothing in the game reads it yet.
//
// `init` runs each time the main menu loads the settings (and now from the
// first screen): it creates the players that are missing and hooks the
// first two gamepads up to them. A gamepad already bound to a player's set
// is not bound again, so opening the main menu any number of times leaves
// one copy of the default buttons, not one more per opening.
//
// Main thread only.

#include <cstdint>

#include "engine/util/FlxSignal.h"
#include "runtime/ReflectDecl.h"
#include "source/input/Controls.h"

class PlayerSettings : public Object {
  BT_CLASS(PlayerSettings, Object)

 public:
  // A holder with a control set named "player" + id, bound with `scheme`.
  PlayerSettings(int32_t id, KeyboardScheme scheme);

  int32_t id = 0;
  Ref<Controls> controls;

  // The player's keyboard inputs become exactly the scheme's.
  void setKeyboardScheme(KeyboardScheme scheme);

  static Ref<PlayerSettings> player1;
  static Ref<PlayerSettings> player2;
  // Holders `init` has created since start or the last `reset`.
  static int32_t numPlayers;
  static int32_t numAvatars;
  static Ref<FlxSignal1<PlayerSettings*>> onAvatarAdd;
  static Ref<FlxSignal1<PlayerSettings*>> onAvatarRemove;

  static void init();
  // Drops both players (their control sets are left as they are).
  static void reset();

  // Player 1's control set; before the players exist, a set with no inputs
  // (every answer false), so a screen opened first in a test or a tool
  // reads "nothing pressed" instead of reaching through a null player.
  static Controls& player1Controls();

  static void initClass();
  static void shutdownClass();
};

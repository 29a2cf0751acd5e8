#pragma once
// The gameplay page of the options menu: controller mode, shaders, the
// scroll directions, ghost tapping, the reset key, the hit-sound volume, the
// rating offset, the three hit windows and the safe frames. Nothing here
// acts at once: the song screen reads these settings when a song starts.

#include "source/options/BaseOptionsMenu.h"

class GameplaySettingsSubState : public BaseOptionsMenu {
  BT_CLASS(GameplaySettingsSubState, BaseOptionsMenu)

 public:
  GameplaySettingsSubState();
  ~GameplaySettingsSubState() override;
};

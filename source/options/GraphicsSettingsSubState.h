#pragma once
// The graphics page of the options menu: low quality, antialiasing (with
// the player character's preview beside it) and the frame rate. The frame
// rate and the antialiasing of the page's own pictures change at once.

#include "source/options/BaseOptionsMenu.h"

class GraphicsSettingsSubState : public BaseOptionsMenu {
  BT_CLASS(GraphicsSettingsSubState, BaseOptionsMenu)

 public:
  GraphicsSettingsSubState();
  ~GraphicsSettingsSubState() override;

  // Every picture of the page itself (its direct members that are sprites
  // and not texts; groups are not entered) takes the antialiasing setting.
  void onChangeAntiAliasing();
  // The engine runs at the new rate at once; the update rate is never below
  // the draw rate in between.
  void onChangeFramerate();
};

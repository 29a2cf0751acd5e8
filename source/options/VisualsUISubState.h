#pragma once
// The visuals and UI page of the options menu: note splashes, the HUD, the
// time bar, flashing lights, camera and score zooms, the health bar's
// opacity, the frame-rate counter and the pause screen's song. The counter
// shows or hides at once; choosing a pause song plays it at once (or
// silences the music for "None"), and leaving a page that did so starts
// the menu music again from its beginning.

#include "source/options/BaseOptionsMenu.h"

class VisualsUISubState : public BaseOptionsMenu {
  BT_CLASS(VisualsUISubState, BaseOptionsMenu)

 public:
  VisualsUISubState();
  ~VisualsUISubState() override;

  // Set once the page has changed the music.
  bool changedMusic = false;

  void onChangeFPSCounter();
  void onChangePauseMusic();
  void destroy() override;
};

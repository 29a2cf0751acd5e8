#pragma once
// The program's first screen until the main menu takes its place: it does
// what the first screen's set-up must (binds the main save "tavrel", creates
// the players' controls, loads the stored settings and achievements, clears
// what earlier screens cached)
// and shows the game's logo bumping over the menu backdrop with a line
// saying the main menu is on its way.

#include "engine/FlxSprite.h"
#include "engine/FlxState.h"


class StartScreenState : public FlxState {
 public:
  void create() override;
  void update(double elapsed) override;

  // Binds the main save and loads what it holds, as the main menu does.
  static void loadSettings();

  Ref<FlxSprite> logo;

 private:
  double beat_ = 0;
};

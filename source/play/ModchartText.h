#pragma once
// A text made by a song script under a text tag (the song screen's
// `modchartTexts`): the "vcr.ttf" font of the fonts folder (a mod's copy
// first), size 16, white, centred, a 2-pixel black outline, fixed on the
// screen and drawn on the song screen's HUD camera only. `wasAdded` is true
// while the scripting interface has put it into a screen's member list.

#include <string>

#include "engine/text/FlxText.h"

class ModchartText : public FlxText {
  BT_CLASS(ModchartText, FlxText)

 public:
  ModchartText(double x, double y, const std::string& text, double width);
  ~ModchartText() override;

  bool wasAdded = false;
};

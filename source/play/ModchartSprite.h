#pragma once
// A sprite made by a song script under a text tag (the song screen's
// `modchartSprites`). `wasAdded` is true while the scripting interface has
// put it into a screen's member list, so a tag is never added twice and a
// reused tag takes the old sprite off screen before destroying it.

#include "engine/FlxSprite.h"

class ModchartSprite : public FlxSprite {
  BT_CLASS(ModchartSprite, FlxSprite)

 public:
  // At (x, y) without a graphic, antialiased as the user's setting says.
  explicit ModchartSprite(double x = 0, double y = 0);
  ~ModchartSprite() override;

  // Not drawn in a frame where the song's script sprites and texts have
  // filled what they may (ScriptFill).
  void draw() override;

  bool wasAdded = false;
};

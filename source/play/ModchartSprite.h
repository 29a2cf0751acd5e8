#pragma once
// A sprite made by a song script under a text tag (the song screen's
// `modchartSprites`). `wasAdded` is true while the scripting interface has
// put it into a screen's member list, so a tag is never added twice and a
// reused tag takes the old sprite off screen before destroying it. Content
// made it: what it fills in a frame and the pixels it makes for itself count
// against content's shares (FlxSprite::madeByContent).

#include "engine/FlxSprite.h"

class ModchartSprite : public FlxSprite {
  BT_CLASS(ModchartSprite, FlxSprite)

 public:
  // At (x, y) without a graphic, antialiased as the user's setting says.
  explicit ModchartSprite(double x = 0, double y = 0);
  ~ModchartSprite() override;

  bool wasAdded = false;
};

#pragma once
// A one-pixel sprite stretched over the whole view of every camera it draws
// to: the background colour of a sub-state on the tile render path. The
// pixel holds the colour, alpha included.

#include "engine/FlxSprite.h"

class FlxBGSprite : public FlxSprite {
  BT_CLASS(FlxBGSprite, FlxSprite)

 public:
  FlxBGSprite();

  void draw() override;
};

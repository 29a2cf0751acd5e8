#pragma once
// The icon of one song on the main menu's page: a sprite that remembers the
// song it stands for and where its row put it on the unscrolled page, so the
// menu can place it against the page's scroll every frame.

#include <string>

#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"

class IconHolder : public FlxSprite {
  BT_CLASS(IconHolder, FlxSprite)

 public:
  explicit IconHolder(double x = 0, double y = 0, const Ref<FlxGraphic>& graphic = nullptr);
  ~IconHolder() override;

  std::string songID;
  double startY = 0;
};

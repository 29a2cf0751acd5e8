/*
 * Adds three pictures from back to front; when the camera moves 100 pixels, they shift by 0, 5 and
 * 100.
 */
#include "source/play/stages/CloudsStage.h"

#include "source/objects/BGSprite.h"
#include "source/play/PlayState.h"

CloudsStage::CloudsStage() : Stage(kId) {}
CloudsStage::~CloudsStage() = default;

void CloudsStage::buildBehind(PlayState& song) {
  song.add(make<BGSprite>("stages/clouds/air", 0, 0, 0, 0));
  song.add(make<BGSprite>("stages/clouds/clouds", 0, 0, 0.05, 0.05));
  song.add(make<BGSprite>("stages/clouds/placeholder", 0, 0, 1, 1));
}

/*
 * Makes the stage's sprites from back to front and hands each to the song screen, so the order of
 * the add calls is the draw order. With low quality on, buildBehind returns after the first two,
 * and the lights and curtains are never created.
 */
#include "source/play/stages/PlainStage.h"

#include "source/core/ClientPrefs.h"
#include "source/objects/BGSprite.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"

PlainStage::PlainStage() : Stage(kId) {}
PlainStage::~PlainStage() = default;

void PlainStage::buildBehind(PlayState& song) {
  using StageParts::resizeBy;
  song.add(make<BGSprite>("stageback", -600, -200, 0.9, 0.9));
  auto front = make<BGSprite>("stagefront", -650, 600, 0.9, 0.9);
  resizeBy(*front, 1.1);
  song.add(front);
  if (ClientPrefs::lowQuality) return;
  auto left = make<BGSprite>("stage_light", -125, -100, 0.9, 0.9);
  resizeBy(*left, 1.1);
  song.add(left);
  auto right = make<BGSprite>("stage_light", 1225, -100, 0.9, 0.9);
  resizeBy(*right, 1.1);
  right->set_flipX(true);
  song.add(right);
  auto curtains = make<BGSprite>("stagecurtains", -500, -300, 1.3, 1.3);
  resizeBy(*curtains, 0.9);
  song.add(curtains);
}

/*
 * Builds the tower's scenery and runs its beat motion. buildBehind stacks the scrolling fire
 * first, then the sky and tower over it at hidden alpha, so wrEvent1 can later swap the two looks
 * without adding sprites. beatHit and update share the song's two Y offsets: the beat kicks them
 * up and update brings them back and writes them to the characters.
 */
#include "source/play/stages/TowerStage.h"

#include <algorithm>
#include <cmath>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/math/FlxPoint.h"
#include "source/core/Paths.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"

std::span<const StageSequence> TowerStage::sequenceTable() {
  static const StageSequence table[] = {
      {"wrEvent1", stageSequence<TowerStage, &TowerStage::wrEvent1>},
  };
  return table;
}

TowerStage::TowerStage() : Stage(kId) {}
TowerStage::~TowerStage() = default;

void TowerStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  song.forcedMiddle = true;
  song.camZooming = true;
  towerScroll = make<FlxBackdrop>(FlxAxes::X, -4, 0);
  if (Ref<FlxAtlasFrames> fire = Paths::getSparrowAtlas("stages/tower/wr-fire", std::string(kShared)))
    towerScroll->set_frames(fire);
  towerScroll->animation->addByPrefix("idle", "wr-fire idle", 8);
  towerScroll->animation->play("idle");
  towerScroll->velocity->set(-100, 0);
  song.add(towerScroll);

  towerSky = make<BGSprite>("stages/tower/WR-sky", -50, -200, 0.6, 0.6);
  towerSky->set_alpha(kHidden);
  song.add(towerSky);
  towerBG = make<BGSprite>("stages/tower/WR-bg", 0, 0, 0.8, 0.8);
  towerBG->set_alpha(kHidden);
  song.add(towerBG);

  // Letterbox bars: half of each shows at the top and the bottom.
  for (bool top : {true, false}) {
    // The bar is a 1x200 graphic stretched to the screen's width about its centre, so it is
    // centred by its unscaled width. Half of the 200 pixels lies off screen: the top bar sits at y
    // -100, and on a 720-pixel screen the bottom one at 620.
    auto bar = make<FlxSprite>();
    bar->makeGraphic(1, 200, 0xFF000000u);
    bar->set_cameras(only(song.camHUD));
    screenFixed(*bar);
    bar->scale->set(FlxG::width, 1);
    bar->screenCenter(FlxAxes::X);
    bar->set_y(top ? -bar->get_height() / 2 : FlxG::height - bar->get_height() / 2);
    song.add(bar);
  }
  addPanels(song, panelBG, panels, "stages/tower/panels/panel", 5, true);
  blackScreen = blackCover(song.camHUD);
  song.add(blackScreen);
  addVideoSignalFilter(song);
}

const HudStageLook& TowerStage::hudLook() const {
  static const HudStageLook look{.inventory = "inventory_wr"};
  return look;
}

void TowerStage::update(PlayState& song, double elapsed) {
  // The share of the offset removed this frame. At 60 frames a second it is about 0.067, so -20
  // becomes about -18.7. The clamp stops a long frame from overshooting zero, and a non-finite
  // time gives no movement.
  const double r = std::isfinite(elapsed * 4) ? std::clamp(elapsed * 4, 0.0, 1.0) : 0.0;
  // Only the climbing pair bobs; anyone else stands at rest.
  auto bob = [r](Character* who, double& offsetY) {
    if (!who) return;
    if (who->curCharacter == "kvBF1" || who->curCharacter == "kvGF1") offsetY = offsetY + (0 - offsetY) * r;
    else offsetY = 0;
    who->offset->set_y(offsetY + who->originalYOffset);
  };
  bob(song.dad.get(), song.dadYOffset);
  bob(song.boyfriend.get(), song.bfYOffset);
}

void TowerStage::beatHit(PlayState& song) {
  // Negative Y offsets are set for both characters whoever they are; update puts them back to 0
  // for those that do not bob.
  if (song.dad) song.dadYOffset = -20;
  if (song.boyfriend) song.bfYOffset = -20;
}

void TowerStage::wrEvent1(PlayState& song) {
  song.tweenAlpha("towerSkyAlpha", towerSky.get(), 1, 0, "");
  song.tweenAlpha("towerBGAlpha", towerBG.get(), 1, 0, "");
  song.tweenAlpha("towerScrollAlpha", towerScroll.get(), StageParts::kHiddenFaint, 0, "");
}

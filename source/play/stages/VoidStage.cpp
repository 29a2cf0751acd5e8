/*
 * Sets up a puppet theatre with HUD overlays and eases the warp shader towards the song's values.
 * buildBehind creates the sprites and adds the warp filter; the overlays start hidden and are
 * reachable through the panels list. update keeps no easing state of its own, since the shader's
 * uniforms hold the current values. The two sequences act on the puppets alone.
 */
#include "source/play/stages/VoidStage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"
#include "source/shaders/ChromAbberationShader.h"

std::span<const StageSequence> VoidStage::sequenceTable() {
  static const StageSequence table[] = {
      {"puppetsIntro", stageSequence<VoidStage, &VoidStage::puppetsIntro>},
      {"puppetsDance", stageSequence<VoidStage, &VoidStage::puppetsDance>},
  };
  return table;
}

VoidStage::VoidStage() : Stage(kId) {}
VoidStage::~VoidStage() = default;

void VoidStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  puppets = atlas("stages/void/puppets", 600, 250, std::nullopt);
  puppets->scrollFactor->set(0.8, 0.8);
  puppets->animation->addByPrefix("dance", "puppets idle", 24);
  // The theatre is the stage's only scenery: it shows from the start (the
  // intro event hides it and fades it in again), or a song that sends no
  // events plays on a black stage.
  puppets->animation->play("dance");
  song.add(puppets);
  blackScreen = blackCover(song.camHUD);
  song.add(blackScreen);

  const char* const overlays[] = {"strings", "eyes", "hands", "frame", "flicker"};
  // Index of "flicker", the one overlay loaded as an atlas with a looping idle; this number must
  // follow it if the list is reordered.
  constexpr size_t kAnimated = 4;
  panels.assign(5, nullptr);
  for (size_t i = 0; i < 5; ++i) {
    const std::string key = std::string("stages/void/") + overlays[i];
    Ref<FlxSprite> overlay;
    if (i == kAnimated) {
      overlay = atlas(key);
      overlay->animation->addByPrefix("idle", std::string(overlays[i]) + " idle", 24);
      overlay->animation->play("idle");
    } else {
      overlay = picture(key);
    }
    overlay->set_alpha(kHidden);
    screenFixed(*overlay);
    overlay->screenCenter();
    // Counted from 1 while the list counts from 0: "strings" is panels[0] with ID 1, "flicker"
    // panels[4] with ID 5.
    overlay->ID = static_cast<int32_t>(i) + 1;
    overlay->set_cameras(only(song.camHUD));
    panels[i] = overlay;
    song.add(overlay);
  }
  addWarpFilter(song, false);
}

void VoidStage::update(PlayState& song, double elapsed) {
  ChromAbberationShader* shader = song.invCurveShader.get();
  if (!shader) return;
  const double r = std::isfinite(elapsed * 4) ? std::clamp(elapsed * 4, 0.0, 1.0) : 0.0;
  // Read back from the shader so each frame continues from what is on screen. With 0 in the
  // uniform, 0.5 in the song and a 60th of a second, r is about 0.067 and the new value about
  // 0.033.
  const double scary = StageParts::uniform(shader, "scary");
  const double chrom = StageParts::uniform(shader, "chromAmount");
  StageParts::setUniform(shader, "scary", scary + (song.get_curveAmt() - scary) * r);
  StageParts::setUniform(shader, "chromAmount", chrom + (song.get_chromAmt() - chrom) * r);
}

// ---- the sequences

void VoidStage::puppetsIntro(PlayState& song) {
  if (!puppets) return;
  // A zero-length move lifts the puppets before the drop. The next call reads the position afresh,
  // so with the lift applied the path is 250, 150 and back to 250.
  song.tweenPosition("puppetTween1", puppets.get(), puppets->get_x(), puppets->get_y() - 100, 0, "linear");
  song.tweenPosition("puppetTween1", puppets.get(), puppets->get_x(), puppets->get_y() + 100, 32, "quintOut");
  song.tweenAlpha("puppetTween3", puppets.get(), StageParts::kHidden, 0, "");
  song.tweenAlpha("puppetTween3", puppets.get(), 1, 32, "");
}

void VoidStage::puppetsDance(PlayState&) { StageParts::play(puppets.get(), "dance"); }

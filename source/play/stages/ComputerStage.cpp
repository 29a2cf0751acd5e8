/*
 * Builds a desk scene with its later pictures already in place but hidden, then reveals them
 * through three named sequences. The punch hides the HUD camera, the glass adds a crack and a
 * shake, and the second phase clears both away, changes the backdrop and hands over to the
 * ordinary HUD. The sequences work on the sprites that buildBehind and buildInFront have stored.
 */
#include "source/play/stages/ComputerStage.h"

#include <algorithm>
#include <memory>

#include "engine/FlxCamera.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/ui/FlxBar.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/objects/BGSprite.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"
#include "source/play/stages/StageParts.h"

std::span<const StageSequence> ComputerStage::sequenceTable() {
  // Static, because the returned span only points at the array: a plain local would be gone once
  // the function returned.
  static const StageSequence table[] = {
      {"monoPunchEvent", stageSequence<ComputerStage, &ComputerStage::monoPunchEvent>},
      {"monoPunchEvent2", stageSequence<ComputerStage, &ComputerStage::monoPunchEvent2>},
      {"monoSecondPhase", stageSequence<ComputerStage, &ComputerStage::monoSecondPhase>},
  };
  return table;
}

ComputerStage::ComputerStage() : Stage(kId) {}
ComputerStage::~ComputerStage() = default;

void ComputerStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  song.forcedMiddle = true;
  monoBG = make<BGSprite>("stages/computer/bg", 0, 0, 1, 1);
  song.add(monoBG);
  monoBG2 = make<BGSprite>("stages/computer/phase2/bfroom", 140, -300, 0.7, 0.7);
  monoBG2->scale->set(1.2, 1.2);
  monoBG2->set_alpha(kHidden);
  song.add(monoBG2);
  blackScreen = blackCover(nullptr);
  song.add(blackScreen);

  monoPunch = atlas("stages/computer/mono-punch");
  monoPunch->animation->addByPrefix("idle", "mono-punch idle", 24);
  screenFixed(*monoPunch);
  monoPunch->screenCenter();
  // The offset of 40 left and 100 down comes after the centring, which would otherwise overwrite
  // it.
  monoPunch->set_x(monoPunch->get_x() - 40);
  monoPunch->set_y(monoPunch->get_y() + 100);
  monoPunch->set_alpha(kHidden);
  song.add(monoPunch);

  monoGlass = picture("stages/computer/glass-crack");
  screenFixed(*monoGlass);
  monoGlass->scale->set(1.5, 1.5);
  monoGlass->screenCenter();
  monoGlass->set_alpha(kHidden);
  song.add(monoGlass);
  addVideoSignalFilter(song);
}

void ComputerStage::buildInFront(PlayState& song) {
  monoFG = make<BGSprite>("stages/computer/phase2/monitor", 140, -555, 1.5, 1.25);
  monoFG->set_alpha(StageParts::kHidden);
  song.add(monoFG);
}

bool ComputerStage::narrowsOldHud() const { return true; }

// ---- the sequences

void ComputerStage::monoPunchEvent(PlayState& song) {
  // Returns before touching the HUD, so the HUD is hidden only when there is a punch to show.
  // monoSecondPhase sets the HUD camera back to full alpha.
  if (!monoPunch) return;
  monoPunch->set_alpha(1);
  StageParts::play(monoPunch.get(), "idle");
  if (song.camHUD) song.camHUD->set_alpha(StageParts::kHidden);
}

void ComputerStage::monoPunchEvent2(PlayState& song) {
  StageParts::setAlpha(monoGlass.get(), 1);
  // The strength is a fraction of the camera size: at 1280 pixels wide, 0.0075 allows a sway of up
  // to 9.6 pixels before zoom, for 0.1 seconds.
  if (song.camGame) song.camGame->shake(0.0075, 0.1);
}

// Running it again puts the same picture up again (the groups stay swapped,
// the ordinary HUD is listed once), instead of undoing the swap or feeding
// one HUD twice.
void ComputerStage::monoSecondPhase(PlayState& song) {
  using namespace StageParts;
  setAlpha(monoPunch.get(), kHidden);
  setAlpha(monoBG.get(), kHidden);
  setAlpha(monoGlass.get(), kHidden);
  if (song.camHUD) song.camHUD->set_alpha(1);

  for (FlxTypedGroup<StrumNote>* row : {song.playerStrums.get(), song.opponentStrums.get()}) {
    if (!row) continue;
    // A group's length counts empty slots too, so a member can be null.
    for (int32_t i = 0; i < row->length; ++i) {
      StrumNote* receptor = row->member(i);
      if (!receptor) continue;
      receptor->set_texture("NOTE_assets");
      receptor->reloadNote();
    }
  }
  setAlpha(monoBG2.get(), 1);
  setAlpha(monoFG.get(), 1);
  // Hides the ordinary HUD as well if it is already listed; it is made visible again further down,
  // so this loop has to come first.
  for (const Ref<HudBase>& hud : song.cur_huds)
    if (hud) hud->set_visible(false);
  if (blackScreen && song.camHUD) blackScreen->set_cameras(only(song.camHUD));

  // The opponent is drawn in front of the player from now on.
  const int32_t dadAt = song.dadGroup ? song.indexOf(song.dadGroup.get()) : -1;
  const int32_t bfAt = song.boyfriendGroup ? song.indexOf(song.boyfriendGroup.get()) : -1;
  // With the opponent at 5 and the player at 7, the player goes in at 5 and then the opponent at
  // 7. Filling the lower place first keeps the higher index right even if the removals closed the
  // gaps. On a second run the opponent is at 7 and the player at 5, so the test fails and the
  // order stays.
  if (dadAt >= 0 && bfAt >= 0 && dadAt < bfAt) {
    Ref<FlxSpriteGroup> opponent = song.dadGroup;
    Ref<FlxSpriteGroup> player = song.boyfriendGroup;
    song.remove(opponent.get());
    song.remove(player.get());
    song.insert(dadAt, player);
    song.insert(bfAt, opponent);
  }

  song.camLocked = false;
  song.isCamTweened = true;
  if (!song.normalHud) return;
  song.isPlazmoHUD = false;
  song.normalHud->set_visible(true);
  const TweenOptions circOut{.ease = FlxEase::circOut};
  if (song.normalHud->timeTxt)
    FlxTween::tween(toDynamic(song.normalHud->timeTxt), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5, circOut);
  if (song.normalHud->timeBar)
    FlxTween::tween(toDynamic(song.normalHud->timeBar), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5, circOut);
  if (std::find(song.cur_huds.begin(), song.cur_huds.end(), Ref<HudBase>(song.normalHud)) == song.cur_huds.end())
    song.cur_huds.push_back(song.normalHud);
}

// The built-in stages' scripted sequences: short runs of steps on the extra
// sprites a stage makes (intro animations, end screens, the second phase of
// the computer stage, the vote of the plazmo stage), each run by a chart
// event of its own name or by a script calling it by name.
//
// Every sequence belongs to one stage and does nothing elsewhere: several
// stages make sprites of the same field (`blackScreen`) and every stage has
// `dad` and the HUDs, so a sequence fired on the wrong stage would otherwise
// show another stage's cover or hide the opponent. Within its stage each
// step still skips a sprite the stage did not make.
//
// Durations of the tagged tweens are in song steps (the tween helpers turn
// them into seconds); a duration of 0 settles the value at once and stops
// what ran under the tag. Completions hold the screen weakly.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRandom.h"
#include "engine/text/FlxText.h"
#include "engine/tweens/FlxEase.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/ui/FlxBar.h"
#include "engine/util/FlxTimer.h"
#include "runtime/Trace.h"
#include "source/core/Conductor.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/notes/StrumNote.h"

namespace {

// Alphas of hidden sprites: small enough to see nothing, above 0 so that the
// sprite stays updated and drawn.
constexpr double kSequenceHidden = 0.000001;
constexpr double kSequenceHiddenFaint = 0.00001;
constexpr double kSequenceHiddenDeep = 0.0000001;

// The stages' ids, as the stage builder knows them.
constexpr std::string_view kSequenceObby = "obby";
constexpr std::string_view kSequenceKiller = "killer";
constexpr std::string_view kSequenceComputer = "computer";
constexpr std::string_view kSequenceTv = "tv";
constexpr std::string_view kSequenceTower = "tower";
constexpr std::string_view kSequenceVoid = "void";
constexpr std::string_view kSequencePlazmo = "plazmo";

// Whether the running stage is the sequence's own; a diagnostic names the
// sequence otherwise, so that a chart placing it on the wrong stage shows.
bool sequenceOnStage(std::string_view sequence, std::string_view stage) {
  if (PlayState::curStage == stage) return true;
  BT_TRACE(std::string(sequence) + " belongs to the stage \"" + std::string(stage) + "\"; on \"" +
           PlayState::curStage + "\" it does nothing");
  return false;
}

void sequenceAlpha(FlxSprite* sprite, double alpha) {
  if (sprite) sprite->set_alpha(alpha);
}

void sequencePlay(FlxSprite* sprite, const std::string& name, bool force = false) {
  if (sprite && sprite->animation) sprite->animation->play(name, force);
}

}  // namespace

// ---- obby stage

void PlayState::tuskelIntroEvent() {
  if (!sequenceOnStage("tuskelIntroEvent", kSequenceObby)) return;
  sequenceAlpha(dad.get(), kSequenceHidden);
  if (!tuskelIntro) return;
  sequencePlay(tuskelIntro.get(), "intro");
  tuskelIntro->set_alpha(1);
}

void PlayState::tuskelIntroFinishEvent() {
  if (!sequenceOnStage("tuskelIntroFinishEvent", kSequenceObby)) return;
  sequenceAlpha(dad.get(), 1);
  sequenceAlpha(tuskelIntro.get(), kSequenceHidden);
}

void PlayState::tuskelRunningEvent() {
  if (!sequenceOnStage("tuskelRunningEvent", kSequenceObby) || !tuskelRunning) return;
  tuskelRunning->set_alpha(1);
  // The stage makes the run a looping animation, which never finishes: run
  // once, the runner crosses the frame and is hidden at its end.
  if (Ref<FlxAnimation> run = tuskelRunning->animation->getByName("idle")) run->looped = false;
  std::function<void(const std::string&)> hide = tuskelRunningFinished();
  tuskelRunning->animation->finishCallback = [hide](const std::optional<std::string>& name) {
    if (name) hide(*name);
  };
  sequencePlay(tuskelRunning.get(), "idle", true);
}

void PlayState::freakyEvent(bool show) {
  if (!sequenceOnStage("freakyEvent", kSequenceObby)) return;
  sequenceAlpha(deadCharacter.get(), show ? 1 : kSequenceHiddenDeep);
}

void PlayState::modFreakEvent(bool show) {
  if (!sequenceOnStage("modFreakEvent", kSequenceObby)) return;
  const double alpha = show ? 1 : kSequenceHidden;
  sequenceAlpha(modFreak.get(), alpha);
  sequenceAlpha(blackScreen.get(), alpha);
}

// ---- strangling stage

void PlayState::killerGFEvent1() {
  if (!sequenceOnStage("killerGFEvent1", kSequenceKiller) || !gfkiller) return;
  tweenScale("girlKilledScale", gfkiller.get(), 1, 1, 16, "linear");
  tweenPosition("girlKilledPos", gfkiller.get(), gfkiller->get_x() + 100, gfkiller->get_y() + 125, 16, "linear");
  tweenAlpha("girlKilledAlpha", gfkiller.get(), 1, 16, "");
}

void PlayState::killerGFEvent2() {
  if (!sequenceOnStage("killerGFEvent2", kSequenceKiller)) return;
  if (gfkiller) {
    // Both stop a running tween and settle the victim where it is.
    tweenScale("girlKilledScale", gfkiller.get(), 1, 1, 0, "linear");
    tweenPosition("girlKilledPos", gfkiller.get(), gfkiller->get_x(), gfkiller->get_y(), 0, "linear");
  }
  sequencePlay(strangler.get(), "strangle");
  if (gfkiller) {
    sequencePlay(gfkiller.get(), "idle");
    // A rate of 0 holds the animation on its first frame.
    if (FlxAnimation* anim = gfkiller->animation->get_curAnim()) anim->set_frameRate(0);
  }
}

void PlayState::killerGFEvent3() {
  if (!sequenceOnStage("killerGFEvent3", kSequenceKiller)) return;
  sequencePlay(strangler.get(), "idle");
  tweenAlpha("girlKilledAlpha", gfkiller.get(), kSequenceHidden, 0, "");
  FlxRandom& random = *FlxG::random;
  for (size_t i = 0; i < gfkilledObjects.size(); ++i) {
    FlxSprite* piece = gfkilledObjects[i].get();
    if (!piece) continue;
    // Drawn in this order whatever the sprite, so a seeded run repeats.
    const double sideRoll = random.float_(0, 100);
    const double spinRoll = random.float_(0, 100);
    const int32_t speed = random.int_(80, 140);
    const int32_t lift = random.int_(90, 280);
    const int32_t fall = random.int_(600, 800);
    const int32_t spin = random.int_(80, 270);
    piece->velocity->set_x(sideRoll < 50 ? speed : -speed);
    piece->velocity->set_y(-lift);
    piece->acceleration->set_y(fall);
    piece->angularAcceleration = spinRoll < 50 ? spin : -spin;
    piece->set_alpha(1);
    tweenAlpha("girlObjAlpha" + std::to_string(i), piece, kSequenceHidden, 16, "");
  }
}

void PlayState::killerEndEvent1() {
  if (!sequenceOnStage("killerEndEvent1", kSequenceKiller)) return;
  sequenceAlpha(blackScreen.get(), 1);
  tweenAlpha("killerEndScreenAlpha", endScreen.get(), 1, 48, "");
}

// ---- computer stage

void PlayState::monoPunchEvent() {
  if (!sequenceOnStage("monoPunchEvent", kSequenceComputer) || !monoPunch) return;
  monoPunch->set_alpha(1);
  sequencePlay(monoPunch.get(), "idle");
  if (camHUD) camHUD->set_alpha(kSequenceHidden);
}

void PlayState::monoPunchEvent2() {
  if (!sequenceOnStage("monoPunchEvent2", kSequenceComputer)) return;
  sequenceAlpha(monoGlass.get(), 1);
  if (camGame) camGame->shake(0.0075, 0.1);
}

// The second phase is a state the stage enters once: running it again puts
// the same picture up again (the groups stay swapped, the ordinary HUD is
// listed once), instead of undoing the swap or feeding one HUD twice.
void PlayState::monoSecondPhase() {
  if (!sequenceOnStage("monoSecondPhase", kSequenceComputer)) return;
  sequenceAlpha(monoPunch.get(), kSequenceHidden);
  sequenceAlpha(monoBG.get(), kSequenceHidden);
  sequenceAlpha(monoGlass.get(), kSequenceHidden);
  if (camHUD) camHUD->set_alpha(1);

  for (FlxTypedGroup<StrumNote>* row : {playerStrums.get(), opponentStrums.get()}) {
    if (!row) continue;
    for (int32_t i = 0; i < row->length; ++i) {
      StrumNote* receptor = row->member(i);
      if (!receptor) continue;
      receptor->set_texture("NOTE_assets");
      receptor->reloadNote();
    }
  }
  sequenceAlpha(monoBG2.get(), 1);
  sequenceAlpha(monoFG.get(), 1);
  for (const Ref<HudBase>& hud : cur_huds)
    if (hud) hud->set_visible(false);
  if (blackScreen && camHUD) blackScreen->set_cameras(std::make_shared<FlxCameraList>(FlxCameraList{camHUD}));

  // The opponent is drawn in front of the player from now on.
  const int32_t dadAt = dadGroup ? indexOf(dadGroup.get()) : -1;
  const int32_t bfAt = boyfriendGroup ? indexOf(boyfriendGroup.get()) : -1;
  if (dadAt >= 0 && bfAt >= 0 && dadAt < bfAt) {
    Ref<FlxSpriteGroup> opponent = dadGroup;
    Ref<FlxSpriteGroup> player = boyfriendGroup;
    remove(opponent.get());
    remove(player.get());
    insert(dadAt, player);
    insert(bfAt, opponent);
  }

  camLocked = false;
  isCamTweened = true;
  if (!normalHud) return;
  isPlazmoHUD = false;
  normalHud->set_visible(true);
  const TweenOptions circOut{.ease = FlxEase::circOut};
  if (normalHud->timeTxt)
    FlxTween::tween(toDynamic(normalHud->timeTxt), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5, circOut);
  if (normalHud->timeBar)
    FlxTween::tween(toDynamic(normalHud->timeBar), Dynamic::record({{"alpha", Dynamic(1.0)}}), 0.5, circOut);
  if (std::find(cur_huds.begin(), cur_huds.end(), Ref<HudBase>(normalHud)) == cur_huds.end())
    cur_huds.push_back(normalHud);
}

// ---- television stage

void PlayState::moonlightEndEvent1() {
  if (!sequenceOnStage("moonlightEndEvent1", kSequenceTv)) return;
  tweenColour("bgColourTween", screenBG.get(), 0xFF000000u, 0, "");
  tweenAlpha("bgTextAlpha", scrollText.get(), kSequenceHidden, 0, "");
  tweenAlpha("sunAlphaTween", sun.get(), kSequenceHidden, 0, "");
  tweenAlpha("moonTween", moon.get(), kSequenceHidden, 0, "");
  sequenceAlpha(dad.get(), kSequenceHidden);
  if (!camHUD) return;
  // Under its tag the fade pauses with the song; a fade still running from an
  // earlier call is stopped rather than left fighting this one.
  const std::string tag = "camHUDTween";
  Ref<VarTween> fade = FlxTween::tween(toDynamic(camHUD), Dynamic::record({{"alpha", Dynamic(kSequenceHiddenFaint)}}),
                                       16 * Conductor::stepCrochet / 1000, {.onComplete = tweenTagRemover(tag)});
  setModchartTween(tag, fade);
}

void PlayState::moonlightEndEvent2() {
  if (!sequenceOnStage("moonlightEndEvent2", kSequenceTv)) return;
  tweenAlpha("endTween1", thanksforplaying.get(), 1, 64, "");
  tweenAlpha("endTween2", memeSprite.get(), 1, 128, "");
}

void PlayState::moonlightEndEvent3() {
  if (!sequenceOnStage("moonlightEndEvent3", kSequenceTv)) return;
  tweenAlpha("endTween1", thanksforplaying.get(), kSequenceHiddenFaint, 0, "");
  tweenAlpha("endTween2", memeSprite.get(), kSequenceHiddenFaint, 0, "");
  sequenceAlpha(screenStatic.get(), kSequenceHidden);
}

// ---- tower stage

void PlayState::wrEvent1() {
  if (!sequenceOnStage("wrEvent1", kSequenceTower)) return;
  tweenAlpha("towerSkyAlpha", towerSky.get(), 1, 0, "");
  tweenAlpha("towerBGAlpha", towerBG.get(), 1, 0, "");
  tweenAlpha("towerScrollAlpha", towerScroll.get(), kSequenceHiddenFaint, 0, "");
}

// ---- void stage

void PlayState::puppetsIntro() {
  if (!sequenceOnStage("puppetsIntro", kSequenceVoid) || !puppets) return;
  tweenPosition("puppetTween1", puppets.get(), puppets->get_x(), puppets->get_y() - 100, 0, "linear");
  tweenPosition("puppetTween1", puppets.get(), puppets->get_x(), puppets->get_y() + 100, 32, "quintOut");
  tweenAlpha("puppetTween3", puppets.get(), kSequenceHidden, 0, "");
  tweenAlpha("puppetTween3", puppets.get(), 1, 32, "");
}

void PlayState::puppetsDance() {
  if (!sequenceOnStage("puppetsDance", kSequenceVoid)) return;
  sequencePlay(puppets.get(), "dance");
}

// ---- plazmo stage: the vote

void PlayState::sketchEvent() {
  if (!sequenceOnStage("sketchEvent", kSequencePlazmo)) return;
  // A second vote while the first is still revealing starts over.
  for (size_t i = 0; i < sketchPicks.size(); ++i) {
    const std::string n = std::to_string(i);
    if (auto it = modchartTweens.find("sketchTween" + n); it != modchartTweens.end()) {
      Ref<FlxTween> old = it->second;
      modchartTweens.erase(it);
      if (old) old->cancel();
    }
    if (auto it = modchartTimers.find("sketchDelay" + n); it != modchartTimers.end()) {
      Ref<FlxTimer> old = it->second;
      modchartTimers.erase(it);
      if (old) old->cancel();
    }
    if (FlxSprite* card = sketchPicks[i].get()) {
      card->offset->set_y(-10);
      card->set_visible(false);
    }
  }
  for (size_t i = 0; i < sketchPicks.size(); ++i) {
    const Ref<FlxSprite>& card = sketchPicks[i];
    if (!card) continue;
    const int32_t index = static_cast<int32_t>(i);
    const std::string n = std::to_string(i);
    const double delay = index * 0.25;
    Ref<FlxTimer> reveal = make<FlxTimer>();
    reveal->start(delay, sketchDelayDone(index, card));
    setModchartTimer("sketchDelay" + n, reveal);
    Ref<VarTween> drop =
        FlxTween::tween(toDynamic(card), Dynamic::record({{"offset.y", Dynamic(0.0)}}), 0.5,
                        {.onComplete = tweenTagRemover("sketchTween" + n), .ease = FlxEase::elasticOut,
                         .startDelay = delay});
    setModchartTween("sketchTween" + n, drop);
  }
}

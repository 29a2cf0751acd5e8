/*
 * Builds a layered course with its extra figures and overlays hidden, and shows them when a named
 * sequence asks. Two sequences swap the opponent for an intro animation and back, one sends the
 * runner across once, and two are switches whose flag shows or hides their pictures. The runner's
 * crossing is ended by a callback that the song supplies.
 */
#include "source/play/stages/ObbyStage.h"

#include <functional>
#include <optional>
#include <string>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/math/FlxPoint.h"
#include "source/objects/BGSprite.h"
#include "source/objects/Character.h"
#include "source/play/PlayState.h"
#include "source/play/stages/StageParts.h"

namespace {

constexpr const char* kObbyFolder = "stages/obby/";

}  // namespace

std::span<const StageSequence> ObbyStage::sequenceTable() {
  // The last two entries take a show flag and the others do not; stageSequence wraps both shapes
  // into the one table type.
  static const StageSequence table[] = {
      {"tuskelIntroEvent", stageSequence<ObbyStage, &ObbyStage::tuskelIntroEvent>},
      {"tuskelIntroFinishEvent", stageSequence<ObbyStage, &ObbyStage::tuskelIntroFinishEvent>},
      {"tuskelRunningEvent", stageSequence<ObbyStage, &ObbyStage::tuskelRunningEvent>},
      {"freakyEvent", stageSequence<ObbyStage, &ObbyStage::freakyEvent>},
      {"modFreakEvent", stageSequence<ObbyStage, &ObbyStage::modFreakEvent>},
  };
  return table;
}

ObbyStage::ObbyStage() : Stage(kId) {}
ObbyStage::~ObbyStage() = default;

void ObbyStage::buildBehind(PlayState& song) {
  using namespace StageParts;
  song.add(make<BGSprite>(at(kObbyFolder, "freakyBG"), -320, -200, 0.15, 0.22));
  auto bg2 = make<BGSprite>(at(kObbyFolder, "bg2"), -164, 160, 0.6, 0.8);
  bg2->set_antialiasing(false);
  song.add(bg2);

  tuskelRunning = atlas(at(kObbyFolder, "tuskel"), -277, 10);
  // The same factors as bg2, so the runner keeps its place on that layer: a camera move of 100
  // pixels sideways shifts both by 60.
  tuskelRunning->scrollFactor->set(0.6, 0.8);
  tuskelRunning->set_antialiasing(false);
  tuskelRunning->set_alpha(kHidden);
  tuskelRunning->animation->addByPrefix("idle", "run", 24);
  tuskelRunning->animation->play("idle");
  song.add(tuskelRunning);

  // Added after the runner, which therefore passes behind this layer.
  song.add(make<BGSprite>(at(kObbyFolder, "foreground"), -320, 440, 1, 1));
  addBlurFilter(song);
  // Added before modFreak and on the same camera, so modFreakEvent shows the picture on top of the
  // black and not under it.
  blackScreen = blackCover(song.camOther);
  song.add(blackScreen);

  modFreak = picture("modFreak");
  modFreak->set_cameras(only(song.camOther));
  screenFixed(*modFreak);
  modFreak->scale->set(0.5, 0.5);
  modFreak->screenCenter();
  modFreak->set_alpha(kHidden);
  song.add(modFreak);

  angryTuskel = picture(at(kObbyFolder, "angryTuskel"));
  angryTuskel->set_cameras(only(song.camOther));
  screenFixed(*angryTuskel);
  angryTuskel->screenCenter();
  angryTuskel->set_alpha(kHidden);
  song.add(angryTuskel);

  // The panels' black backing waits hidden for the events that show it
  // (shown from the start, it would cover the whole stage for a song that
  // sends none).
  addPanels(song, panelBG, panels, at(kObbyFolder, "panels/panel"), 9, true);
}

void ObbyStage::buildInFront(PlayState& song) {
  using namespace StageParts;
  tuskelIntro = atlas(at(kObbyFolder, "tuskelIntro"), 150, 68);
  tuskelIntro->animation->addByPrefix("intro", "tuskelIntro idle", 24);
  tuskelIntro->set_antialiasing(false);
  tuskelIntro->set_alpha(kHidden);
  song.add(tuskelIntro);
  deadCharacter = make<BGSprite>(at(kObbyFolder, "fallenPlayer"), 520, 460);
  deadCharacter->set_antialiasing(false);
  deadCharacter->set_alpha(kHidden);
  song.add(deadCharacter);
}

// ---- the sequences

void ObbyStage::tuskelIntroEvent(PlayState& song) {
  // The opponent stays hidden until tuskelIntroFinishEvent, so the two sequences belong together
  // as a pair.
  StageParts::setAlpha(song.dad.get(), StageParts::kHidden);
  if (!tuskelIntro) return;
  StageParts::play(tuskelIntro.get(), "intro");
  tuskelIntro->set_alpha(1);
}

void ObbyStage::tuskelIntroFinishEvent(PlayState& song) {
  StageParts::setAlpha(song.dad.get(), 1);
  StageParts::setAlpha(tuskelIntro.get(), StageParts::kHidden);
}

void ObbyStage::tuskelRunningEvent(PlayState& song) {
  if (!tuskelRunning) return;
  tuskelRunning->set_alpha(1);
  // The stage makes the run a looping animation, which never finishes: run
  // once, the runner crosses the frame and is hidden at its end.
  if (Ref<FlxAnimation> run = tuskelRunning->animation->getByName("idle")) run->looped = false;
  std::function<void(const std::string&)> hide = song.tuskelRunningFinished();
  // The callback keeps its own copy of the song's function, since the local one is gone by the
  // time the run ends. A finish that carries no animation name is ignored.
  tuskelRunning->animation->finishCallback = [hide](const std::optional<std::string>& name) {
    if (name) hide(*name);
  };
  // Played last, when looping is off and the callback is in place, so the end of this run is the
  // one that hides the runner. The animation has been going unseen since buildBehind, hence the
  // forced restart.
  StageParts::play(tuskelRunning.get(), "idle", true);
}

void ObbyStage::freakyEvent(PlayState&, bool show) {
  StageParts::setAlpha(deadCharacter.get(), show ? 1 : StageParts::kHiddenDeep);
}

void ObbyStage::modFreakEvent(PlayState&, bool show) {
  // One alpha serves both sprites, so the picture and its black cover come and go together.
  const double alpha = show ? 1 : StageParts::kHidden;
  StageParts::setAlpha(modFreak.get(), alpha);
  StageParts::setAlpha(blackScreen.get(), alpha);
}
